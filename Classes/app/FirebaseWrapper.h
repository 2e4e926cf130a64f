#pragma once
// Analytics through the Java shell's analytics wrapper. Every call is silent until InitFirebase has
// found its Java method, so a shell without analytics costs one log line at launch and nothing after.
#include <string>

class FirebaseWrapper {
public:
    static void InitFirebase();
    // A button press: content type ("StartPlay", "Store", ...) and item ("Start", "Gems", ...).
    static void LogFirebaseContentSelect(const std::string& contentType, const std::string& item);
    // Time on a page, in whole seconds.
    static void LogFirebaseViewItem(const std::string& page, int seconds);

    static bool isReady();
    // Forgets the launch's InitFirebase (a fresh process, for tests).
    static void resetReady();
};
