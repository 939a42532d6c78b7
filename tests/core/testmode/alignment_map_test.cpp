/*
 * Tests conversion between a radio memory Image and a TestModeBlock for two model families, and
 * tests the grid row helpers. Models 0 to 2 keep their words and points in the 0x300 to 0x3F3
 * range, while models 3 and 4 use the top of the image from 0x1FC0. Words are 16-bit
 * little-endian. Only the large family stores squelch, and only for points 1 to 9. The small
 * family repeats its last shown point according to the column count, and only it has a serial
 * number.
 */
#include "testmode/alignment_map.h"

#include <climits>
#include <gtest/gtest.h>

#include "testmode/alignment_rows.h"

namespace torvak {
namespace {

// These are one model number from each family, used throughout. IsLargeModel decides which family
// a model belongs to.
constexpr int kSmall = 1;
constexpr int kLarge = 3;

// Byte i is (i*7+3) mod 256, so neighbouring bytes differ and a read from the wrong offset shows.
// For example, byte 0x300 (768) holds 5379 mod 256 = 3.
Image PatternImage() {
    Image image{};
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return image;
}

TEST(AlignmentMap, ImageToBlockReadsEachFamilysPlaces) {
    Image image = PatternImage();
    struct Case {
        int model;
        int freqOffset, bttOffset, lowOffset, highOffset;
    } cases[] = {{0, 0x3F0, 0x3F2, 0x300, 0x310},
                 {2, 0x3F0, 0x3F2, 0x300, 0x310},
                 {3, 0x1FD0, 0x1FD2, 0x1FE0, 0x1FF0},
                 {4, 0x1FD0, 0x1FD2, 0x1FE0, 0x1FF0}};
    for (const auto& c : cases) {
        TestModeBlock block = ImageToBlock(image, c.model);
        auto at = [&](int offset) { return image[static_cast<std::size_t>(offset)]; };
        // The low byte comes first: a word at offset o equals image[o] | image[o+1] << 8.
        EXPECT_EQ(block.freqAdj, at(c.freqOffset) | at(c.freqOffset + 1) << 8) << c.model;
        EXPECT_EQ(block.bttAdj, at(c.bttOffset) | at(c.bttOffset + 1) << 8) << c.model;
        for (int p = 0; p < kAlignPoints; ++p) {
            EXPECT_EQ(block.txPwrLow[static_cast<std::size_t>(p)], at(c.lowOffset + p));
            EXPECT_EQ(block.txPwrHi[static_cast<std::size_t>(p)], at(c.highOffset + p));
            // Only large-family points 1 to 9 come from 0x1FC0 onward. Every other squelch point
            // reads as 0.
            std::uint8_t sql = IsLargeModel(c.model) && p < 9 ? at(0x1FC0 + p) : 0;
            EXPECT_EQ(block.rxSql[static_cast<std::size_t>(p)], sql) << c.model << " P" << p + 1;
        }
    }
}

TEST(AlignmentMap, ErasedWordsGiveDefaults) {
    for (int model : {kSmall, kLarge}) {
        Image image{};
        image.fill(0xFF);
        TestModeBlock block = ImageToBlock(image, model);
        // A word whose two bytes are both 0xFF counts as erased and is replaced by these defaults
        // instead of 65535.
        EXPECT_EQ(block.freqAdj, 22656);
        EXPECT_EQ(block.bttAdj, 9900);
        // Only the whole word counts as erased.
        image[static_cast<std::size_t>(FreqAdjOffset(model))] = 0xFE;
        // With the low byte set to 0xFE and the high byte still 0xFF, the word is no longer erased
        // and reads as 0xFFFE.
        EXPECT_EQ(ImageToBlock(image, model).freqAdj, 0xFFFE);
    }
}

TEST(AlignmentMap, BlockToImageAndBack) {
    TestModeBlock block;
    block.bttAdj = 0x1234;
    block.freqAdj = 0xABCD;
    for (std::size_t p = 0; p < kAlignPoints; ++p) {
        block.txPwrHi[p] = static_cast<std::uint8_t>(100 + p);
        block.txPwrLow[p] = static_cast<std::uint8_t>(50 + p);
        block.rxSql[p] = static_cast<std::uint8_t>(1 + p);
    }
    for (int model : {kSmall, kLarge}) {
        Image image = PatternImage();
        const Image before = image;
        // A column count of 17 leaves all 16 small-family points as their own, as
        // SmallFamilyRepeatsLastShownPoint shows, so the round trip compares the values unchanged.
        BlockToImage(block, model, 17, image);
        TestModeBlock back = ImageToBlock(image, model);
        TestModeBlock expected = block;
        // The small family stores no squelch, so its loop starts at 0 and clears every point. The
        // large family clears only points 10 to 16.
        for (std::size_t p = IsLargeModel(model) ? 9 : 0; p < kAlignPoints; ++p)
            expected.rxSql[p] = 0; // points the family does not store
        EXPECT_EQ(back, expected) << model;
        // Little-endian words, nothing written outside the block's places.
        EXPECT_EQ(image[static_cast<std::size_t>(BttAdjOffset(model))], 0x34);
        EXPECT_EQ(image[static_cast<std::size_t>(BttAdjOffset(model)) + 1], 0x12);
        int changed = 0;
        for (std::size_t i = 0; i < image.size(); ++i)
            changed += image[i] != before[i];
        // The two words take 4 bytes, the two point arrays 32, and large-family squelch 9 more.
        // The check uses less-or-equal because a written byte can happen to equal the pattern byte
        // already there.
        EXPECT_LE(changed, IsLargeModel(model) ? 4 + 32 + 9 : 4 + 32) << model;
    }
}

TEST(AlignmentMap, SmallFamilyRepeatsLastShownPoint) {
    TestModeBlock block;
    for (std::size_t p = 0; p < kAlignPoints; ++p) {
        block.txPwrHi[p] = static_cast<std::uint8_t>(100 + p);
        block.txPwrLow[p] = static_cast<std::uint8_t>(50 + p);
    }
    struct Case {
        int colnum;
        int lastOwnPoint; // points after it repeat it
    } cases[] = {{9, 8},  {2, 1},  {16, 15}, {17, 16},      {30, 16},
                 {1, 16}, {0, 16}, {-4, 16}, {INT_MIN, 16}, {INT_MAX, 16}};
    for (const auto& c : cases) {
        Image image{};
        BlockToImage(block, kSmall, c.colnum, image);
        for (int p = 1; p <= kAlignPoints; ++p) {
            int source = p <= c.lastOwnPoint ? p : c.lastOwnPoint;
            EXPECT_EQ(image[0x310 + static_cast<std::size_t>(p - 1)], 100 + source - 1)
                << "colnum " << c.colnum << " P" << p;
            EXPECT_EQ(image[0x300 + static_cast<std::size_t>(p - 1)], 50 + source - 1)
                << "colnum " << c.colnum << " P" << p;
        }
    }
    // The 8 KB family stores all 16 points as they are.
    Image image{};
    BlockToImage(block, kLarge, 9, image);
    // 0x1FFF is the last high-power byte (0x1FF0 + 15) and holds 100 + 15. The large family
    // ignores the column count of 9.
    EXPECT_EQ(image[0x1FFF], 115);
}

TEST(AlignmentMap, SerialNumberOnlyForSmallFamily) {
    Image image{};
    const std::uint8_t serial[] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    std::copy(std::begin(serial), std::end(serial), image.begin() + 0x3E0);
    // The 8 bytes at 0x3E0 become 16 uppercase hex digits, high nibble first. A large-family model
    // gives an empty string.
    EXPECT_EQ(SerialNumberText(image, 0), "0123456789ABCDEF");
    EXPECT_EQ(SerialNumberText(image, 4), "");
}

// Row types 1 and 2 are btt_adj and freq_adj, and 5, 6 and 7 are high power, low power and
// squelch. Types 0, 3, 4 and 8 have no text or range and are inactive. On small models freq_adj
// may move 400 either way from 22656, and squelch is limited to 0..0.
TEST(AlignmentRows, TextsRangesAndStores) {
    TestModeBlock block;
    block.bttAdj = 9900;
    block.freqAdj = 22656;
    block.txPwrHi[2] = 130;
    block.txPwrLow[2] = 40;
    block.rxSql[2] = 9;
    struct Case {
        int type;
        int model;
        std::optional<std::string> text; // of point 3
        std::optional<EditRange> range;
    } cases[] = {
        {1, kSmall, "9900", EditRange{8900, 10900, 5}},
        {1, kLarge, "9900", EditRange{8900, 10900, 5}},
        {2, kSmall, "22656", EditRange{22256, 23056, 5}},
        {2, kLarge, "22656", EditRange{11000, 25000, 5}},
        {3, kSmall, std::nullopt, std::nullopt},
        {4, kLarge, std::nullopt, std::nullopt},
        {5, kSmall, "130", EditRange{0, 255, 3}},
        {5, kLarge, "130", EditRange{20, 250, 3}},
        {6, kSmall, "40", EditRange{0, 255, 3}},
        {6, kLarge, "40", EditRange{20, 250, 3}},
        {7, kSmall, "9", EditRange{0, 0, 3}},
        {7, kLarge, "9", EditRange{0, 255, 3}},
        {0, kSmall, std::nullopt, std::nullopt},
        {8, kSmall, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RowCellText(block, c.type, 3), c.text) << "type " << c.type;
        EXPECT_EQ(RowEditRange(c.type, c.model), c.range)
            << "type " << c.type << " model " << c.model;
        EXPECT_EQ(IsActiveRowType(c.type), c.range.has_value()) << "type " << c.type;
    }
    // Columns beyond the 16 points: the words still show in every column of a wider grid,
    // per-point rows show and take nothing there; the label column never holds a value.
    struct Column {
        int type;
        int point;
        std::optional<std::string> text;
        bool stores;
    } columns[] = {
        {1, 17, "9900", true},        {2, 20, "22656", true},      {5, 17, std::nullopt, false},
        {7, 17, std::nullopt, false}, {5, 0, std::nullopt, false}, {1, 0, std::nullopt, false},
    };
    for (const auto& c : columns) {
        EXPECT_EQ(RowCellText(block, c.type, c.point), c.text) << c.type << " P" << c.point;
        TestModeBlock copy = block;
        EXPECT_EQ(StoreRowValue(copy, c.type, c.point, 9000), c.stores)
            << c.type << " P" << c.point;
        // A refused store must leave the copy untouched, and an accepted one must change it, since
        // 9000 differs from every stored value.
        EXPECT_EQ(copy == block, !c.stores) << c.type << " P" << c.point;
    }

    TestModeBlock stored = block;
    EXPECT_TRUE(StoreRowValue(stored, 1, 4, 10001));
    EXPECT_TRUE(StoreRowValue(stored, 2, 1, 70000));
    EXPECT_TRUE(StoreRowValue(stored, 5, 16, 300));
    EXPECT_TRUE(StoreRowValue(stored, 6, 1, 21));
    EXPECT_TRUE(StoreRowValue(stored, 7, 9, 255));
    EXPECT_FALSE(StoreRowValue(stored, 3, 1, 5));
    EXPECT_EQ(stored.bttAdj, 10001);
    // Stores are not range-checked here and keep only the low bits: 70000 becomes 4464, and 300
    // stored as a point becomes 44.
    EXPECT_EQ(stored.freqAdj, 70000 & 0xFFFF);
    EXPECT_EQ(stored.txPwrHi[15], 300 & 0xFF);
    EXPECT_EQ(stored.txPwrLow[0], 21);
    EXPECT_EQ(stored.rxSql[8], 255);
}

} // namespace
} // namespace torvak
