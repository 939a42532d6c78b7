/*
 * Tests the CTCSS and DCS tone tables, the tone list built from a language file, and
 * ApplyModelProfile. The profile writes a model family's default limits, settings and channels
 * into an image, choosing the parts by a bit mask. Tone tables are chosen by size, and a size the
 * code does not know gives an empty table. The profile tests run on all-0xFF and all-zero images,
 * so comparing the two shows which bits a default sets and which it keeps from the image. Each
 * language document is built from a CONFIG fragment, with "Off" as the none-text.
 */
#include <gtest/gtest.h>

#include "radio/channel_records.h"
#include "radio/field_codecs.h"
#include "radio/model_profile.h"
#include "radio/tone_tables.h"
#include "radio_fixture.h"

namespace torvak {
namespace {

using test::FilledImage;
using test::LoadLanguage;

// Wraps a CONFIG fragment in a minimal language document whose s_none text "Off" becomes the tone
// list's first item.
std::string Language(const std::string& config) {
    return "<?xml version=\"1.0\"?><root><CONFIG>" + config +
           "</CONFIG><DLGS><s_none>Off</s_none></DLGS></root>";
}

// CTCSS tables exist for 50 and 38 entries and DCS tables for 83, 104 and 105, and any other size
// comes back empty.
TEST(ToneTables, HaveTheirSizesAndOrder) {
    EXPECT_EQ(CtcssTable(50).size(), 50u);
    EXPECT_EQ(CtcssTable(38).size(), 38u);
    EXPECT_TRUE(CtcssTable(42).empty());
    EXPECT_EQ(DcsTable(104).size(), 104u);
    EXPECT_EQ(DcsTable(83).size(), 83u);
    EXPECT_EQ(DcsTable(105).size(), 105u);
    EXPECT_TRUE(DcsTable(0).empty());
    EXPECT_EQ(CtcssTable(38)[1], "71.9"); // 69.3 is not in the short table
    EXPECT_EQ(CtcssTable(38).back(), "250.3");
    EXPECT_EQ(DcsTable(83)[5], "043");   // 036 is not in the short table
    EXPECT_EQ(DcsTable(105)[93], "645"); // between 632 and 654
    EXPECT_EQ(DcsTable(105)[94], "654");
    // Every table item is what FormatTone writes for the value ParseTone makes of it.
    ModelLimits limits;
    // The ceiling is raised from the default 2503 so that no entry of the 50-entry table is
    // clamped before it is formatted back.
    limits.ctcssHighest = 2541;
    for (const auto& tone : CtcssTable(50))
        EXPECT_EQ(FormatTone(ParseTone(tone, ByteOrder::HighFirst, limits), ByteOrder::HighFirst),
                  tone);
    // Every DCS code round-trips with both suffixes in low-first order.
    for (const auto& code : DcsTable(105)) {
        for (const char* suffix : {"N", "I"}) {
            const std::string text = "D" + code + suffix;
            EXPECT_EQ(FormatTone(ParseTone(text, ByteOrder::LowFirst, limits), ByteOrder::LowFirst),
                      text);
        }
    }
}

// Joins items with single spaces, with none before the first.
std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items)
        text += (text.empty() ? "" : " ") + item;
    return text;
}

