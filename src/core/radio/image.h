#pragma once
// The radio image: the whole configuration memory of one radio, and the
// alignment values the test mode keeps beside it.

#include <array>
#include <cstddef>
#include <cstdint>

namespace torvak {

constexpr std::size_t kImageSize = 8192;      ///< bytes of a radio image (8 KB family uses all)
constexpr std::size_t kSmallImageSize = 1024; ///< bytes the 1 KB family uses (0x000..0x3FF)
constexpr std::size_t kHeaderSize = 48;       ///< data file header in front of the image
constexpr std::size_t kDataFileSize = kHeaderSize + kImageSize;
constexpr int kAlignPoints = 16; ///< alignment points of the test-mode block

using Image = std::array<std::uint8_t, kImageSize>;

/// True for model indexes 3 and 4 (8 KB image, high byte first, 8 KB clone protocol).
constexpr bool IsLargeModel(int modelIndex) {
    return modelIndex == 3 || modelIndex == 4;
}

/// The document's alignment values (52 bytes of data), in the field order the test mode uses.
struct TestModeBlock {
    std::uint16_t bttAdj = 0;                          ///< battery voltage calibration
    std::uint16_t freqAdj = 0;                         ///< reference frequency calibration
    std::array<std::uint8_t, kAlignPoints> txPwrHi{};  ///< high transmit power per point
    std::array<std::uint8_t, kAlignPoints> txPwrLow{}; ///< low transmit power per point
    std::array<std::uint8_t, kAlignPoints> rxSql{};    ///< squelch per point
    bool operator==(const TestModeBlock&) const = default;
};

} // namespace torvak
