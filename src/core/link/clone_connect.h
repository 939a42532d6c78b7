#pragma once
// The connection step both clone protocols share: search every port or open the
// configured one, and give the radio the protocol's handshake.

#include "port_search.h"

namespace torvak {

class CTransferJob;

/// Sends `count` bytes one per write with the send delay before each; stops early when a byte
/// does not go out.
void SendHandshake(CSerial& port, const std::uint8_t* bytes, int count);

/// Connects the job's port: with automatic search every candidate gets PurgeInput and
/// `handshake`, a found port other than the first candidate becomes the job's port number and
/// the status becomes 4; without search the configured port is opened (status 1 when it fails)
/// and given `handshake` (status 3 when it fails). False when the exchange must end (a cancelled
/// search sets no status).
bool ConnectClone(CTransferJob& job, const HandshakeFunction& handshake);

/// Keeps the identification bytes a radio sent in the job (for the caller's report).
void KeepIdentification(CTransferJob& job, const std::uint8_t* ident, int count);

/// The ending both protocols share after the last block: progress 100, the end command, the
/// radio's answer awaited after a write (whatever it is), the pause, then status 6 or 9.
void FinishClone(CTransferJob& job, bool writing);

} // namespace torvak
