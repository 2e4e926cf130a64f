#pragma once
// Clock and device facts from the Java shell. Without the Java class a time reads 0 and a text is empty.
#include <cstdint>
#include <string>

class Platform {
public:
    // Seconds added to the Java clock; nothing in the game moves it.
    static int32_t delta;
    static void setDeltaTime(int32_t d);

    // Whole seconds of Unix time, plus delta.
    static int32_t unixTime();
    static std::string getDeviceID();
    static std::string getDeviceName();
    static std::string getOSverion();
};
