#pragma once
// The log: every line has a tag, a level and a text. Lines go to stderr unless a sink is set
// (the host prints them, tests capture them).
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warn, Error };

struct LogLine {
    LogLevel level;
    std::string tag;
    std::string text;
};

using LogSink = std::function<void(const LogLine&)>;

// Replaces the sink; an empty sink restores the stderr default. Safe from any thread.
void setLogSink(LogSink sink);

void log(LogLevel level, std::string_view tag, std::string_view text);
void logf(LogLevel level, const char* tag, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

inline void logDebug(std::string_view tag, std::string_view text) { log(LogLevel::Debug, tag, text); }
inline void logInfo(std::string_view tag, std::string_view text) { log(LogLevel::Info, tag, text); }
inline void logWarn(std::string_view tag, std::string_view text) { log(LogLevel::Warn, tag, text); }
inline void logError(std::string_view tag, std::string_view text) { log(LogLevel::Error, tag, text); }

const char* logLevelName(LogLevel level);

}  // namespace engine

// Non-fatal assertion: a broken expectation is logged and the caller carries on.
#define ENGINE_ASSERT(cond, msg)                                                                  \
    do {                                                                                          \
        if (!(cond)) ::engine::logf(::engine::LogLevel::Error, "assert", "%s:%d: %s (%s)",        \
                                    __FILE__, __LINE__, (msg), #cond);                            \
    } while (0)
