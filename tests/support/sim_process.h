#pragma once
// Runs torvak-radiosim as a child process for a test: starts it with the given
// options, learns its device path from the first line it prints, and stops it
// (SIGTERM, then SIGKILL) when the object goes away.

#include <cstdint>
#include <string>
#include <vector>

namespace torvak::test {

class CSimProcess {
public:
    /// Starts the simulator with `args` (e.g. {"--model", "3", "--log", path}).
    explicit CSimProcess(const std::vector<std::string>& args);
    /// Stops the simulator if it still runs.
    ~CSimProcess();
    CSimProcess(const CSimProcess&) = delete;
    CSimProcess& operator=(const CSimProcess&) = delete;

    /// True when the simulator started and reported its device.
    bool Started() const { return !m_device.empty(); }
    /// The device path the simulator serves (its pseudo-terminal), "" when it did not start.
    const std::string& Device() const { return m_device; }
    /// Sends a signal (SIGUSR1 makes it save its image).
    void Signal(int signal) const;
    /// SIGTERM and wait; returns the exit status as from waitpid (or -1).
    int Stop();
    /// Waits up to `timeoutMs` for the simulator to end by itself; true when it has.
    bool WaitExit(int timeoutMs);
    /// The simulator's executable beside the build's other programs.
    static std::string ExecutablePath();

private:
    int m_pid = -1;
    int m_status = -1;
    std::string m_device;
};

/// The requests of a simulator log (--log), one byte vector per line; notes are dropped.
std::vector<std::vector<std::uint8_t>> ReadSimLog(const std::string& path);

} // namespace torvak::test
