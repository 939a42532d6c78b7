#pragma once
// Finding the radio: the configured port first, then COM1..COM255 in order, each
// given the caller's handshake. Also the port text of the status bar.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "serial.h"

namespace torvak {

/// Outcome of SearchPort.
struct PortSearchResult {
    bool found = false;     ///< a candidate answered; the port is left open on it
    bool cancelled = false; ///< the search stopped because cancel was set
    int index = -1;         ///< candidate index 0..255 (0 = the configured port)
    int port = 0;           ///< the port number that answered
};

/// Answers true when the radio on the freshly opened port replied correctly.
using HandshakeFunction = std::function<bool(CSerial&)>;

/// Closes `serial`, then tries candidates i = 0..255 (the configured port for i = 0, port i
/// otherwise): open, run `handshake`, keep the first that answers, close the others. A nonzero
/// `cancel` (checked before each candidate) stops the search.
PortSearchResult SearchPort(CSerial& serial, int configuredPort, const HandshakeFunction& handshake,
                            const std::atomic<std::int32_t>* cancel = nullptr);

/// The status-bar port text: with automatic search `autoText` (the language file's text for
/// it) plus " : COM<p>" when p is nonzero; otherwise "COM<p>", or the configured port for p = 0.
std::string PortStatusText(bool autoport, const std::string& autoText, int p, int configuredPort);

} // namespace torvak
