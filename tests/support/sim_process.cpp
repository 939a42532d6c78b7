/*
 * Spawns the simulator with its standard output on a pipe, always putting --exit-with-parent
 * before the caller's arguments. The first printed line is taken as the device path; EOF or the 10
 * s timeout leaves it empty, so Started() is false. Stop sends SIGTERM, then SIGKILL if the
 * process outlives its wait. WaitExit polls waitpid and records the status once. ReadSimLog turns
 * hex-byte log lines into byte vectors.
 */
#include "sim_process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace torvak::test {

namespace {

constexpr int kStartTimeoutMs = 10000;
constexpr int kStopTimeoutMs = 3000;

/// Reads the first line from `fd`, waiting up to `timeoutMs`.
std::string ReadFirstLine(int fd, int timeoutMs) {
    std::string line;
    // Reads one byte at a time so nothing past the newline is taken. Only empty 50 ms poll rounds
    // count toward the timeout, and EOF returns "".
    for (int waited = 0; waited < timeoutMs;) {
        pollfd pfd{fd, POLLIN, 0};
        int rc = ::poll(&pfd, 1, 50);
        if (rc <= 0) {
            waited += 50;
            continue;
        }
        char c = 0;
        ssize_t got = ::read(fd, &c, 1);
        if (got <= 0) {
            return "";
        }
        if (c == '\n') {
            return line;
        }
        line += c;
    }
    return "";
}

} // namespace

std::string CSimProcess::ExecutablePath() {
    return std::string(TORVAK_APP_DIR) + "/torvak-radiosim";
}

CSimProcess::CSimProcess(const std::vector<std::string>& args) {
    int out[2];
    // Both ends are close-on-exec. The dup2 onto STDOUT_FILENO yields a copy without that flag, so
    // the child keeps only its stdout.
    if (::pipe2(out, O_CLOEXEC) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    const std::string exe = ExecutablePath();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(exe.c_str()));
    std::string exitWithParent = "--exit-with-parent";
    argv.push_back(exitWithParent.data());
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc == 0) {
        m_pid = pid;
        m_device = ReadFirstLine(out[0], kStartTimeoutMs);
    }
    ::close(out[0]);
}

CSimProcess::~CSimProcess() {
    Stop();
}

void CSimProcess::Signal(int signal) const {
    if (m_pid > 0) {
        ::kill(m_pid, signal);
    }
}

bool CSimProcess::WaitExit(int timeoutMs) {
    if (m_pid <= 0) {
        return true;
    }
    for (int waited = 0;; waited += 10) {
        int status = 0;
        pid_t rc = ::waitpid(m_pid, &status, WNOHANG);
        // ECHILD means there is no such child left to reap; the status is then recorded as -1.
        if (rc == m_pid || (rc < 0 && errno == ECHILD)) {
            m_status = rc == m_pid ? status : -1;
            m_pid = -1;
            return true;
        }
        if (waited >= timeoutMs) {
            return false;
        }
        ::usleep(10000);
    }
}

int CSimProcess::Stop() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        if (!WaitExit(kStopTimeoutMs)) {
            ::kill(m_pid, SIGKILL);
            // The second wait's result is ignored; if it times out, m_pid stays set and Stop
            // returns the old m_status.
            WaitExit(kStopTimeoutMs);
        }
    }
    return m_status;
}

std::vector<std::vector<std::uint8_t>> ReadSimLog(const std::string& path) {
    std::vector<std::vector<std::uint8_t>> requests;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::uint8_t> bytes;
        std::istringstream words(line);
        std::string word;
        // Words up to a "#" are hex bytes, and the rest of the line is a note. std::stoul throws
        // on a word that is not hex.
        while (words >> word && word != "#") {
            bytes.push_back(static_cast<std::uint8_t>(std::stoul(word, nullptr, 16)));
        }
        // Lines with no bytes, such as blank or note-only lines, add no request.
        if (!bytes.empty()) {
            requests.push_back(std::move(bytes));
        }
    }
    return requests;
}

} // namespace torvak::test
