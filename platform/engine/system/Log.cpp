/*
 * Sends each line to one replaceable sink, or to stderr when none is set, with a single mutex
 * covering both the swap and the write.
 */
#include "engine/system/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

LogSink& sink() {
    static LogSink s;
    return s;
}

}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "D";
        case LogLevel::Info: return "I";
        case LogLevel::Warn: return "W";
        case LogLevel::Error: return "E";
    }
    return "?";
}

void setLogSink(LogSink s) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    sink() = std::move(s);
}

void log(LogLevel level, std::string_view tag, std::string_view text) {
    LogLine line{level, std::string(tag), std::string(text)};
    std::lock_guard<std::mutex> lock(sinkMutex());
    // The sink runs with the mutex held, so lines do not interleave, but a sink must not itself
    // log or call setLogSink: that would deadlock.
    if (sink()) {
        sink()(line);
        return;
    }
    std::fprintf(stderr, "%s/%s: %s\n", logLevelName(level), line.tag.c_str(), line.text.c_str());
}

void logf(LogLevel level, const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    // With a null buffer vsnprintf only measures, and its count leaves out the terminating null,
    // hence the + 1 below. A va_list cannot be read twice, so this pass uses the copy.
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string text;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), fmt, args);
        text.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(args);
    log(level, tag ? tag : "", text);
}

}  // namespace engine
