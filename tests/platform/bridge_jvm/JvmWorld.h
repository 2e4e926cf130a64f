#pragma once
// One real Java VM for the whole test process (a process can start only one), with the shell's jar on
// its class path and the shell's records kept off stdout.
#include <jni.h>

#include <string>
#include <vector>

#include "engine/system/Log.h"

namespace jvmtest {

// Starts the VM on first use and hands it to the JNI support; null when it cannot start.
JavaVM* startVm(const std::string& classPath);
JNIEnv* env();

void setProperty(const std::string& key, const std::string& value);
void clearProperty(const std::string& key);
// ShellRecord.count(text): how many shell records contain the text.
int shellRecordCount(const std::string& text);
void clearShellRecords();

// Captures the log for the lifetime of the object.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    int count(const std::string& text) const;
    int countContaining(const std::string& text) const;
    const std::vector<engine::LogLine>& lines() const { return m_lines; }

private:
    std::vector<engine::LogLine> m_lines;
};

}  // namespace jvmtest
