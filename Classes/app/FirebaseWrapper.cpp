/*
 * Hands analytics events to static methods of a Java class. InitFirebase has to come first: it
 * sets the ready flag once its Java method is found, and the two event calls return at once while
 * that flag is off. Past that check, each event still looks up its own method and logs a debug
 * line if it is absent.
 */
#include "app/FirebaseWrapper.h"

#include "engine/system/Log.h"
#include "jni/JniSupport.h"

namespace {

constexpr const char* kClassPath = "com/vantorel/tools/FirebaseWrapper";
constexpr const char* kTag = "FirebaseWrapper";

bool s_bReady = false;

void logMissing(const char* method) {
    engine::logf(engine::LogLevel::Debug, kTag,
                 "Failed to find static method id of com.vantorel.tools.FirebaseWrapper.%s()", method);
}

}  // namespace

void FirebaseWrapper::InitFirebase() {
    const auto method = platform::StaticMethod::find(kClassPath, "InitFirebase", "()V");
    if (!method) {
        logMissing("InitFirebase");
        return;
    }
    method->callVoid();
    // Means that the Java method was found and called, not that the Java side reported success.
    s_bReady = true;
}

void FirebaseWrapper::LogFirebaseContentSelect(const std::string& contentType, const std::string& item) {
    if (!s_bReady) return;
    // The signature must match the Java declaration exactly, here two strings and no result, or
    // the lookup fails.
    const auto method = platform::StaticMethod::find(kClassPath, "LogFirebaseContentSelect",
                                                     "(Ljava/lang/String;Ljava/lang/String;)V");
    if (!method) {
        logMissing("LogFirebaseContentSelect");
        return;
    }
    method->callVoid(contentType, item);
}

void FirebaseWrapper::LogFirebaseViewItem(const std::string& page, int seconds) {
    if (!s_bReady) return;
    const auto method =
        platform::StaticMethod::find(kClassPath, "LogFirebaseViewItem", "(Ljava/lang/String;I)V");
    if (!method) {
        logMissing("LogFirebaseViewItem");
        return;
    }
    method->callVoid(page, static_cast<int32_t>(seconds));
}

bool FirebaseWrapper::isReady() {
    return s_bReady;
}

void FirebaseWrapper::resetReady() {
    s_bReady = false;
}
