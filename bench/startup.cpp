// Start-up benchmark of the windowed program: the time from starting the process
// to its main window's first paint, and its resident memory at that moment.
//
//   startup [RUNS]
//
// Runs <app>/torvak-cps RUNS times (default 10) with TORVAK_STARTUP_PROBE set, which
// makes the program print "shown rss_kb=N" after its first paint and quit. Without a
// DISPLAY the benchmark starts its own Xvfb for the runs.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
    double ms = 0;
    long rssKb = 0;
};

/// Starts Xvfb on a free display number; returns its pid (0 when DISPLAY is already set).
pid_t StartXvfbIfNeeded() {
    if (const char* display = std::getenv("DISPLAY"); display != nullptr && *display != '\0') {
        return 0;
    }
    for (int n = 90; n < 120; ++n) {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        struct stat st {};
        if (::stat(socket.c_str(), &st) == 0) {
            continue;
        }
        const std::string display = ":" + std::to_string(n);
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int devnull = ::open("/dev/null", O_WRONLY);
            ::dup2(devnull, 1);
            ::dup2(devnull, 2);
            ::execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x800x24", "-nolisten",
                     "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        for (int i = 0; i < 100 && ::stat(socket.c_str(), &st) != 0; ++i) {
            ::usleep(50000);
        }
        ::setenv("DISPLAY", display.c_str(), 1);
        return pid;
    }
    return -1;
}

/// One run: fork, exec the program, wait for its "shown" line.
bool RunOnce(const std::string& program, Sample& sample) {
    int out[2];
    if (::pipe(out) != 0) {
        return false;
    }
    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        const int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, 2);
        ::setenv("TORVAK_STARTUP_PROBE", "1", 1);
        ::unsetenv("QT_QPA_PLATFORM");
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    char buffer[256];
    bool shown = false;
    for (;;) {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.find('\n') != std::string::npos) {
            shown = text.rfind("shown", 0) == 0;
            break;
        }
    }
    const auto end = Clock::now();
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!shown) {
        return false;
    }
    sample.ms = std::chrono::duration<double, std::milli>(end - start).count();
    const auto pos = text.find("rss_kb=");
    sample.rssKb = pos == std::string::npos ? 0 : std::strtol(text.c_str() + pos + 7, nullptr, 10);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const std::string program = std::string(TORVAK_APP_DIR) + "/torvak-cps";
    const pid_t xvfb = StartXvfbIfNeeded();
    if (xvfb < 0) {
        std::fprintf(stderr, "startup: no DISPLAY and Xvfb could not be started\n");
        return 1;
    }
    std::vector<Sample> samples;
    // One unmeasured run warms the file cache, as a second start by a user would.
    Sample warm;
    RunOnce(program, warm);
    for (int i = 0; i < runs; ++i) {
        Sample s;
        if (!RunOnce(program, s)) {
            std::fprintf(stderr, "startup: run %d did not show its window\n", i + 1);
            continue;
        }
        samples.push_back(s);
    }
    if (xvfb > 0) {
        ::kill(xvfb, SIGTERM);
        ::waitpid(xvfb, nullptr, 0);
    }
    if (samples.empty()) {
        return 1;
    }
    std::sort(samples.begin(), samples.end(),
              [](const Sample& a, const Sample& b) { return a.ms < b.ms; });
    long maxRss = 0;
    for (const Sample& s : samples) {
        maxRss = std::max(maxRss, s.rssKb);
    }
    std::printf("startup: %zu runs, window shown after min %.1f ms, median %.1f ms, max %.1f ms\n",
                samples.size(), samples.front().ms, samples[samples.size() / 2].ms,
                samples.back().ms);
    std::printf("startup: resident memory at first paint %.1f MB (largest of the runs)\n",
                static_cast<double>(maxRss) / 1024.0);
    std::printf("startup: targets 250 ms and 60 MB\n");
    return 0;
}
