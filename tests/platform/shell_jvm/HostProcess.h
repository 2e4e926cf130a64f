#pragma once
// A desktop host run in a process of its own, as a user starts it: its stdout and stderr read as they
// come, signals sent to it, its exit status collected.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace hosttest {

class HostProcess {
public:
    ~HostProcess();
    // Starts argv[0] with the arguments, in the folder `cwd` when one is given; false when it cannot start.
    bool start(const std::vector<std::string>& argv, const std::string& cwd = std::string());
    // Reads until a stdout line contains the text; false when the run ends or the time is up first.
    bool waitForLine(const std::string& text, std::chrono::seconds timeout);
    void sendSignal(int sig);
    // Reads to the end and reaps the process: the exit status, or 128 + the signal that ended it,
    // or -1 when it did not end in time (it is then killed).
    int wait(std::chrono::seconds timeout);

    const std::string& out() const { return m_out; }
    const std::string& err() const { return m_err; }
    std::vector<std::string> outLines() const;

private:
    // One poll round of up to the given milliseconds; false once both pipes are closed.
    bool pump(int millis);

    pid_t m_pid = -1;
    int m_outFd = -1;
    int m_errFd = -1;
    std::string m_out;
    std::string m_err;
};

// The Java shell as scripts/run.sh starts it, with these host options after its own.
std::vector<std::string> javaShell(const std::vector<std::string>& options);
// The C++ host, without a JVM.
std::vector<std::string> cppHost(const std::vector<std::string>& options);

// The scene dumped at `frame`: the lines between its header and the end mark; empty when there is none.
std::vector<std::string> dumpAt(const std::vector<std::string>& lines, int frame);
// The first dump line holding every one of the texts; "" when none does.
std::string lineWith(const std::vector<std::string>& dump, const std::vector<std::string>& texts);

}  // namespace hosttest
