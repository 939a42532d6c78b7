#pragma once
// Ctrl+C during a command: while a CInterruptGuard lives, SIGINT and SIGTERM only
// set a flag, which the transfer loop passes on to the worker as a cancel request
// so that it stops at the next block and the port is closed properly.

namespace torvak::cli {

class CInterruptGuard {
public:
    /// Installs the handlers and clears the flag. With `restartCalls` false a blocking read
    /// returns at the signal instead of waiting on (used while a prompt waits for a line).
    explicit CInterruptGuard(bool restartCalls = true);
    /// Restores the previous handlers.
    ~CInterruptGuard();
    CInterruptGuard(const CInterruptGuard&) = delete;
    CInterruptGuard& operator=(const CInterruptGuard&) = delete;

    /// True once SIGINT or SIGTERM has arrived.
    static bool Interrupted();
};

} // namespace torvak::cli
