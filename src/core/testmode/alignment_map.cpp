/*
 * Copies the test-mode block between a radio image and a TestModeBlock, taking the 1 KB or 8 KB
 * family's offsets from the model index. ImageToBlock reads the two little-endian words, both
 * power rows and, for the 8 KB family only, the squelch points. BlockToImage writes the same
 * fields back and, for the 1 KB family, fills the points the grid does not show. SerialNumberText
 * turns the 1 KB family's serial bytes into hex text.
 */
#include "testmode/alignment_map.h"

namespace torvak {

namespace {

// Little-endian: the byte at `offset` is the low half. Both `offset` and `offset + 1` are read, so
// the offset must leave room for two bytes in the image.
std::uint16_t GetWord(const Image& image, int offset) {
    auto at = static_cast<std::size_t>(offset);
    return static_cast<std::uint16_t>(image[at] | (image[at + 1] << 8));
}

void SetWord(Image& image, int offset, std::uint16_t value) {
    auto at = static_cast<std::size_t>(offset);
    image[at] = static_cast<std::uint8_t>(value & 0xFF);
    image[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// A never-written word reads 0xFFFF and becomes the fallback. For example, an erased btt_adj shows
// 9900 rather than 65535.
std::uint16_t WordOrDefault(std::uint16_t word, std::uint16_t fallback) {
    return word == kErasedWord ? fallback : word;
}

} // namespace

TestModeBlock ImageToBlock(const Image& image, int modelIndex) {
    const bool large = IsLargeModel(modelIndex);
    const int lowOffset = large ? kLargeLowPowerOffset : kSmallLowPowerOffset;
    const int highOffset = large ? kLargeHighPowerOffset : kSmallHighPowerOffset;

    TestModeBlock block;
    block.bttAdj = WordOrDefault(GetWord(image, BttAdjOffset(modelIndex)), kDefaultBttAdj);
    block.freqAdj = WordOrDefault(GetWord(image, FreqAdjOffset(modelIndex)), kDefaultFreqAdj);
    // Both families keep each power row as kAlignPoints consecutive bytes, so point index p sits
    // at lowOffset + p and highOffset + p.
    for (std::size_t p = 0; p < kAlignPoints; ++p) {
        block.txPwrLow[p] = image[static_cast<std::size_t>(lowOffset) + p];
        block.txPwrHi[p] = image[static_cast<std::size_t>(highOffset) + p];
    }
    // Only the 8 KB family stores squelch points; for the 1 KB family rxSql stays as the freshly
    // built block holds it.
    if (large) {
        for (std::size_t p = 0; p < kLargeSquelchPoints; ++p)
            block.rxSql[p] = image[kLargeSquelchOffset + p];
    }
    return block;
}

void BlockToImage(const TestModeBlock& block, int modelIndex, int colnum, Image& image) {
    const bool large = IsLargeModel(modelIndex);
    const int lowOffset = large ? kLargeLowPowerOffset : kSmallLowPowerOffset;
    const int highOffset = large ? kLargeHighPowerOffset : kSmallHighPowerOffset;

    SetWord(image, BttAdjOffset(modelIndex), block.bttAdj);
    SetWord(image, FreqAdjOffset(modelIndex), block.freqAdj);
    for (std::size_t p = 0; p < kAlignPoints; ++p) {
        image[static_cast<std::size_t>(lowOffset) + p] = block.txPwrLow[p];
        image[static_cast<std::size_t>(highOffset) + p] = block.txPwrHi[p];
    }
    // The 8 KB family stores every point itself, so the fill-in below applies only to the 1 KB
    // family.
    if (large) {
        for (std::size_t p = 0; p < kLargeSquelchPoints; ++p)
            image[kLargeSquelchOffset + p] = block.rxSql[p];
        return;
    }
    // The radio aligns all 16 points; those the grid does not show repeat the last shown
    // one. A grid without point columns (colnum below 2) gives nothing to repeat.
    if (colnum < 2 || colnum > kAlignPoints)
        return;
    // Example with 16 points: colnum 9 gives shown 8 and last index 7, so indices 8..15 (points
    // 9..16) of both power rows take point 8's value. colnum 2 copies point 1 into points 2..16,
    // and colnum 16 fills only point 16.
    const int shown = colnum - 1;
    const auto last = static_cast<std::size_t>(shown - 1);
    for (auto p = static_cast<std::size_t>(shown); p < kAlignPoints; ++p) {
        image[static_cast<std::size_t>(lowOffset) + p] = block.txPwrLow[last];
        image[static_cast<std::size_t>(highOffset) + p] = block.txPwrHi[last];
    }
}

std::string SerialNumberText(const Image& image, int modelIndex) {
    if (IsLargeModel(modelIndex))
        return std::string();
    // Each byte gives two upper-case hex digits, high nibble first; byte 0x3A gives "3A", so 8
    // bytes give 16 characters.
    static const char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (int i = 0; i < kSmallSerialBytes; ++i) {
        std::uint8_t byte = image[static_cast<std::size_t>(kSmallSerialOffset + i)];
        text += kHex[byte >> 4];
        text += kHex[byte & 0x0F];
    }
    return text;
}

} // namespace torvak
