#pragma once
// Bytes and timings of the clone link that the radio expects. The test link uses
// the same handshakes.

#include <cstdint>

namespace torvak {

/// 1 KB radios: 0x02 and the six characters "J85CJB", sent one byte per write.
constexpr std::uint8_t kSmallHandshake[] = {0x02, 'J', '8', '5', 'C', 'J', 'B'};
/// 8 KB radios: the seven characters "NQCXGSF", sent one byte per write.
constexpr std::uint8_t kLargeHandshake[] = {'N', 'Q', 'C', 'X', 'G', 'S', 'F'};
constexpr int kHandshakeLength = 7;
constexpr std::uint8_t kHandshakeAnswer = 0x16; ///< a 1 KB radio's answer to the handshake
constexpr std::uint8_t kAck = 0x06;
constexpr std::uint8_t kReadCommand = 'R';
constexpr std::uint8_t kWriteCommand = 'W';
constexpr std::uint8_t kEndCommand = 'E';
constexpr int kIdentLength = 8;         ///< identification reply
constexpr int kRequestHeaderLength = 4; ///< command, address high, address low, length

constexpr int kReplyTimeoutMs = 500;      ///< every awaited reply
constexpr int kFinalReplyTimeoutMs = 100; ///< the answer to the end command after a write
constexpr int kSendDelayMs = 1;           ///< pause before every transmission
constexpr int kEndPauseMs = 500;          ///< pause after the end command

} // namespace torvak