TEST(ToneTables, ShortTablesKeepTheOrderOfTheLongOnes) {
    EXPECT_EQ(Joined(CtcssTable(38)),
              "67.0 71.9 74.4 77.0 79.7 82.5 85.4 88.5 91.5 94.8 97.4 100.0 103.5 107.2 110.9 "
              "114.8 118.8 123.0 127.3 131.8 136.5 141.3 146.2 151.4 156.7 162.2 167.9 173.8 "
              "179.9 186.2 192.8 203.5 210.7 218.1 225.7 233.6 241.8 250.3");
    EXPECT_EQ(Joined(DcsTable(83)),
              "023 025 026 031 032 043 047 051 054 065 071 072 073 074 114 115 116 125 131 132 "
              "134 143 152 155 156 162 165 172 174 205 223 226 243 244 245 251 261 263 265 271 "
              "306 311 315 331 343 346 351 364 365 371 411 412 413 423 431 432 445 464 465 466 "
              "503 506 516 532 546 565 606 612 624 627 631 632 654 662 664 703 712 723 731 732 "
              "734 743 754");
    // The long tables ascend without repeats, and every DCS code is three octal digits.
    for (int size : {50, 38}) {
        // Entries are compared as numbers through std::stod, since as strings "100.0" would sort
        // before "67.0".
        const auto& table = CtcssTable(size);
        for (std::size_t i = 1; i < table.size(); ++i)
            EXPECT_LT(std::stod(table[i - 1]), std::stod(table[i])) << size << " " << table[i];
    }
    for (int size : {83, 104, 105}) {
        const auto& table = DcsTable(size);
        for (std::size_t i = 0; i < table.size(); ++i) {
            EXPECT_EQ(table[i].find_first_not_of("01234567"), std::string::npos) << table[i];
            EXPECT_EQ(table[i].size(), 3u);
            if (i > 0) {
                // DCS codes are all three digits, so comparing them as strings gives numeric
                // order.
                EXPECT_LT(table[i - 1], table[i]) << size;
            }
        }
    }
}

