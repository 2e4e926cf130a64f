#pragma once
// Collects log lines for one test and restores the default sink afterwards.
#include <mutex>
#include <string>
#include <vector>

#include "engine/system/Log.h"

namespace datatest {

class LogCapture {
public:
    LogCapture() {
        engine::setLogSink([this](const engine::LogLine& line) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lines.push_back(line);
        });
    }
    ~LogCapture() { engine::setLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // True when some line with this tag contains the text.
    bool has(const std::string& tag, const std::string& text) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& l : m_lines)
            if (l.tag == tag && l.text.find(text) != std::string::npos) return true;
        return false;
    }
    size_t count() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines.size();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<engine::LogLine> m_lines;
};

}  // namespace datatest
