#include "link/image_compare.h"

namespace torvak {

namespace {

// What the clone protocols send: the 1 KB write replaces 0x300..0x31A by a short block at
// 0x31B and stops before 0x3E0; the 8 KB write stops before the alignment area at 0x1FC0.
constexpr ByteRange kSmallWritten[] = {{0x000, 0x300}, {0x31B, 0x3E0}};
constexpr ByteRange kLargeWritten[] = {{0x0000, 0x1FC0}};

} // namespace

std::vector<ByteRange> CloneWriteRanges(int modelIndex) {
    if (IsLargeModel(modelIndex))
        return {std::begin(kLargeWritten), std::end(kLargeWritten)};
    return {std::begin(kSmallWritten), std::end(kSmallWritten)};
}

std::vector<ByteRange> WholeImage() {
    return {{0, static_cast<int>(kImageSize)}};
}

std::vector<ByteDifference> CompareImages(const Image& first, const Image& second,
                                          const std::vector<ByteRange>& ranges) {
    std::vector<ByteDifference> differences;
    for (const ByteRange& range : ranges) {
        for (int offset = range.begin; offset < range.end; ++offset) {
            if (first[offset] != second[offset])
                differences.push_back({offset, first[offset], second[offset]});
        }
    }
    return differences;
}

} // namespace torvak