// ToneListTexts gives "Off", then the CTCSS table, then every DCS code with N and then every code
// with I. For 50 and 105 entries that is 1 + 50 + 2 * 105 = 261 items. An unknown size (40, 99) or
// a missing key contributes nothing, so the list can be just "Off".
TEST(ToneTables, ListFollowsTheLanguageFile) {
    struct Case {
        const char* config;
        std::size_t items;
        const char* second;
        const char* last;
    };
    const Case cases[] = {
        {"<ctc>50</ctc><dcs>105</dcs>", 261, "67.0", "D754I"},
        {"<ctc>38</ctc><dcs>83</dcs>", 1 + 38 + 166, "67.0", "D754I"},
        {"<ctc>38</ctc>", 39, "67.0", "250.3"},
        {"<dcs>104</dcs>", 209, "D023N", "D754I"},
        {"<ctc>40</ctc><dcs>99</dcs>", 1, nullptr, "Off"},
        {"", 1, nullptr, "Off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        XmlDocument doc;
        LoadLanguage(doc, Language(c.config));
        const auto items = ToneListTexts(doc);
        ASSERT_EQ(items.size(), c.items);
        EXPECT_EQ(items.front(), "Off");
        if (c.second) {
            EXPECT_EQ(items[1], c.second);
        }
        EXPECT_EQ(items.back(), c.last);
    }
    XmlDocument doc;
    LoadLanguage(doc, Language("<ctc>50</ctc><dcs>105</dcs>"));
    const auto items = ToneListTexts(doc);
    // Item 51 is the first DCS code with N, and 105 items later comes the first with I.
    EXPECT_EQ(items[51], "D023N");
    EXPECT_EQ(items[51 + 105], "D023I");
}

// One expected byte at an image offset.
struct ByteExpectation {
    int offset;
    std::uint8_t value;
};

// All three profile parts run on an all-0xFF image. Models 0 and 7 expect the same bytes. Models 1
// and 2 differ only at 0x3C8 and 0x3D0. Models 3 and 4 write around 0x1880 and leave 0x3C0 and
// 0x3D0 at 0xFF.
TEST(ModelProfile, DefaultsOnAFreshImageForEveryModel) {
    struct Case {
        int model;
        std::vector<ByteExpectation> bytes;
    };
    const std::vector<ByteExpectation> basic = {
        {0x3C0, 0xAF}, {0x3C1, 0x02}, {0x3C2, 0xFF}, {0x3C3, 0x02}, {0x3C4, 0x00}, {0x3C5, 0x17},
        {0x3C6, 0x42}, {0x3C7, 0x01}, {0x3C8, 0xF5}, {0x3C9, 0x04}, {0x3CA, 0x07}, {0x3CB, 0x07},
        {0x3CC, 0x00}, {0x3CD, 0x06}, {0x3CF, 0xFF}, {0x3D0, 0xFF}, {0x3D1, 0xFF}, {0x3D2, 0x00},
        {0x3D3, 0x00}, {0x3D4, 0xFF}, {0x3D5, 0xFF}, {0x3D6, 0xFF}, {0x3D7, 0x00}};
    auto small = [](std::uint8_t modelByte, std::uint8_t byte3C8) {
        return std::vector<ByteExpectation>{
            {0x3C0, 0x8D}, {0x3C1, 0x05}, {0x3C3, 0x02},    {0x3C4, 0x01}, {0x3C5, 0x17},
            {0x3C6, 0x92}, {0x3C7, 0x05}, {0x3C8, byte3C8}, {0x3C9, 0x04}, {0x3CA, 0x07},
            {0x3CB, 0x07}, {0x3CC, 0x00}, {0x3CD, 0xFF},    {0x3CF, 0xFE}, {0x3D0, modelByte},
            {0x3D1, 0x35}, {0x3D2, 0x03}, {0x3D3, 0xFF},    {0x3D4, 0x90}, {0x3D5, 0x01},
            {0x3D6, 0xE0}, {0x3D7, 0x01}};
    };
    auto large = [](std::uint8_t byte188A) {
        return std::vector<ByteExpectation>{
            {0x1880, 0xC3}, {0x1881, 0xD9}, {0x1882, 0x2F}, {0x1883, 0x05},     {0x1884, 0x36},
            {0x1885, 0xF0}, {0x1886, 0xF0}, {0x1887, 0x04}, {0x188A, byte188A}, {0x188B, 0x04},
            {0x188C, 0xFF}, {0x188D, 0x50}, {0x1901, 0x1F}, {0x3C0, 0xFF},      {0x3D0, 0xFF}};
    };
    const Case cases[] = {
        {0, basic},       {7, basic},       {1, small(0x31, 0x75)}, {2, small(0x32, 0xF5)},
        {3, large(0x85)}, {4, large(0x87)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model);
        XmlDocument doc;
        LoadLanguage(doc, Language("<ctc>50</ctc>"));
        Image image = FilledImage(0xFF);
        ModelLimits limits;
        // A changed bandLower shows that the limits part rewrites every limit. The ctc key here
        // has no attributes, so the CTCSS limits return to their defaults too.
        limits.bandLower = 1; // part 1 puts every limit back
        ApplyModelProfile(kProfileLimits | kProfileSettings | kProfileChannels, c.model, image,
                          limits, doc);
        EXPECT_EQ(limits, ModelLimits());
        for (const auto& b : c.bytes)
            EXPECT_EQ(image[static_cast<std::size_t>(b.offset)], b.value)
                << "offset 0x" << std::hex << b.offset;
    }
}

// On a zeroed image the kept bits are zero, so every default byte holds just its "set" bits.
TEST(ModelProfile, DefaultsOnAZeroedImageKeepNothingElse) {
    // Only the settings part runs. Comparing with the 0xFF case shows the masks: model 1's 0x3C8
    // is 0x75 there and 0x05 here, so bits 0x70 are kept, 0x05 is set and the rest are cleared.
    struct Case {
        int model;
        std::vector<ByteExpectation> bytes;
    };
    const std::vector<ByteExpectation> basic = {
        {0x3C0, 0xAF}, {0x3C1, 0x02}, {0x3C3, 0x02}, {0x3C4, 0x00}, {0x3C5, 0x17},
        {0x3C6, 0x42}, {0x3C7, 0x01}, {0x3C8, 0x05}, {0x3C9, 0x04}, {0x3CA, 0x07},
        {0x3CB, 0x07}, {0x3CC, 0x00}, {0x3CD, 0x06}, {0x3C2, 0x00}, {0x3CF, 0x00}};
    auto small = [](std::uint8_t byte3C8) {
        return std::vector<ByteExpectation>{
            {0x3C0, 0x8D}, {0x3C1, 0x05}, {0x3C3, 0x02},    {0x3C4, 0x01}, {0x3C5, 0x17},
            {0x3C6, 0x92}, {0x3C7, 0x05}, {0x3C8, byte3C8}, {0x3C9, 0x04}, {0x3CA, 0x07},
            {0x3CB, 0x07}, {0x3CC, 0x00}, {0x3CD, 0x00},    {0x3CF, 0x00}};
    };
    auto large = [](std::uint8_t byte188A) {
        return std::vector<ByteExpectation>{{0x1880, 0x80}, {0x1881, 0x11}, {0x1882, 0x2F},
                                            {0x1883, 0x05}, {0x1884, 0x06}, {0x1885, 0x00},
                                            {0x1886, 0x00}, {0x1887, 0x04}, {0x188A, byte188A},
                                            {0x188B, 0x04}, {0x188D, 0x50}, {0x1901, 0x10}};
    };
    const Case cases[] = {
        {0, basic}, {1, small(0x05)}, {2, small(0x85)}, {3, large(0x01)}, {4, large(0x03)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model);
        XmlDocument doc;
        LoadLanguage(doc, Language(""));
        Image image = FilledImage(0x00);
        ModelLimits limits;
        ApplyModelProfile(kProfileSettings, c.model, image, limits, doc);
        for (const auto& b : c.bytes)
            EXPECT_EQ(image[static_cast<std::size_t>(b.offset)], b.value)
                << "offset 0x" << std::hex << b.offset;
    }
}

// Models 0 and 9 clear 16 channel records and models 1 and 2 clear 32. The records start at n *
// 16, with flags 0x1F at +12 and 0 at +13, and the record after the last one is not touched.
TEST(ModelProfile, EmptiesTheChannelsOfEachFamily) {
    struct Case {
        int model;
        int cleared;
    };
    for (const Case c : {Case{0, 16}, Case{1, 32}, Case{2, 32}, Case{9, 16}}) {
        SCOPED_TRACE(c.model);
        XmlDocument doc;
        LoadLanguage(doc, Language(""));
        Image image = FilledImage(0x00);
        ModelLimits limits;
        ApplyModelProfile(kProfileChannels, c.model, image, limits, doc);
        for (int n = 1; n <= c.cleared; ++n) {
            ASSERT_TRUE(IsChannelEmpty(image, c.model, n));
            EXPECT_EQ(image[static_cast<std::size_t>(n * 16 + 12)], 0x1F);
            EXPECT_EQ(image[static_cast<std::size_t>(n * 16 + 13)], 0x00);
        }
        EXPECT_EQ(image[static_cast<std::size_t>((c.cleared + 1) * 16)], 0x00);
        EXPECT_EQ(image[0], 0x00); // the 16 bytes at offset 0 are not a channel
    }
    // Models 3 and 4 clear 256 records from offset 0 and blank each six-byte name at 0x1000 + 8
    // per channel. They also zero 0x1820..0x183F and fill 0x1840..0x185F and 0x1908..0x191F with
    // 0xFF, while 0x1904 stays zero.
    for (int model : {3, 4}) {
        XmlDocument doc;
        LoadLanguage(doc, Language(""));
        Image image = FilledImage(0x00);
        ModelLimits limits;
        ApplyModelProfile(kProfileChannels, model, image, limits, doc);
        for (int n = 1; n <= 256; ++n) {
            const auto record = static_cast<std::size_t>((n - 1) * 16);
            ASSERT_EQ(image[record], 0xFF);
            EXPECT_EQ(image[record + 12], 0x10);
            EXPECT_EQ(image[record + 13], 0x00);
            EXPECT_EQ(image[record + 14], 0x00);
            EXPECT_EQ(FormatTextField(image, 0x1000 + (n - 1) * 8, 6), "");
        }
        for (int i = 0; i < 32; ++i) {
            EXPECT_EQ(image[static_cast<std::size_t>(0x1820 + i)], 0x00);
            EXPECT_EQ(image[static_cast<std::size_t>(0x1840 + i)], 0xFF);
        }
        for (int i = 0x1908; i < 0x1920; ++i)
            EXPECT_EQ(image[static_cast<std::size_t>(i)], 0xFF);
        EXPECT_EQ(image[0x1904], 0x00);
    }
}

// The ctc lower and upper attributes set the CTCSS limits in tenths of a hertz. A missing or empty
// attribute keeps the defaults 670 and 2503, and attributes on dcs are ignored.
TEST(ModelProfile, CtcssLimitsComeFromTheLanguageFile) {
    struct Case {
        const char* config;
        int lowest, highest;
    };
    const Case cases[] = {
        {"<ctc lower=\"885\" upper=\"1318\">50</ctc>", 885, 1318},
        {"<ctc upper=\"2541\">50</ctc>", 670, 2541},
        {"<ctc lower=\"\">50</ctc>", 670, 2503},
        {"<dcs lower=\"885\">104</dcs>", 670, 2503}, // no ctc key: defaults
    };
    for (const Case& c : cases) {
        XmlDocument doc;
        LoadLanguage(doc, Language(c.config));
        Image image = FilledImage(0xFF);
        ModelLimits limits;
        ApplyModelProfile(kProfileLimits, 1, image, limits, doc);
        EXPECT_EQ(limits.ctcssLowest, c.lowest) << c.config;
        EXPECT_EQ(limits.ctcssHighest, c.highest) << c.config;
    }
}

// kProfileFirstChannel puts one frequency into channel 1's RX and TX. In these cases it is the
// lower limit plus 20 MHz, or the upper limit when that is exceeded, snapped to the grid.
// 146.00800 is the upper limit that becomes 146.00750. A result the field cannot hold leaves the
// channel empty.
TEST(ModelProfile, BandChangeSetsTheFirstChannel) {
    struct Case {
        int model;
        std::int32_t lower, upper;
        const char* expected; // channel 1 RX and TX, empty: untouched
    };
    const Case cases[] = {
        {0, 40000000, 47000000, "420.00000"}, {1, 13600000, 17400000, "156.00000"},
        {2, 44600000, 44620000, "446.20000"}, // the upper limit is nearer
        {1, 14600000, 14600800, "146.00750"}, // rounded onto the grid
        {0, 99500000, 120000000, ""},         // beyond the field: left alone
        {3, 40000000, 47000000, ""},          // the 8 KB family has no such default
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << " " << c.lower);
        XmlDocument doc;
        LoadLanguage(doc, Language(""));
        Image image = FilledImage(0x00);
        ModelLimits limits;
        limits.bandLower = c.lower;
        limits.bandUpper = c.upper;
        ApplyModelProfile(kProfileChannels | kProfileFirstChannel, c.model, image, limits, doc);
        const ByteOrder order = ByteOrderOf(c.model);
        // Channel 1 starts at offset 0 for models 3 and up and at 0x10 otherwise, with TX four
        // bytes after RX.
        const int rx = c.model >= 3 ? 0 : 0x10;
        EXPECT_EQ(FormatFrequency(ReadFrequencyField(image, rx), order), c.expected);
        EXPECT_EQ(FormatFrequency(ReadFrequencyField(image, rx + 4), order), c.expected);
        // Only channel 1 is filled; channels 2 to 16 of the smaller families stay empty.
        for (int n = 2; n <= 16 && c.model < 3; ++n)
            EXPECT_TRUE(IsChannelEmpty(image, c.model, n));
    }
}

} // namespace
} // namespace torvak
