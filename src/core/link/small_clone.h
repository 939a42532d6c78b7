#pragma once
// Clone protocol of the 1 KB-image radios (model index 0, 1, 2).

#include <cstdint>

namespace torvak {

class CSerial;
class CTransferJob;

/// Handshake on a freshly opened port: true when the radio answers 0x16.
bool SmallHandshake(CSerial& port);
/// After the handshake: sends the model command of `modelIndex` ("M" for model 0, "N" for the
/// others) and reads the radio's 8-byte identification into `reply`; returns the count received.
int RequestSmallIdentification(CSerial& port, int modelIndex, std::uint8_t* reply);
/// True when the identification a radio sent (back to front) matches the image's identification
/// block at 0x3D0 as far as a read (two bytes) or a write (all eight) compares it.
bool SmallIdentificationMatches(const std::uint8_t* reply, const std::uint8_t* imageIdent,
                                bool writing);
/// The acknowledge exchange that follows the identification: true when the radio acknowledges.
bool ExchangeSmallAck(CSerial& port);

/// Reads or writes image bytes 0x000..0x3FF over the job's port; reports through the job.
void RunSmallImageClone(CTransferJob& job);

} // namespace torvak
