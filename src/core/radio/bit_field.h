#pragma once
// Typed access to groups of bits, nibbles and 16-bit words of the radio image.
// Every editor goes through these so that a write changes only its own bits.

#include <cstdint>

#include "radio/image.h"

namespace torvak {

/// True when `count` bytes from `offset` lie inside the image.
constexpr bool InImage(int offset, int count = 1) {
    return offset >= 0 && count >= 0 && static_cast<std::size_t>(offset) + count <= kImageSize;
}

/// `width` bits of the byte at `offset`, starting at bit `shift` (bit 0 = least significant).
std::uint8_t GetBits(const Image& image, int offset, int shift, int width);
/// Stores the low `width` bits of `value` at bit `shift` of the byte; the other bits are kept.
void SetBits(Image& image, int offset, int shift, int width, std::uint8_t value);
/// One bit of a byte.
bool GetBit(const Image& image, int offset, int bit);
/// Sets or clears one bit of a byte, keeping the others.
void SetBit(Image& image, int offset, int bit, bool on);
/// byte := (byte AND keep) OR set.
void KeepAndSet(Image& image, int offset, std::uint8_t keep, std::uint8_t set);

/// Nibble `digit` of a digit run starting at `offset` (even digits are high nibbles).
std::uint8_t GetDigit(const Image& image, int offset, int digit);
/// Replaces nibble `digit` of a digit run, keeping the other nibble of its byte.
void SetDigit(Image& image, int offset, int digit, std::uint8_t value);

/// 16-bit word stored low byte first.
std::uint16_t GetWordLE(const Image& image, int offset);
void SetWordLE(Image& image, int offset, std::uint16_t value);
/// 16-bit word stored high byte first.
std::uint16_t GetWordBE(const Image& image, int offset);
void SetWordBE(Image& image, int offset, std::uint16_t value);

} // namespace torvak
