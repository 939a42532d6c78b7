/*
 * Installs handlers for SIGINT and SIGTERM that set one shared flag and restores the earlier
 * handlers when the guard ends.
 */
#include "interrupt_guard.h"

#include <csignal>

namespace torvak::cli {

namespace {

// volatile sig_atomic_t lets the handler write the flag the polling loop reads.
volatile std::sig_atomic_t g_interrupted = 0;
struct sigaction g_previousInt {};
struct sigaction g_previousTerm {};

extern "C" void OnInterrupt(int) {
    g_interrupted = 1;
}

} // namespace

CInterruptGuard::CInterruptGuard(bool restartCalls) {
    g_interrupted = 0;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // Without SA_RESTART a blocking call returns with EINTR when the signal arrives.
    action.sa_flags = restartCalls ? SA_RESTART : 0;
    sigaction(SIGINT, &action, &g_previousInt);
    sigaction(SIGTERM, &action, &g_previousTerm);
}

CInterruptGuard::~CInterruptGuard() {
    sigaction(SIGINT, &g_previousInt, nullptr);
    sigaction(SIGTERM, &g_previousTerm, nullptr);
}

bool CInterruptGuard::Interrupted() {
    return g_interrupted != 0;
}

} // namespace torvak::cli
