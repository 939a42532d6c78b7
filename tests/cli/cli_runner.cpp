/*
 * Starts the built torvak executable through posix_spawn with its three standard streams on pipes,
 * then gathers what it writes until both output pipes close. RunTorvak does one whole run: it
 * writes all input in one call, closes standard input, and polls both outputs in 50 ms rounds.
 * CCliProcess keeps the pid and the three parent-side descriptors as members, so a test can wait
 * for text on standard error, wait for a blocking read or send a signal between steps; Wait or the
 * destructor then ends and reaps the child. A descriptor set to -1 marks a pipe already closed,
 * and the read loops stop once both outputs are -1.
 */
#include "cli_runner.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// Handed to posix_spawn, so the child inherits the test's own environment.
extern char** environ;

namespace torvak::test {

namespace {

// Upper bound for the read loops in RunTorvak and Wait, counted in poll rounds: 60000 / 50 gives
// 1200 rounds of at most 50 ms each.
constexpr int kRunTimeoutMs = 60000;

/// Spawns torvak with pipes on stdin, stdout and stderr; -1 when that fails.
int Spawn(const std::vector<std::string>& args, int& in, int& out, int& err) {
    int inPipe[2];
    int outPipe[2];
    int errPipe[2];
    // O_CLOEXEC keeps the six raw pipe ends out of the child; only the dup2 copies on descriptors
    // 0, 1 and 2 survive exec, so the child's exit closes every write end of the output pipes and
    // the parent sees end of file.
    if (::pipe2(inPipe, O_CLOEXEC) != 0 || ::pipe2(outPipe, O_CLOEXEC) != 0 ||
        ::pipe2(errPipe, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inPipe[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    const std::string exe = TorvakPath();
    std::vector<char*> argv;
    // argv[0] is the full path; the vector points into exe and args, which both outlive the
    // posix_spawn call.
    argv.push_back(const_cast<char*>(exe.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(inPipe[0]);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    in = inPipe[1];
    // The parent keeps the write end of stdin and the read ends of the outputs; the child's ends
    // were closed just above, since a parent copy of a write end would keep end of file from ever
    // arriving.
    out = outPipe[0];
    err = errPipe[0];
    // posix_spawn reports failure through its return value rather than errno, so the pid is only
    // used when rc is 0.
    return rc == 0 ? pid : -1;
}

/// Reads what is available on the two descriptors within `timeoutMs`; closed ones become -1.
void ReadSome(int& out, int& err, std::string& outText, std::string& errText, int timeoutMs) {
    // poll ignores a negative fd, so a stream already marked closed never reports again; nothing
    // changes when poll times out or fails.
    pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    if (::poll(fds, 2, timeoutMs) <= 0)
        return;
    int* descriptors[2] = {&out, &err};
    std::string* texts[2] = {&outText, &errText};
    for (int i = 0; i < 2; ++i) {
        if (fds[i].fd < 0 || fds[i].revents == 0)
            continue;
        char buffer[4096];
        // One read of at most 4096 bytes per ready stream per call; callers loop for more.
        const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
        // A return of 0 is end of file and a negative one an error; either way the descriptor is
        // closed and set to -1 through the pointer, so the caller's variable sees it.
        if (got > 0) {
            texts[i]->append(buffer, static_cast<std::size_t>(got));
        } else {
            ::close(fds[i].fd);
            *descriptors[i] = -1;
        }
    }
}

int ExitStatus(int pid) {
    int raw = 0;
    // -1 when waitpid fails or the child ended by a signal, such as the SIGKILL sent after the
    // round limit.
    if (::waitpid(pid, &raw, 0) != pid || !WIFEXITED(raw))
        return -1;
    return WEXITSTATUS(raw);
}

} // namespace

std::string TorvakPath() {
    // TORVAK_APP_DIR is a macro that must expand to the directory holding the executable.
    return std::string(TORVAK_APP_DIR) + "/torvak";
}

CliResult RunTorvak(const std::vector<std::string>& args, const std::string& input) {
    CliResult result;
    int in = -1;
    int out = -1;
    int err = -1;
    const int pid = Spawn(args, in, out, err);
    // On spawn failure the result keeps status -1 and empty output.
    if (pid < 0)
        return result;
    // Closing stdin right after the single write lets a child that reads to the end see end of
    // file; an empty input closes it at once.
    if (!input.empty()) {
        [[maybe_unused]] ssize_t written = ::write(in, input.data(), input.size());
    }
    ::close(in);
    // waited counts rounds rather than clock time; a round that returns data early still adds 50.
    for (int waited = 0; (out >= 0 || err >= 0) && waited < kRunTimeoutMs; waited += 50)
        ReadSome(out, err, result.out, result.err, 50);
    // A stream still open after the last round means the child may still run; SIGKILL makes the
    // following waitpid return, and the status becomes -1.
    if (out >= 0 || err >= 0)
        ::kill(pid, SIGKILL);
    if (out >= 0)
        ::close(out);
    if (err >= 0)
        ::close(err);
    result.status = ExitStatus(pid);
    return result;
}

// Without keepInput the write end is closed at once, so the child's first read of stdin gets end
// of file; with it, a read blocks until Wait or the destructor closes it.
CCliProcess::CCliProcess(const std::vector<std::string>& args, bool keepInput) {
    m_pid = Spawn(args, m_in, m_out, m_err);
    if (!keepInput && m_in >= 0) {
        ::close(m_in);
        m_in = -1;
    }
}

bool CCliProcess::WaitForInputRead(int timeoutMs) const {
    // /proc/PID/syscall starts with the number of the call the process is blocked in and its
    // first argument: a read of descriptor 0.
    const std::string path = "/proc/" + std::to_string(m_pid) + "/syscall";
    // Rereads the file every 10 ms; while the process is not blocked in a call the file starts
    // with a word rather than a number, so extraction fails and the loop goes on.
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        std::ifstream in(path);
        long number = -1;
        std::string first;
        if (in >> number >> first && number == SYS_read && first == "0x0")
            return true;
        ::usleep(10000);
    }
    return false;
}

// After Wait, m_pid is -1 and only descriptors are closed; before Wait the child is killed with
// SIGKILL and reaped, so no child outlives the object.
CCliProcess::~CCliProcess() {
    if (m_in >= 0)
        ::close(m_in);
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    if (m_out >= 0)
        ::close(m_out);
    if (m_err >= 0)
        ::close(m_err);
}

void CCliProcess::Drain(int timeoutMs) {
    ReadSome(m_out, m_err, m_result.out, m_result.err, timeoutMs);
}

// Checks before each Drain so text already collected returns at once, gives up early once both
// outputs are closed because nothing more can arrive, and checks one last time after the final
// round.
bool CCliProcess::WaitForError(const std::string& text, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        if (m_result.err.find(text) != std::string::npos)
            return true;
        if (m_out < 0 && m_err < 0)
            return false;
        Drain(20);
    }
    return m_result.err.find(text) != std::string::npos;
}

// Does nothing once Wait has reaped the child, so no signal goes to a pid that may by then belong
// to another process.
void CCliProcess::Signal(int signal) const {
    if (m_pid > 0)
        ::kill(m_pid, signal);
}

// Closes stdin first so a child blocked reading it gets end of file and can finish, then drains as
// RunTorvak does and kills only if a stream is still open after 1200 rounds; a second call returns
// the stored result without waiting again.
CliResult CCliProcess::Wait() {
    if (m_in >= 0) {
        ::close(m_in);
        m_in = -1;
    }
    for (int waited = 0; (m_out >= 0 || m_err >= 0) && waited < kRunTimeoutMs; waited += 50)
        Drain(50);
    if (m_pid > 0) {
        if (m_out >= 0 || m_err >= 0)
            ::kill(m_pid, SIGKILL);
        m_result.status = ExitStatus(m_pid);
        m_pid = -1;
    }
    return m_result;
}

} // namespace torvak::test
