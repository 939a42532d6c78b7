#pragma once
// Runs the torvak executable of the build as a child process and collects its
// exit status, standard output and standard error.

#include <string>
#include <vector>

namespace torvak::test {

/// What one run of torvak left behind.
struct CliResult {
    int status = -1; ///< exit status, or -1 when it did not exit normally
    std::string out;
    std::string err;
};

/// The executable beside the build's other programs.
std::string TorvakPath();

/// Runs torvak with `args`, feeding `input` on standard input, and waits for it.
CliResult RunTorvak(const std::vector<std::string>& args, const std::string& input = "");

/// A torvak run in the background, for tests that interrupt it.
class CCliProcess {
public:
    /// Starts torvak; with `keepInput` its standard input stays open (and empty) until the end.
    explicit CCliProcess(const std::vector<std::string>& args, bool keepInput = false);
    /// Kills and reaps the process if it still runs.
    ~CCliProcess();
    CCliProcess(const CCliProcess&) = delete;
    CCliProcess& operator=(const CCliProcess&) = delete;

    /// Reads standard error until it contains `text` or `timeoutMs` passed; true when it does.
    bool WaitForError(const std::string& text, int timeoutMs);
    /// Waits until the process blocks reading its standard input; false after `timeoutMs` or
    /// where the system does not show what a process waits for.
    bool WaitForInputRead(int timeoutMs) const;
    /// Sends a signal.
    void Signal(int signal) const;
    /// Waits for the end (reading the rest of the output); the result of the run.
    CliResult Wait();

private:
    void Drain(int timeoutMs);

    int m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    int m_err = -1;
    CliResult m_result;
};

} // namespace torvak::test
