// The channel table without a window: cell texts and the store rules of each column kind,
// byte-exact on both layouts.

#include <gtest/gtest.h>

#include "radio/channel_records.h"
#include "radio/channel_table.h"
#include "radio_fixture.h"

namespace torvak {
namespace {

using test::FilledImage;
using test::LoadLanguage;
using test::PatternImage;

/// A language file with every column kind; `none` is the text of the "none" tone item.
std::string Language(const std::string& none = "Off") {
    // The CONFIG counts give the tone columns 38 CTCSS items and 83 DCS codes, which the first
    // test expects as 1 + 38 + 2 * 83 list items. chnum_72 sets the 256-channel count that
    // EmptyImage selects, and chnum_0 the 16-channel one. Each item's data attribute picks the
    // field its column edits. Data 99 matches no field, and that item also carries the negative
    // width.
    return "<?xml version=\"1.0\"?><root><CONFIG><ctc>38</ctc><dcs>83</dcs></CONFIG>"
           "<DLGS><s_none>" +
           none +
           "</s_none><on_0>Off</on_0><on_1>On</on_1><txpower_0>Low</txpower_0>"
           "<txpower_1>High</txpower_1><wide_0>Narrow</wide_0><wide_1>Wide</wide_1>"
           "<bcl_0>No</bcl_0><bcl_1>Carrier</bcl_1><bcl_2>Tone</bcl_2><bcl_3>Legacy</bcl_3>"
           "<scanadd_0>No</scanadd_0><scanadd_1>Yes</scanadd_1></DLGS>"
           "<CHINFO><colnum>16</colnum><chnum>16</chnum><chnum_0>16</chnum_0>"
           "<chnum_72>256</chnum_72>"
           "<item width=\"60\" data=\"0\">No.</item><item width=\"90\" data=\"1\">RX</item>"
           "<item width=\"90\" data=\"2\">TX</item><item data=\"3\">Decode</item>"
           "<item data=\"4\">Encode</item><item data=\"5\">Power</item>"
           "<item data=\"6\">Scan</item><item data=\"7\">W/N</item><item data=\"8\">BCL</item>"
           "<item data=\"9\">PTT ID</item><item data=\"10\">Name</item>"
           "<item data=\"11\">Scr No</item><item data=\"12\">Revert</item>"
           "<item data=\"13\">Compander</item><item data=\"14\">Scrambler</item>"
           "<item width=\"-5\" data=\"99\">Unknown</item></CHINFO></root>";
}

// Columns of Language() by field.
enum Col { kRx = 1, kTx, kDecode, kEncode, kPower, kScan, kWide, kBcl, kPtt, kName, kScrNo };
// Col stops at kScrNo = 11. Column 12 is Revert, 13 Compander, 14 Scrambler and 15 the unknown
// data id 99; column 0 is the "No." column.
constexpr int kCompander = 13;
constexpr int kUnknown = 15;

// Limits are in 10 Hz steps. Band(400, 470) gives 40,000,000 to 47,000,000, which the clamping
// cases show as 400.00000 and 470.00000.
ModelLimits Band(int lowerMHz, int upperMHz) {
    ModelLimits limits;
    limits.bandLower = lowerMHz * 100000;
    limits.bandUpper = upperMHz * 100000;
    return limits;
}

/// An image whose channels are all empty: 0xFF everywhere, 8 KB in-use bitmap clear.
Image EmptyImage() {
    // Starting from 0xFF means any byte a new channel does not write reads back as 0xFF. The
    // byte-exact test checks this on record bytes 8 to 11.
    Image image = FilledImage(0xFF);
    for (int i = 0; i < kChannelBitmapBytes; ++i)
        image[kChannelInUseOffset + i] = 0;
    image[kRangeCodeOffset] = 0x48; // code 72: 256 channels
    return image;
}

// Bundles a parsed language document with a table loaded from it. The language must be filled
// before Load, so the constructor keeps that order.
struct Table {
    explicit Table(int model, const std::string& none = "Off") {
        LoadLanguage(language, Language(none));
        table.Load(language, model);
    }
    // Starts at column 1, skipping the "No." column, so the 16 columns of Language() give 15
    // texts.
    std::vector<std::string> Row(const Image& image, int number) const {
        std::vector<std::string> texts;
        for (int c = 1; c < table.ColumnCount(); ++c)
            texts.push_back(table.CellText(image, number, c));
        return texts;
    }
    XmlDocument language;
    CChannelTable table;
};

TEST(ChannelTable, ColumnsComeFromTheLanguageItems) {
    Table t(3);
    ASSERT_EQ(t.table.ColumnCount(), 16);
    EXPECT_EQ(t.table.Columns()[1].heading, "RX");
    EXPECT_EQ(t.table.Columns()[1].width, 90);
    EXPECT_EQ(t.table.Columns()[3].width, -1);  // no width attribute
    EXPECT_EQ(t.table.Columns()[15].width, -1); // negative width: none
    EXPECT_EQ(t.table.EditorOf(0), CellEditor::None);
    EXPECT_EQ(t.table.EditorOf(kUnknown), CellEditor::None);
    EXPECT_EQ(t.table.EditorOf(kName), CellEditor::Name);
    // BCL offers 3 items although the language has bcl_0 to bcl_3; bcl_3 is only ever shown, as
    // ChoiceFieldsBothLayouts checks.
    EXPECT_EQ(t.table.CellItems(kScrNo).size(), 8u);
    EXPECT_EQ(t.table.CellItems(kBcl).size(), 3u);
    EXPECT_EQ(t.table.CellItems(kDecode).size(), 1u + 38 + 2 * 83);
    EXPECT_EQ(t.table.ChannelCount(EmptyImage()), 256);
    // The 1 KB family has no name, PTT ID, scrambler or reverse field.
    Table small(0);
    // 12 and 14 are the Revert and Scrambler columns, which Col does not name.
    for (int c : {int(kPtt), int(kName), int(kScrNo), 12, 14})
        EXPECT_FALSE(small.table.HasField(c)) << c;
    EXPECT_TRUE(small.table.HasField(kCompander));
    EXPECT_EQ(small.table.ChannelCount(EmptyImage()), 16);
}

TEST(ChannelTable, NewChannelFromAnRxFrequencyIsByteExact) {
    struct Case {
        int model;
        int record;
        std::vector<std::uint8_t> frequencies;
    };
    // Both cases write channel 3. 145.5 MHz is 14,550,000 in 10 Hz steps, stored as the digit
    // pairs 14 55 00 00. The 1 KB layout reverses their order. RX and TX both receive it, since a
    // new channel copies RX into TX.
    const Case cases[] = {
        {0, 0x30, {0x00, 0x00, 0x55, 0x14, 0x00, 0x00, 0x55, 0x14}}, // low byte first
        {3, 0x20, {0x14, 0x55, 0x00, 0x00, 0x14, 0x55, 0x00, 0x00}}, // high byte first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        Table t(c.model);
        Image image = EmptyImage();
        std::string error;
        ASSERT_TRUE(t.table.SetCell(image, Band(136, 174), 3, kRx, "145.5", &error)) << error;
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(image[c.record + i], c.frequencies[i]) << i;
        for (int i = 8; i < 12; ++i)
            EXPECT_EQ(image[c.record + i], 0xFF) << i;
        if (c.model == 0) {
            // 0x3C is byte 12 of the 1 KB record at 0x30, the byte whose BCL, W/N and scan bits
            // ChoiceFieldsBothLayouts tests.
            EXPECT_EQ(image[0x3C], 0xDF);
            EXPECT_EQ(t.Row(image, 3), (std::vector<std::string>{"145.50000", "145.50000", "Off",
                                                                 "Off", "High", "Yes", "Wide", "No",
                                                                 "", "", "", "", "Off", "", ""}));
        } else {
            // 0x2C and 0x2D are bytes 12 and 13 of the 8 KB record at 0x20.
            EXPECT_EQ(image[0x2C], 0x10);
            EXPECT_EQ(image[0x2D], 0x00);
            // Channel n is bit n - 1 of the in-use bitmap, so channel 3 sets 0x04; the scan-add
            // bitmap uses the same bit.
            EXPECT_EQ(image[kChannelInUseOffset], 0x04);
            EXPECT_EQ(image[kScanAddOffset] & 0x04, 0x04);
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(image[0x1010 + i], 0xFF);
            EXPECT_EQ(t.Row(image, 3), (std::vector<std::string>{
                                           "145.50000", "145.50000", "Off", "Off", "High", "Yes",
                                           "Wide", "No", "Off", "", "1", "Off", "Off", "Off", ""}));
            // The list holds the "none" item plus one item per channel in use. An item's data is
            // the channel number minus one, so channel 3 carries 2.
            const auto items = t.table.PriorityItems(image);
            ASSERT_EQ(items.size(), 2u);
            EXPECT_EQ(items[1].text, "3");
            EXPECT_EQ(items[1].data, 2);
        }
    }
}

TEST(ChannelTable, EmptyingRxClearsTheChannelAndItsReferences) {
    struct Case {
        int model;
        std::uint8_t dualWatchAfter;
    };
    // The 8 KB model 3 keeps the dual-watch byte at 4 after the clear, while model 4 resets it to
    // 0xFF like the priority byte.
    for (const Case& c : {Case{3, 0x04}, Case{4, 0xFF}}) {
        SCOPED_TRACE(c.model);
        Table t(c.model);
        Image image = EmptyImage();
        ASSERT_TRUE(t.table.SetCell(image, Band(400, 470), 5, kRx, "446.00625", nullptr));
        ASSERT_TRUE(t.table.SetCell(image, Band(400, 470), 5, kName, "ab1", nullptr));
        // Byte value 4 refers to channel 5, by the same number-minus-one rule the priority items
        // use.
        image[kPriorityChannelOffset] = 4;
        image[kDualWatchChannelOffset] = 4;
        // Channel 5 is the only channel in use, so it is item 1 after "none".
        EXPECT_EQ(t.table.PriorityIndex(t.table.PriorityItems(image), image), 1);
        Image cleared = image;
        ASSERT_TRUE(t.table.SetCell(cleared, Band(400, 470), 5, kRx, "", nullptr));
        EXPECT_TRUE(IsChannelEmpty(cleared, c.model, 5));
        EXPECT_EQ(cleared[kPriorityChannelOffset], 0xFF);
        EXPECT_EQ(cleared[kDualWatchChannelOffset], c.dualWatchAfter);
        // Building the expectation from ClearChannel plus the two reference bytes proves the clear
        // touches nothing else in the image.
        Image expected = image;
        ClearChannel(expected, c.model, 5);
        expected[kPriorityChannelOffset] = 0xFF;
        expected[kDualWatchChannelOffset] = c.dualWatchAfter;
        EXPECT_EQ(cleared, expected);
        EXPECT_EQ(t.table.PriorityIndex(t.table.PriorityItems(cleared), cleared), 0);
    }
}

TEST(ChannelTable, FieldRules) {
    // Each case starts from channel 2 in use at 446.00625 with no tones.
    struct Case {
        const char* what;
        int model;
        std::vector<std::pair<int, std::string>> edits;
        std::vector<std::pair<int, std::string>> shows;
    };
    // 446.0064 lies 0.00015 MHz above the grid step 446.00625, so it is stored as that step.
    // Clamping replaces an out-of-band value with the nearer band limit instead of refusing it.
    const Case cases[] = {
        {"above the band: upper limit", 3, {{kRx, "999"}}, {{kRx, "470.00000"}}},
        {"below the band: lower limit", 0, {{kTx, "1"}}, {{kTx, "400.00000"}}},
        {"grid rounding", 3, {{kRx, "446.0064"}}, {{kRx, "446.00625"}}},
        {"decode on a channel without tones sets both",
         3,
         {{kDecode, "88.5"}},
         {{kDecode, "88.5"}, {kEncode, "88.5"}}},
        {"decode with an encode tone sets decode only",
         0,
         {{kEncode, "D023N"}, {kDecode, "67.0"}},
         {{kDecode, "67.0"}, {kEncode, "D023N"}}},
        {"clearing TX clears the encode tone, not the decode tone",
         3,
         {{kDecode, "100.0"}, {kTx, ""}},
         {{kTx, ""}, {kDecode, "100.0"}, {kEncode, "Off"}}},
        {"typed tones need no exact case", 4, {{kDecode, "d754i"}}, {{kEncode, "D754I"}}},
        {"choices", 3, {{kPower, "low"}, {kWide, "Narrow"}}, {{kPower, "Low"}, {kWide, "Narrow"}}},
        {"name in capitals", 3, {{kName, "ch-1*"}}, {{kName, "CH-1*"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Table t(c.model);
        Image image = EmptyImage();
        const ModelLimits band = Band(400, 470);
        ASSERT_TRUE(t.table.SetCell(image, band, 2, kRx, "446.00625", nullptr));
        // Edits apply in order on one image, and every shown text is read only after the last
        // edit, so later edits may change earlier cells.
        for (const auto& [column, text] : c.edits) {
            std::string error;
            EXPECT_TRUE(t.table.SetCell(image, band, 2, column, text, &error)) << error;
        }
        for (const auto& [column, text] : c.shows)
            EXPECT_EQ(t.table.CellText(image, 2, column), text) << column;
    }
}

TEST(ChannelTable, ChoiceFieldsBothLayouts) {
    struct Case {
        int model;
        int column;
        int item;
        int offset; // of the byte, relative to the record, or absolute when > 0x1000
        std::uint8_t mask;
        std::uint8_t bits; // the masked byte after storing `item`
    };
    const Case cases[] = {
        {0, kBcl, 2, 12, 0x03, 0x01}, // 1 KB stores 3 - k
        {0, kBcl, 0, 12, 0x03, 0x03},
        {3, kBcl, 2, 12, 0x03, 0x02},  // 8 KB stores k
        {0, kWide, 0, 12, 0x04, 0x00}, // 1 KB index = bit 2
        {3, kWide, 0, 12, 0x08, 0x08}, // 8 KB index = 1 - bit 3
        {0, kScan, 0, 12, 0x08, 0x00},
        {3, kScan, 0, kScanAddOffset, 0x02, 0x00}, // 8 KB: bitmap, channel 2 = bit 1
        {3, kScrNo, 7, 13, 0xE0, 0xE0},
        {3, kPtt, 1, 13, 0x01, 0x01},
        {4, kCompander, 1, 12, 0x20, 0x20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << " column " << c.column);
        Table t(c.model);
        Image image = EmptyImage();
        ASSERT_TRUE(t.table.SetCell(image, Band(400, 470), 2, kRx, "446.1", nullptr));
        const Image before = image;
        // Offsets above 0x1000 are absolute addresses, such as the scan-add bitmap; smaller ones
        // are added to channel 2's record start for the model.
        const int at = c.offset > 0x1000 ? c.offset : ChannelRecordOffset(c.model, 2) + c.offset;
        ASSERT_TRUE(t.table.SetCellItem(image, Band(400, 470), 2, c.column, c.item, nullptr));
        EXPECT_EQ(image[at] & c.mask, c.bits);
        // Bits outside the mask must survive, because several fields share one byte.
        EXPECT_EQ(image[at] & ~c.mask, before[at] & ~c.mask); // neighbours kept
        EXPECT_EQ(t.table.CellItemIndex(image, 2, c.column), c.item);
    }
    // A 1 KB value 0 is shown with the text of index 3, which the list does not offer.
    Table small(0);
    Image image = EmptyImage();
    ASSERT_TRUE(small.table.SetCell(image, Band(400, 470), 2, kRx, "446.1", nullptr));
    // Clearing the two BCL bits stores 0. Under the 1 KB rule 3 - k, that reads as index 3. The
    // text comes from bcl_3, but the three-item list has no index 3, so CellItemIndex gives -1.
    image[ChannelRecordOffset(0, 2) + 12] &= 0xFC;
    EXPECT_EQ(small.table.CellText(image, 2, kBcl), "Legacy");
    EXPECT_EQ(small.table.CellItemIndex(image, 2, kBcl), -1);
}

// Only RX is writable on an empty channel, because writing RX is how a channel comes into use.
TEST(ChannelTable, EmptyChannelsAreBlankAndReadOnlyButRx) {
    for (int model : {0, 3}) {
        Table t(model);
        Image image = EmptyImage();
        for (int c = 1; c < t.table.ColumnCount(); ++c) {
            EXPECT_EQ(t.table.CellText(image, 4, c), "") << c;
            EXPECT_EQ(t.table.IsReadOnly(image, 4, c), c != kRx) << c;
        }
    }
}

// Every refusal must return false, leave an error text and keep the image byte-for-byte. That
// includes a channel that is not in use (3) and one past the 16-channel 1 KB table (17).
TEST(ChannelTable, RefusalsChangeNothing) {
    struct Case {
        const char* what;
        int model;
        int number;
        int column;
        const char* text;
    };
    const Case cases[] = {
        {"not a frequency", 3, 2, kRx, "14x.5"},   {"two points", 0, 2, kTx, "1.4.5"},
        {"not an item", 3, 2, kPower, "Medium"},   {"not a tone", 3, 2, kDecode, "D999N"},
        {"name too long", 3, 2, kName, "ABCDEFG"}, {"name character", 3, 2, kName, "A/B"},
        {"empty channel", 3, 3, kPower, "Low"},    {"no such field on 1 KB", 0, 2, kName, "A"},
        {"unknown data id", 3, 2, kUnknown, "x"},  {"channel outside the table", 0, 17, kRx, "446"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Table t(c.model);
        Image image = EmptyImage();
        ASSERT_TRUE(t.table.SetCell(image, Band(400, 470), 2, kRx, "446.1", nullptr));
        const Image before = image;
        std::string error;
        EXPECT_FALSE(t.table.SetCell(image, Band(400, 470), c.number, c.column, c.text, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(image, before);
    }
}

// The sequence sets both tones through decode, clears decode by picking item 0, then clears encode
// by typing the "none" text.
TEST(ChannelTable, NoneItemStoresNoToneWhateverItsText) {
    // A "none" text that reads as a DCS code or a CTCSS tone must still mean no tone.
    for (const char* none : {"DIS", "0FF", "Off"}) {
        SCOPED_TRACE(none);
        Table t(3, none);
        Image image = EmptyImage();
        ASSERT_TRUE(t.table.SetCell(image, Band(400, 470), 2, kRx, "446.1", nullptr));
        ASSERT_TRUE(t.table.SetCell(image, Band(400, 470), 2, kDecode, "88.5", nullptr));
        ASSERT_TRUE(t.table.SetCellItem(image, Band(400, 470), 2, kDecode, 0, nullptr));
        ASSERT_TRUE(t.table.SetCell(image, Band(400, 470), 2, kEncode, none, nullptr));
        // Channel 2's 8 KB record starts at 0x10, so 0x18 to 0x1B are its bytes 8 to 11, the ones
        // a new channel leaves at 0xFF.
        EXPECT_EQ(image[0x18], 0xFF);
        EXPECT_EQ(image[0x19], 0xFF);
        EXPECT_EQ(image[0x1A], 0xFF);
        EXPECT_EQ(image[0x1B], 0xFF);
    }
}

// SetPriority and PriorityIndex are static and work on the image alone; the item list only maps
// the stored byte to a position.
TEST(ChannelTable, PrioritySelector) {
    Table t(3);
    Image image = EmptyImage();
    // Channel 256 is in use yet must not appear among the priority items.
    SetChannelInUse(image, 256, true);
    SetChannelInUse(image, 7, true);
    image[kPriorityChannelOffset] = 0xFF;
    auto items = t.table.PriorityItems(image);
    ASSERT_EQ(items.size(), 2u); // "none" and 7, never 256
    EXPECT_EQ(items[0].text, "Off");
    EXPECT_EQ(CChannelTable::PriorityIndex(items, image), 0);
    // Storing 6 selects channel 7, which is item 1 in the list built before the store.
    EXPECT_TRUE(CChannelTable::SetPriority(image, 6, nullptr));
    EXPECT_EQ(CChannelTable::PriorityIndex(items, image), 1);
    // A refused channel must leave the stored byte at its previous value, 6.
    EXPECT_FALSE(CChannelTable::SetPriority(image, 255 - 1, nullptr)); // channel 255 not in use
    EXPECT_EQ(image[kPriorityChannelOffset], 6);
}

// The saved widths go into the language document, so they only take effect on the next Load.
TEST(ChannelTable, ColumnWidthsAreWrittenBack) {
    Table t(3);
    CChannelTable::SaveColumnWidths(t.language, {44, 101, 0});
    t.table.Load(t.language, 3);
    EXPECT_EQ(t.table.Columns()[0].width, 44);
    EXPECT_EQ(t.table.Columns()[1].width, 101);
    EXPECT_EQ(t.table.Columns()[2].width, 0);
    // Only three widths were saved, so column 3 keeps its missing width (-1); a saved 0 stays 0,
    // unlike a negative width.
    EXPECT_EQ(t.table.Columns()[3].width, -1);
}

TEST(ChannelTable, UnchangedTextKeepsForeignBytes) {
    // Committing the text a cell shows (Enter on an unchanged editor) writes nothing, so a
    // record with bits no editor owns stays as it was read.
    Table t(3);
    // Setting every bitmap byte marks all channels in use. The two bytes at 0x10 give channel 2 an
    // RX inside Band(100, 900), so RX re-commits without clamping.
    Image image = PatternImage();
    for (int i = 0; i < kChannelBitmapBytes; ++i)
        image[kChannelInUseOffset + i] = 0xFF;
    image[0x10] = 0x44; // channel 2 RX 446.xx
    image[0x11] = 0x60;
    const Image before = image;
    for (int c = 1; c < t.table.ColumnCount(); ++c) {
        if (t.table.IsReadOnly(image, 2, c))
            continue;
        // The result is ignored: a cell may refuse its own text, but either way the image must
        // come out unchanged.
        t.table.SetCell(image, Band(100, 900), 2, c, t.table.CellText(image, 2, c), nullptr);
        EXPECT_EQ(image, before) << c;
    }
}

} // namespace
} // namespace torvak
