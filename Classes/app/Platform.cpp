/*
 * Asks a Java class for the time and for device texts. The three text getters share one lookup
 * helper, while unixTime does its own lookup and shifts the result by delta.
 */
#include "app/Platform.h"

#include "engine/system/Log.h"
#include "jni/JniSupport.h"

namespace {

constexpr const char* kClassPath = "com/vantorel/tools/Platform";

std::string textQuery(const char* method) {
    const auto found = platform::StaticMethod::find(kClassPath, method, "()Ljava/lang/String;");
    if (!found) {
        engine::logf(engine::LogLevel::Debug, "Platform",
                     "Failed to find static method id of com.vantorel.tools.Platform.%s()", method);
        return {};
    }
    return found->callString();
}

}  // namespace

int32_t Platform::delta = 0;

// Adds to the offset instead of replacing it: calls with 30 and then 20 leave 50. The unsigned
// arithmetic wraps where a signed overflow would be undefined.
void Platform::setDeltaTime(int32_t d) {
    delta = static_cast<int32_t>(static_cast<uint32_t>(delta) + static_cast<uint32_t>(d));
}

int32_t Platform::unixTime() {
    const auto method = platform::StaticMethod::find(kClassPath, "unixTime", "()I");
    if (!method) {
        engine::logDebug("Platform",
                         "Failed to find static method id of com.vantorel.tools.Platform.unixTime()");
        // Returned without delta, so a missing method gives plain 0 whatever the offset.
        return 0;
    }
    const int32_t now = method->callInt();
    // 32-bit wrap, as the Java int the value comes from.
    return static_cast<int32_t>(static_cast<uint32_t>(now) + static_cast<uint32_t>(delta));
}

std::string Platform::getDeviceID() {
    return textQuery("getDeviceID");
}

std::string Platform::getDeviceName() {
    return textQuery("getDeviceName");
}

std::string Platform::getOSverion() {
    // This text must match the Java method's spelling, which differs from the C++ name.
    return textQuery("getOSversion");
}
