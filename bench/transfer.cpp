// Clone transfer timing against the simulator: for each family and direction,
// without and with 9600-baud pacing, the wall time of a whole transfer beside
// the protocol's mandated floor (its sleeps, plus the line time of every byte
// when paced) and beside the same sleeps measured alone on this machine, and the
// CPU time the transfer costs.
//
// The fleet case writes 8 paced radios at once, each on its own link, against
// one paced radio written alone in the same run: the wall-time ratio (target at
// most 1.10) and the CPU time per radio as a share of the wall time (target at
// most 2 %).
//
// Usage: transfer [runs]   (best of `runs`, default 3)

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "link/fleet_transfer.h"
#include "link/serial.h"
#include "link/transfer_runner.h"

extern char** environ;

using namespace torvak;

namespace {

constexpr double kByteMs = 10000.0 / 9600.0; ///< start, 8 data and stop bits at 9600 baud
constexpr int kComNumber = 7;

struct Scenario {
    const char* name;
    int model;
    std::int32_t direction;
    bool paced;
};

/// The sleeps the protocol mandates, in order, for one whole transfer.
std::vector<int> MandatedSleeps(int model, std::int32_t direction) {
    std::vector<int> sleeps(7, 1); // handshake: 1 ms before each of its 7 bytes
    const bool large = model >= 3;
    if (!large) {
        sleeps.push_back(1); // model command
        sleeps.push_back(1); // acknowledge
    }
    if (!large && direction == kDirectionRead) {
        for (int k = 0; k < 128; ++k) {
            sleeps.insert(sleeps.end(), {1, 1, 10}); // request, acknowledge, block pause
        }
    } else if (!large) {
        for (int k = 0; k < 121; ++k) {
            sleeps.insert(sleeps.end(), {1, 10}); // request, block pause
        }
    } else {
        const int blocks = direction == kDirectionRead ? 128 : 127;
        sleeps.insert(sleeps.end(), blocks, 1); // request
    }
    sleeps.push_back(1);   // end command
    sleeps.push_back(500); // pause after it
    return sleeps;
}

/// Bytes on the line in both directions for one whole transfer.
int LineBytes(int model, std::int32_t direction) {
    const bool large = model >= 3;
    if (!large && direction == kDirectionRead) {
        return 7 + 1 + 2 + 8 + 1 + 1 + 128 * (4 + 12 + 1 + 1) + 1;
    }
    if (!large) {
        return 7 + 1 + 2 + 8 + 1 + 1 + 96 * (12 + 1) + (9 + 1) + 24 * (12 + 1) + 1 + 1;
    }
    if (direction == kDirectionRead) {
        return 7 + 8 + 128 * (4 + 68) + 1;
    }
    return 7 + 8 + 127 * (68 + 1) + 1 + 1;
}

double NowMs() {
    return static_cast<double>(MonotonicMs());
}

double PreciseNowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

double CpuMs(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec * 1000.0 + usage.ru_utime.tv_usec / 1000.0 +
           usage.ru_stime.tv_sec * 1000.0 + usage.ru_stime.tv_usec / 1000.0;
}

double MeasureSleeps(const std::vector<int>& sleeps) {
    const double start = PreciseNowMs();
    for (int ms : sleeps) {
        SleepMs(ms);
    }
    return PreciseNowMs() - start;
}

/// The simulator as a child process.
class CSim {
public:
    CSim(int model, bool paced, const std::string& portDir, int com = kComNumber) {
        const char* override = std::getenv("TORVAK_RADIOSIM");
        const std::string exe =
            override ? override : std::string(TORVAK_APP_DIR) + "/torvak-radiosim";
        std::vector<std::string> args = {exe,     "--model", std::to_string(model), "--port-dir",
                                         portDir, "--com",   std::to_string(com)};
        if (paced) {
            args.push_back("--pace");
        }
        std::vector<char*> argv;
        for (auto& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        int out[2];
        if (pipe(out) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        if (posix_spawn(&m_pid, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        char c = 0;
        pollfd pfd{out[0], POLLIN, 0};
        while (poll(&pfd, 1, 5000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') {
            m_ready = true;
        }
        close(out[0]);
    }
    /// Stops the simulator; returns its CPU time in ms.
    double Stop() {
        if (m_pid <= 0) {
            return 0;
        }
        kill(m_pid, SIGTERM);
        int status = 0;
        rusage usage{};
        wait4(m_pid, &status, 0, &usage);
        m_pid = -1;
        return usage.ru_utime.tv_sec * 1000.0 + usage.ru_utime.tv_usec / 1000.0 +
               usage.ru_stime.tv_sec * 1000.0 + usage.ru_stime.tv_usec / 1000.0;
    }
    ~CSim() { Stop(); }
    bool Ready() const { return m_ready; }

private:
    pid_t m_pid = -1;
    bool m_ready = false;
};

struct RunResult {
    bool ok = false;
    double wallMs = 0;
    double cpuMs = 0;
    double simCpuMs = 0;
};

RunResult RunOnce(const Scenario& s, const std::string& portDir) {
    RunResult result;
    CSim sim(s.model, s.paced, portDir);
    if (!sim.Ready()) {
        return result;
    }
    CSerial port;
    auto job = std::make_shared<CTransferJob>();
    job->m_port = &port;
    job->m_modelIndex = s.model;
    job->m_direction = s.direction;
    job->m_autoSearch = 0;
    job->m_portNumber = kComNumber;
    job->m_skipIdentification = 1;
    job->m_image.fill(0x5A);
    CTransferRunner runner;
    const double cpu0 = CpuMs(RUSAGE_SELF);
    const double start = PreciseNowMs();
    runner.Start(job);
    runner.Wait();
    result.wallMs = PreciseNowMs() - start;
    result.cpuMs = CpuMs(RUSAGE_SELF) - cpu0;
    port.Close();
    result.simCpuMs = sim.Stop();
    const std::int32_t done = s.direction == kDirectionRead ? kStatusReadDone : kStatusWriteDone;
    result.ok = job->m_status.load() == done;
    return result;
}

constexpr int kFleetSize = 8;
constexpr int kFleetFirstCom = 11;
constexpr int kFleetModel = 3;
constexpr int kFleetPollMs = 20; ///< as the command line polls

/// `radios` paced 8 KB radios written at once through CFleetTransfer, polled as the command
/// line polls it.
RunResult RunFleet(int radios, const std::string& portDir) {
    RunResult result;
    std::vector<std::unique_ptr<CSim>> sims;
    for (int i = 0; i < radios; ++i) {
        sims.push_back(std::make_unique<CSim>(kFleetModel, true, portDir, kFleetFirstCom + i));
        if (!sims.back()->Ready()) {
            return result;
        }
    }
    Image source{};
    source.fill(0x5A);
    CFleetTransfer fleet({FleetStep::Write}, source, true);
    for (int i = 0; i < radios; ++i) {
        fleet.AddRadio(kFleetFirstCom + i, kFleetModel, source);
    }
    const double cpu0 = CpuMs(RUSAGE_SELF);
    const double start = PreciseNowMs();
    fleet.Start();
    while (fleet.Poll(nullptr)) {
        SleepMs(kFleetPollMs);
    }
    fleet.Wait();
    result.wallMs = PreciseNowMs() - start;
    result.cpuMs = CpuMs(RUSAGE_SELF) - cpu0;
    result.ok = true;
    for (int i = 0; i < radios; ++i) {
        result.ok = result.ok &&
                    fleet.State(static_cast<std::size_t>(i)).outcome == FleetOutcome::Succeeded;
        result.simCpuMs += sims[static_cast<std::size_t>(i)]->Stop();
    }
    return result;
}

bool FleetCase(int runs, const std::string& portDir) {
    RunResult one;
    RunResult many;
    for (int i = 0; i < runs; ++i) {
        const RunResult a = RunFleet(1, portDir);
        const RunResult b = RunFleet(kFleetSize, portDir);
        if (!a.ok || !b.ok) {
            std::printf("fleet: a transfer failed\n");
            return false;
        }
        if (!one.ok || a.wallMs < one.wallMs) {
            one = a;
        }
        if (!many.ok || b.wallMs < many.wallMs) {
            many = b;
        }
    }
    const double ratio = many.wallMs / one.wallMs;
    const double cpuPerRadio = 100.0 * many.cpuMs / kFleetSize / many.wallMs;
    std::printf("\nfleet: 8 KB write, paced, best of %d runs\n", runs);
    std::printf("  1 radio alone   wall %8.1f ms  cpu %6.1f ms (%.2f%% of wall)\n", one.wallMs,
                one.cpuMs, 100.0 * one.cpuMs / one.wallMs);
    std::printf("  %d radios at once wall %8.1f ms  cpu %6.1f ms (%.2f%% of wall per radio)\n",
                kFleetSize, many.wallMs, many.cpuMs, cpuPerRadio);
    std::printf("  wall ratio %.3f (target <= 1.10), cpu per radio %.2f%% (target <= 2%%)  %s\n",
                ratio, cpuPerRadio, ratio <= 1.10 && cpuPerRadio <= 2.0 ? "ok" : "MISSED");
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    UsePreciseTimers();
    char dirTemplate[] = "/tmp/torvak-bench-XXXXXX";
    if (mkdtemp(dirTemplate) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string portDir = dirTemplate;
    setenv("TORVAK_PORT_DIR", portDir.c_str(), 1);

    const Scenario scenarios[] = {
        {"1 KB read", 1, kDirectionRead, false}, {"1 KB write", 1, kDirectionWrite, false},
        {"8 KB read", 3, kDirectionRead, false}, {"8 KB write", 3, kDirectionWrite, false},
        {"1 KB read", 1, kDirectionRead, true},  {"1 KB write", 1, kDirectionWrite, true},
        {"8 KB read", 3, kDirectionRead, true},  {"8 KB write", 3, kDirectionWrite, true},
    };
    std::printf("best of %d runs; times in ms\n", runs);
    std::printf("%-11s %-6s %8s %8s %8s %8s %8s %7s %7s %6s %7s\n", "transfer", "paced", "wall",
                "floor", "sleeps", "line", "measured", "w/meas", "w/floor", "cpu", "cpu%");
    bool allOk = true;
    for (const Scenario& s : scenarios) {
        const std::vector<int> sleeps = MandatedSleeps(s.model, s.direction);
        double sleepSum = 0;
        for (int ms : sleeps) {
            sleepSum += ms;
        }
        const double line = s.paced ? LineBytes(s.model, s.direction) * kByteMs : 0.0;
        const double floor = sleepSum + line;
        double measured = 1e18;
        for (int i = 0; i < runs; ++i) {
            measured = std::min(measured, MeasureSleeps(sleeps));
        }
        RunResult best;
        for (int i = 0; i < runs; ++i) {
            RunResult r = RunOnce(s, portDir);
            if (!r.ok) {
                std::printf("%-11s %-6s transfer failed\n", s.name, s.paced ? "yes" : "no");
                allOk = false;
                break;
            }
            if (!best.ok || r.wallMs < best.wallMs) {
                best = r;
            }
        }
        if (!best.ok) {
            continue;
        }
        // With pacing the line time cannot be measured apart from a line; it adds as computed.
        const double measuredTotal = measured + line;
        std::printf(
            "%-11s %-6s %8.1f %8.1f %8.1f %8.1f %8.1f %7.3f %7.3f %6.1f %6.2f%%  (sim cpu %.1f)\n",
            s.name, s.paced ? "yes" : "no", best.wallMs, floor, measured, line, measuredTotal,
            best.wallMs / measuredTotal, best.wallMs / floor, best.cpuMs,
            100.0 * best.cpuMs / best.wallMs, best.simCpuMs);
    }
    std::printf("floor = mandated sleeps + line time (paced); measured = the sleeps alone, timed "
                "here, + line time\n");
    allOk = FleetCase(runs, portDir) && allOk;
    rmdir(portDir.c_str());
    (void)NowMs;
    return allOk ? 0 : 1;
}
