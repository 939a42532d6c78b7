#pragma once
// The simulated radio's memory and the addresses its clone side cares about.

#include <array>
#include <cstddef>
#include <cstdint>

namespace torvak::sim {

constexpr std::size_t kSimImageSize = 8192;
using SimImage = std::array<std::uint8_t, kSimImageSize>;

constexpr std::size_t kSmallIdentOffset = 0x3D0;  ///< 1 KB radios: identification, 8 bytes
constexpr std::size_t kLargeIdentOffset = 0x1860; ///< 8 KB radios: identification, 8 bytes
constexpr std::size_t kIdentLength = 8;

/// Model indexes 3 and 4 are the 8 KB radios; 0..2 the 1 KB ones.
constexpr bool IsLargeSimModel(int model) {
    return model == 3 || model == 4;
}

} // namespace torvak::sim
