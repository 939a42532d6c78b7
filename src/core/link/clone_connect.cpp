/*
 * Holds the clone steps both transfer directions share, working on one CTransferJob. ConnectClone
 * finds or opens the port and runs the protocol's handshake, and KeepIdentification stores the
 * bytes the radio sent. FinishClone ends the exchange and sets the final status.
 */
#include "clone_connect.h"

#include "clone_wire.h"
#include "transfer_job.h"

namespace torvak {

void SendHandshake(CSerial& port, const std::uint8_t* bytes, int count) {
    for (int i = 0; i < count; ++i) {
        // A zero return from WriteByte ends the send; the remaining bytes are not written.
        if (port.WriteByte(kSendDelayMs, bytes[i]) == 0) {
            return;
        }
    }
}

bool ConnectClone(CTransferJob& job, const HandshakeFunction& handshake) {
    CSerial& port = *job.m_port;
    // Closing first means both the search and the direct open start from a closed port.
    port.Close();
    if (job.m_autoSearch.load() != 0) {
        // Each candidate's pending input is discarded before the handshake, so older bytes are not
        // read as the radio's answer.
        const HandshakeFunction purgeThenHandshake = [&handshake](CSerial& candidate) {
            candidate.PurgeInput();
            return handshake(candidate);
        };
        const PortSearchResult found =
            SearchPort(port, job.m_portNumber.load(), purgeThenHandshake, &job.m_cancel);
        if (found.cancelled) {
            return false;
        }
        if (!found.found) {
            job.m_status.store(kStatusCommError);
            return false;
        }
        // An index of 0 leaves m_portNumber as it was configured.
        if (found.index != 0) {
            job.m_portNumber.store(found.index);
        }
        job.m_status.store(kStatusPortFound);
        return true;
    }
    if (!port.Open(job.m_portNumber.load())) {
        job.m_status.store(kStatusPortError);
        return false;
    }
    if (!handshake(port)) {
        job.m_status.store(kStatusCommError);
        return false;
    }
    return true;
}

void KeepIdentification(CTransferJob& job, const std::uint8_t* ident, int count) {
    job.m_identification.fill(0);
    job.m_identificationLength = count;
    // The length stays `count` even above kIdentLength; only the first kIdentLength bytes are
    // kept, and the rest stay zero from fill.
    for (int i = 0; i < count && i < kIdentLength; ++i) {
        job.m_identification[static_cast<std::size_t>(i)] = ident[i];
    }
}

void FinishClone(CTransferJob& job, bool writing) {
    CSerial& port = *job.m_port;
    job.m_progress.store(100);
    port.WriteByte(kSendDelayMs, kEndCommand);
    // The radio's answer to the end command is awaited only after a write, and its value is
    // discarded.
    if (writing) {
        (void)port.ReadByte(kFinalReplyTimeoutMs);
    }
    SleepMs(kEndPauseMs);
    job.m_status.store(writing ? kStatusWriteDone : kStatusReadDone);
}

} // namespace torvak
