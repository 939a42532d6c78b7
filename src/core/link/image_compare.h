#pragma once
// Byte-level comparison of two radio images, over the whole image or over the
// bytes a clone write sends (to verify a write by reading the radio back).

#include <cstdint>
#include <vector>

#include "radio/image.h"

namespace torvak {

/// Image offsets begin..end-1.
struct ByteRange {
    int begin = 0;
    int end = 0;
};

/// The bytes a clone write sends to a radio of the model: 1 KB 0x000..0x2FF and 0x31B..0x3DF
/// (the alignment area and the serial number stay as the radio has them), 8 KB 0x0000..0x1FBF.
std::vector<ByteRange> CloneWriteRanges(int modelIndex);
/// The whole image.
std::vector<ByteRange> WholeImage();

/// One byte that differs.
struct ByteDifference {
    int offset = 0;
    std::uint8_t first = 0;
    std::uint8_t second = 0;
};

/// The bytes of `ranges` that differ between `first` and `second`, in offset order.
std::vector<ByteDifference> CompareImages(const Image& first, const Image& second,
                                          const std::vector<ByteRange>& ranges);

} // namespace torvak
