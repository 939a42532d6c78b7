/*
 * Bounded reads and writes of bit groups, nibbles and 16-bit words in the image. Each accessor
 * checks its span with InImage or ValidBits first and then masks, so an out-of-range request reads
 * 0 and writes nothing.
 */
#include "radio/bit_field.h"

namespace torvak {

namespace {

std::uint8_t Mask(int width) {
    return width >= 8 ? 0xFF : static_cast<std::uint8_t>((1u << width) - 1u);
}

bool ValidBits(int offset, int shift, int width) {
    // A field must lie inside one byte: shift 6 with width 3 is rejected rather than spilling into
    // the next byte.
    return InImage(offset) && shift >= 0 && width > 0 && shift + width <= 8;
}

std::size_t At(int offset) {
    return static_cast<std::size_t>(offset);
}

} // namespace

std::uint8_t GetBits(const Image& image, int offset, int shift, int width) {
    if (!ValidBits(offset, shift, width))
        return 0;
    return static_cast<std::uint8_t>((image[At(offset)] >> shift) & Mask(width));
}

void SetBits(Image& image, int offset, int shift, int width, std::uint8_t value) {
    if (!ValidBits(offset, shift, width))
        return;
    const auto mask = static_cast<std::uint8_t>(Mask(width) << shift);
    // Bits of value above width are dropped: shift 5, width 3 and value 9 give mask 0xE0 and bits
    // 0x120 & 0xE0 = 0x20, storing 1.
    const auto bits = static_cast<std::uint8_t>((value << shift) & mask);
    image[At(offset)] = static_cast<std::uint8_t>((image[At(offset)] & ~mask) | bits);
}

bool GetBit(const Image& image, int offset, int bit) {
    return GetBits(image, offset, bit, 1) != 0;
}

void SetBit(Image& image, int offset, int bit, bool on) {
    SetBits(image, offset, bit, 1, on ? 1 : 0);
}

void KeepAndSet(Image& image, int offset, std::uint8_t keep, std::uint8_t set) {
    if (!InImage(offset))
        return;
    image[At(offset)] = static_cast<std::uint8_t>((image[At(offset)] & keep) | set);
}

std::uint8_t GetDigit(const Image& image, int offset, int digit) {
    // Rejected because in C++ -1 / 2 is 0 and -1 % 2 is -1, which would quietly reach the low
    // nibble of the first byte. Digit 3 reads the low nibble of offset + 1.
    if (digit < 0)
        return 0;
    return GetBits(image, offset + digit / 2, digit % 2 == 0 ? 4 : 0, 4);
}

void SetDigit(Image& image, int offset, int digit, std::uint8_t value) {
    if (digit < 0)
        return;
    SetBits(image, offset + digit / 2, digit % 2 == 0 ? 4 : 0, 4, value);
}

std::uint16_t GetWordLE(const Image& image, int offset) {
    if (!InImage(offset, 2))
        return 0;
    // Bytes 0x34, 0x12 read as 0x1234 here and as 0x3412 through GetWordBE.
    return static_cast<std::uint16_t>(image[At(offset)] | (image[At(offset) + 1] << 8));
}

void SetWordLE(Image& image, int offset, std::uint16_t value) {
    if (!InImage(offset, 2))
        return;
    image[At(offset)] = static_cast<std::uint8_t>(value & 0xFF);
    image[At(offset) + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint16_t GetWordBE(const Image& image, int offset) {
    if (!InImage(offset, 2))
        return 0;
    return static_cast<std::uint16_t>((image[At(offset)] << 8) | image[At(offset) + 1]);
}

void SetWordBE(Image& image, int offset, std::uint16_t value) {
    if (!InImage(offset, 2))
        return;
    image[At(offset)] = static_cast<std::uint8_t>(value >> 8);
    image[At(offset) + 1] = static_cast<std::uint8_t>(value & 0xFF);
}

} // namespace torvak
