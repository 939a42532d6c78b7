// torvak-radiosim: a simulated radio on a pseudo-terminal, for tests, demos and
// benchmarks. It answers the clone protocols (and, through CTestModeResponder, the
// factory test state) from the wire formats alone.

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>

#include "sim_image.h"
#include "sim_line.h"
#include "sim_options.h"
#include "sim_radio.h"
#include "sim_store.h"
#include "test_mode_responder.h"

using namespace torvak::sim;

namespace {

// These flags are set only by the signal handlers and polled by the main loop; sig_atomic_t makes
// the write from a handler well defined.
volatile std::sig_atomic_t g_stop = 0;
volatile std::sig_atomic_t g_save = 0;

void OnStop(int) {
    g_stop = 1;
}
void OnSave(int) {
    g_save = 1;
}

void InstallSignals() {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a signal wakes the idle wait
    action.sa_handler = OnStop;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    action.sa_handler = OnSave;
    sigaction(SIGUSR1, &action, nullptr);
    // With SIGPIPE ignored, a write to a closed reader returns an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
}

/// How often the idle loop looks at the signal flags.
constexpr int kIdleWakeMs = 200;

// Without a save path nothing is saved. A failed save is reported but never stops the simulator.
void SaveIfAsked(const SimOptions& options, const CSimStore& store, const SimImage& image) {
    if (options.savePath.empty()) {
        return;
    }
    std::string error;
    if (!store.Save(options.savePath, image, error)) {
        std::fprintf(stderr, "torvak-radiosim: %s\n", error.c_str());
    }
}

} // namespace

int main(int argc, char** argv) {
    SimOptions options;
    std::string error;
    // A refusal without an error message prints the usage and exits 0; one with a message exits 2.
    if (!ParseSimOptions(argc, argv, options, error)) {
        if (!error.empty()) {
            std::fprintf(stderr, "torvak-radiosim: %s\n", error.c_str());
        }
        std::fputs(SimUsage(), stderr);
        return error.empty() ? 0 : 2;
    }
    (void)prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    if (options.exitWithParent) {
        // A test that dies before it can stop us must not leave us holding its output.
        const pid_t parent = getppid();
        (void)prctl(PR_SET_PDEATHSIG, SIGTERM);
        // This is checked after arming the death signal: if the parent died before that, the
        // parent id has already changed and no signal would ever arrive.
        if (getppid() != parent) {
            return 0;
        }
    }

    CSimStore store(options.model);
    SimImage image{};
    // An image file must load or the run ends with 2; without one, the store builds a default
    // image from the pattern seed.
    if (!options.imagePath.empty()) {
        if (!store.Load(options.imagePath, image, error)) {
            std::fprintf(stderr, "torvak-radiosim: %s\n", error.c_str());
            return 2;
        }
    } else {
        store.MakeDefault(image, options.patternSeed);
    }

    CSimLine line;
    std::string device;
    // A device given by path is opened as it is; otherwise a new pseudo-terminal is created and
    // its slave path becomes the device.
    if (!options.devicePath.empty()) {
        device = options.devicePath;
        if (!line.OpenDevice(device, error)) {
            std::fprintf(stderr, "torvak-radiosim: %s\n", error.c_str());
            return 1;
        }
    } else if (!line.OpenPty(device, error)) {
        std::fprintf(stderr, "torvak-radiosim: %s\n", error.c_str());
        return 1;
    }
    if (!options.logPath.empty() && !line.OpenLog(options.logPath, error)) {
        std::fprintf(stderr, "torvak-radiosim: %s\n", error.c_str());
        return 1;
    }
    std::string linkPath;
    if (!options.portDir.empty()) {
        // For example, portDir "ports" and comNumber 3 give "ports/COM3", a link to the device.
        linkPath = options.portDir + "/COM" + std::to_string(options.comNumber);
        if (!CSimStore::LinkDevice(linkPath, device, error)) {
            std::fprintf(stderr, "torvak-radiosim: %s\n", error.c_str());
            return 1;
        }
    }
    line.SetPacing(options.pace);
    // The Silence fault mutes every write, while requests are still read and logged.
    line.SetMuted(options.fault.kind == FaultKind::Silence);
    InstallSignals();

    // The device path is printed and flushed before any request is served, so a waiting test can
    // read it at once.
    std::printf("%s\n", device.c_str());
    std::fflush(stdout);

    CSimRadio radio(image, options.model, options.fault, line);
    CTestModeResponder testMode(image, options.model, line, options.fault);
    while (g_stop == 0 && !radio.HasHungUp()) {
        if (g_save != 0) {
            g_save = 0;
            SaveIfAsked(options, store, image);
        }
        // Peek waits at most kIdleWakeMs. On a timeout or a signal the loop goes round again, so
        // the signal flags are checked.
        if (line.Peek(0, kIdleWakeMs) < 0) {
            continue;
        }
        line.BeginRequest();
        // The clone handler goes first; the test mode responder sees only requests the clone
        // handler declined.
        if (radio.HandleCloneRequest() || testMode.Offer()) {
            line.LogRequest();
            continue;
        }
        // When no handler recognises the request, one byte is dropped and logged as unknown, so
        // the next byte can start a request.
        line.Skip(1);
        line.LogRequest("unknown");
    }
    // A final save is made on exit, and the COM link is removed.
    SaveIfAsked(options, store, image);
    if (!linkPath.empty()) {
        CSimStore::UnlinkDevice(linkPath, device);
    }
    return 0;
}
