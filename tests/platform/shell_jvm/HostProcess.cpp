/*
 * Runs a program as a child process with its stdout and stderr on two pipes, and builds the
 * command lines and searches the text that such runs print. After a start, waiting for a line or
 * for the end both work by polling the pipes in short rounds and appending what arrives to two
 * buffers, which outlive the process. Output therefore grows only while one of those waits is
 * running. The process id and the two descriptors are -1 whenever there is nothing to signal, reap
 * or close.
 */
#include "HostProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace hosttest {

HostProcess::~HostProcess() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    if (m_outFd >= 0) ::close(m_outFd);
    if (m_errFd >= 0) ::close(m_errFd);
}

bool HostProcess::start(const std::vector<std::string>& argv, const std::string& cwd) {
    int out[2];
    int err[2];
    if (::pipe(out) != 0) return false;
    if (::pipe(err) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return false;
    }
    std::vector<char*> args;
    // The pointers borrow from `argv`, which outlives the exec; the null entry after them ends the
    // list for execv.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    m_pid = ::fork();
    if (m_pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        ::close(out[0]);
        ::close(err[0]);
        // A fresh process group, so a signal meant for the host reaches it and nothing else.
        ::setpgid(0, 0);
        // The folder changes before the exec, so a relative argv[0] is looked up from `cwd`.
        // Failures here happen in the child: start() has still returned true, and wait() reports
        // 126 or 127.
        if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) std::_Exit(126);
        ::execv(args[0], args.data());
        std::_Exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    m_outFd = out[0];
    m_errFd = err[0];
    return m_pid > 0;
}

bool HostProcess::pump(int millis) {
    // poll skips negative descriptors, so a pipe that has closed can keep its slot while the other
    // is read.
    pollfd fds[2] = {{m_outFd, POLLIN, 0}, {m_errFd, POLLIN, 0}};
    if (m_outFd < 0 && m_errFd < 0) return false;
    if (::poll(fds, 2, millis) <= 0) return true;
    for (int i = 0; i < 2; ++i) {
        if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buffer[4096];
        const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
        // Zero bytes means every write end is closed; a hang-up with data still queued keeps
        // reading until then.
        if (n > 0) {
            (i == 0 ? m_out : m_err).append(buffer, static_cast<size_t>(n));
        } else {
            ::close(fds[i].fd);
            (i == 0 ? m_outFd : m_errFd) = -1;
        }
    }
    return m_outFd >= 0 || m_errFd >= 0;
}

bool HostProcess::waitForLine(const std::string& text, std::chrono::seconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        for (const std::string& line : outLines()) {
            if (line.find(text) != std::string::npos) return true;
        }
        if (!pump(50)) break;
    }
    // The last round may have brought the line just as the pipes closed or the time ran out.
    for (const std::string& line : outLines()) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

void HostProcess::sendSignal(int sig) {
    if (m_pid > 0) ::kill(m_pid, sig);
}

int HostProcess::wait(std::chrono::seconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    // Draining comes before reaping, since a child blocked on a full pipe would never exit.
    while (std::chrono::steady_clock::now() < end && pump(50)) {
    }
    if (m_pid <= 0) return -1;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            // Once reaped, the id may be reused by the system, so the destructor and sendSignal()
            // must no longer see it.
            m_pid = -1;
            if (WIFEXITED(status)) return WEXITSTATUS(status);
            // SIGKILL, number 9, gives 137.
            if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
            return -1;
        }
        ::usleep(20000);
    }
    return -1;  // the destructor kills it
}

std::vector<std::string> HostProcess::outLines() const {
    std::vector<std::string> lines;
    std::istringstream in(m_out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> javaShell(const std::vector<std::string>& options) {
    std::vector<std::string> argv = {EMBERFOLD_JAVA, "-Djava.library.path=" EMBERFOLD_SHELL_LIBRARY_DIR,
                                     "-cp", EMBERFOLD_SHELL_JAR, "com.emberfold.shell.DesktopMain"};
    argv.insert(argv.end(), options.begin(), options.end());
    return argv;
}

std::vector<std::string> cppHost(const std::vector<std::string>& options) {
    std::vector<std::string> argv = {EMBERFOLD_CPP_HOST};
    argv.insert(argv.end(), options.begin(), options.end());
    return argv;
}

std::vector<std::string> dumpAt(const std::vector<std::string>& lines, int frame) {
    std::vector<std::string> dump;
    const std::string header = "--- scene " + std::to_string(frame) + " ---";
    auto it = std::find(lines.begin(), lines.end(), header);
    if (it == lines.end()) return dump;
    // Without an end mark the dump runs to the last line.
    for (++it; it < lines.end() && *it != "--- end ---"; ++it) dump.push_back(*it);
    return dump;
}

std::string lineWith(const std::vector<std::string>& dump, const std::vector<std::string>& texts) {
    for (const std::string& l : dump) {
        if (std::all_of(texts.begin(), texts.end(), [&l](const std::string& t) { return l.find(t) != std::string::npos; }))
            return l;
    }
    return {};
}

}  // namespace hosttest
