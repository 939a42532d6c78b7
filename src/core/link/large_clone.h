#pragma once
// Clone protocol of the 8 KB-image radios (model index 3, 4).

#include <cstdint>

namespace torvak {

class CSerial;
class CTransferJob;

/// Sends the handshake and reads the radio's 8-byte identification, its answer to it, into
/// `ident`; returns the count received.
int LargeHandshake(CSerial& port, std::uint8_t* ident);
/// True when the identification a radio sent equals the image's block at 0x1860.
bool LargeIdentificationMatches(const std::uint8_t* ident, const std::uint8_t* imageIdent);

/// Reads all 8192 image bytes, or writes the first 8128, over the job's port.
void RunLargeImageClone(CTransferJob& job);

} // namespace torvak
