// Row commands of the channel table on raw images: a move or an insert carries every
// byte of a channel slot (record, name, bitmap bits) and the references to it; a
// refused command leaves the image as it was.

#include <gtest/gtest.h>

#include "exchange/channel_rows.h"
#include "radio/channel_records.h"

namespace torvak {
namespace {

/// An image where every byte differs from its neighbours, channels 1..4 in use (8 KB).
Image Pattern() {
    Image image;
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>((i * 37 + 11) & 0xFF);
    for (int i = 0; i < kChannelBitmapBytes; ++i) {
        image[kChannelInUseOffset + i] = 0;
        image[kScanAddOffset + i] = 0;
    }
    for (int n = 1; n <= 4; ++n)
        SetChannelInUse(image, n, true);
    SetScanAdd(image, 2, true);
    return image;
}

/// The bytes of slot `n` of an 8 KB image: record, name block, in-use and scan-add bits.
std::vector<int> Slot(const Image& image, int n) {
    std::vector<int> bytes;
    for (int i = 0; i < kChannelRecordSize; ++i)
        bytes.push_back(image[ChannelRecordOffset(3, n) + i]);
    for (int i = 0; i < kChannelNameStride; ++i)
        bytes.push_back(image[ChannelNameOffset(n) + i]);
    bytes.push_back(IsChannelInUse(image, n));
    bytes.push_back(IsScanAdd(image, n));
    return bytes;
}

TEST(ChannelRows, MovesCarryWholeSlotsAndReferences) {
    struct Case {
        const char* what;
        int first, last, delta;
        std::vector<int> from; // slot now at 1..5 came from
        int priorityAfter;     // was channel 2
    };
    const Case cases[] = {
        {"one up", 2, 2, -1, {2, 1, 3, 4, 5}, 1},
        {"block down", 1, 2, 1, {3, 1, 2, 4, 5}, 3},
        {"block up", 3, 4, -1, {1, 3, 4, 2, 5}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Image before = Pattern();
        Image image = before;
        image[kPriorityChannelOffset] = 1;
        std::string error;
        ASSERT_TRUE(MoveChannelRows(image, 3, c.first, c.last, c.delta, 10, &error)) << error;
        for (int n = 1; n <= 5; ++n)
            EXPECT_EQ(Slot(image, n), Slot(before, c.from[n - 1])) << n;
        EXPECT_EQ(image[kPriorityChannelOffset], c.priorityAfter - 1);
    }
}

TEST(ChannelRows, RefusedCommandsChangeNothing) {
    const Image before = Pattern();
    Image image = before;
    std::string error;
    EXPECT_FALSE(MoveChannelRows(image, 3, 1, 2, -1, 10, &error)); // at the top
    EXPECT_FALSE(MoveChannelRows(image, 3, 9, 10, 1, 10, &error)); // at the bottom
    EXPECT_FALSE(InsertEmptyChannel(image, 3, 1, 4, &error));      // channel 4 would be lost
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(image, before);
}

TEST(ChannelRows, InsertMovesTheRestDown) {
    for (int model : {0, 3}) {
        SCOPED_TRACE(model);
        Image image = Pattern();
        ClearChannel(image, model, 5);
        const Image before = image;
        image[kPriorityChannelOffset] = 2; // channel 3
        ASSERT_TRUE(InsertEmptyChannel(image, model, 2, 5, nullptr));
        EXPECT_TRUE(IsChannelEmpty(image, model, 2));
        for (int n = 3; n <= 5; ++n) {
            for (int i = 0; i < kChannelRecordSize; ++i)
                EXPECT_EQ(image[ChannelRecordOffset(model, n) + i],
                          before[ChannelRecordOffset(model, n - 1) + i]);
        }
        if (IsLargeModel(model)) {
            EXPECT_EQ(image[kPriorityChannelOffset], 3);
        }
    }
}

} // namespace
} // namespace torvak
