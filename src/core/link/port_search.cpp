/*
 * Tries ports one after another with a handshake the caller gives until one answers, and formats
 * the port text of the status bar.
 */
#include "port_search.h"

#include "port_names.h"

namespace torvak {

PortSearchResult SearchPort(CSerial& serial, int configuredPort, const HandshakeFunction& handshake,
                            const std::atomic<std::int32_t>* cancel) {
    PortSearchResult result;
    serial.Close();
    for (int i = 0; i <= kLastPort; ++i) {
        if (cancel != nullptr && cancel->load() != 0) {
            result.cancelled = true;
            return result;
        }
        // Candidate 0 is the configured port, then 1..255, so the configured port is tried twice
        // when it lies in that range.
        const int candidate = i == 0 ? configuredPort : i;
        if (!serial.Open(candidate)) {
            continue;
        }
        if (handshake(serial)) {
            result.found = true;
            result.index = i;
            result.port = candidate;
            return result;
        }
        serial.Close();
    }
    return result;
}

std::string PortStatusText(bool autoport, const std::string& autoText, int p, int configuredPort) {
    if (autoport) {
        return p != 0 ? autoText + " : " + PortName(p) : autoText;
    }
    // Without a search and with p zero, the configured port is shown.
    return PortName(p != 0 ? p : configuredPort);
}

} // namespace torvak
