#pragma once
// Where the test-mode block lives in the radio image, and the two copy steps
// between them (both families; 16-bit words low byte first in both).

#include <string>

#include "radio/image.h"

namespace torvak {

// 1 KB family.
constexpr int kSmallLowPowerOffset = 0x300;  ///< TX_PWR_LOW P1..P16
constexpr int kSmallHighPowerOffset = 0x310; ///< TX_PWR_HI P1..P16
constexpr int kSmallSerialOffset = 0x3E0;    ///< serial number, 8 bytes
constexpr int kSmallSerialBytes = 8;
constexpr int kSmallFreqAdjOffset = 0x3F0; ///< alignment word 1
constexpr int kSmallBttAdjOffset = 0x3F2;  ///< alignment word 2
// 8 KB family.
constexpr int kLargeSquelchOffset = 0x1FC0; ///< RX_SQL P1..P9
constexpr int kLargeSquelchPoints = 9;
constexpr int kLargeFreqAdjOffset = 0x1FD0;   ///< alignment word 1
constexpr int kLargeBttAdjOffset = 0x1FD2;    ///< alignment word 2
constexpr int kLargeLowPowerOffset = 0x1FE0;  ///< TX_PWR_LOW P1..P16
constexpr int kLargeHighPowerOffset = 0x1FF0; ///< TX_PWR_HI P1..P16

/// Erased memory reads 0xFFFF; these stand in for it.
constexpr std::uint16_t kErasedWord = 0xFFFF;
constexpr std::uint16_t kDefaultBttAdj = 9900;
constexpr std::uint16_t kDefaultFreqAdj = 22656;

/// Offset of alignment word 1 (freq_adj) of the model's family.
constexpr int FreqAdjOffset(int modelIndex) {
    return IsLargeModel(modelIndex) ? kLargeFreqAdjOffset : kSmallFreqAdjOffset;
}
/// Offset of alignment word 2 (btt_adj) of the model's family.
constexpr int BttAdjOffset(int modelIndex) {
    return IsLargeModel(modelIndex) ? kLargeBttAdjOffset : kSmallBttAdjOffset;
}

/// The block as the image holds it (erased words replaced by their defaults; squelch points
/// the family does not store become 0).
TestModeBlock ImageToBlock(const Image& image, int modelIndex);

/// Stores the block into the image. For the 1 KB family, with n = colnum - 1 point columns
/// shown by the grid and 1 <= n < 16, points n+1..16 of both power rows repeat point n.
void BlockToImage(const TestModeBlock& block, int modelIndex, int colnum, Image& image);

/// The serial number as 16 upper-case hex digits (1 KB family); empty for the 8 KB family.
std::string SerialNumberText(const Image& image, int modelIndex);

} // namespace torvak
