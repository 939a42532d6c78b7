/*
 * Tests the channel-record helpers and CChannel against whole memory images from the fixture
 * (FilledImage, PatternImage), with a language XmlDocument from LoadLanguage wherever channel
 * counts matter. Two layouts appear. Models 0 and 1 keep channel n's 16-byte record at n*16 and
 * judge emptiness from the record itself. Models 3 and 4 keep it at (n-1)*16 and add an in-use
 * bitmap, a scan-add bitmap and 8-byte name slots from 0x1000. CChannel::Read decodes a record
 * into fields and the setters change them. Write or Rebuild stores them back, and when a channel
 * has been emptied they clear the record and release the priority and dual-watch references.
 */
#include <gtest/gtest.h>

#include "radio/channel.h"
#include "radio/channel_records.h"
#include "radio_fixture.h"

namespace torvak {
namespace {

using test::FilledImage;
using test::LoadLanguage;
using test::PatternImage;

// Counts are keyed by range code as chnum_<code>, next to a plain chnum; code 72 has no key and
// code 128 asks for more than 256 channels, so both reach the fallbacks.
const char* const kChannelCounts = "<?xml version=\"1.0\"?><root><CHINFO><chnum>32</chnum>"
                                   "<chnum_0>16</chnum_0><chnum_8>77</chnum_8>"
                                   "<chnum_64>85</chnum_64><chnum_136>128</chnum_136>"
                                   "<chnum_128>300</chnum_128></CHINFO></root>";

TEST(ChannelRecords, CountFollowsTheRangeCode) {
    struct Case {
        int model;
        std::uint8_t rangeByte;
        int code;
        int count;
    };
    // The expected codes match masking the byte with 0x88 when bit 7 is set and with 0x48
    // otherwise: 0x4F & 0x48 = 0x48 = 72, 0x19 & 0x48 = 0x08 = 8, 0x99 & 0x88 = 0x88 = 136.
    const Case cases[] = {
        {3, 0xC8, 136, 128},                    // bit 7 set: AND 0x88
        {4, 0x99, 136, 128}, {3, 0x48, 72, 99}, // no key for 72: 99
        {3, 0x11, 0, 16},    {4, 0x19, 8, 77},    {3, 0x4F, 72, 99},
        {3, 0x40, 64, 85},   {3, 0x80, 128, 256}, // a count beyond the memory is cut to 256
        {1, 0xC8, 136, 32}, // 1 KB: CHINFO/chnum, the range byte plays no part
    };
    for (const Case& c : cases) {
        // Several cases share a code, so failures are tagged with the range byte itself.
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << int(c.rangeByte));
        XmlDocument doc;
        LoadLanguage(doc, kChannelCounts);
        Image image = FilledImage(0xFF);
        image[kRangeCodeOffset] = c.rangeByte;
        EXPECT_EQ(RangeCode(image), c.code);
        // Models 3 and 4 look the count up by code; model 1 reads the plain chnum instead.
        EXPECT_EQ(ChannelCount(image, c.model, doc), c.count);
    }
    // The text is the code as two hex digits: 136 is 0x88, hence "88", and 0 is padded to "00".
    EXPECT_EQ(RangeCodeText(136), "88");
    EXPECT_EQ(RangeCodeText(72), "48");
    EXPECT_EQ(RangeCodeText(0), "00");
}

TEST(ChannelRecords, RowLabels) {
    struct Case {
        int model;
        int count;
        std::vector<std::pair<int, const char*>> labels;
    };
    // For models 3 and 4 the label follows the count: 77 gives 8 CH-P rows then 69 CH-L rows (row
    // 9 is CH-L01), 85 gives 16 then 69, 16 and 99 give only CH-P rows, and 128 gives plain
    // numbers; models 0 and 1 number plainly in these cases.
    const Case cases[] = {
        {3, 77, {{1, "CH-P01"}, {8, "CH-P08"}, {9, "CH-L01"}, {77, "CH-L69"}}},
        {4, 85, {{1, "CH-P01"}, {16, "CH-P16"}, {17, "CH-L01"}, {85, "CH-L69"}}},
        {3, 128, {{1, "1"}, {100, "100"}, {128, "128"}}},
        {4, 16, {{1, "CH-P01"}, {16, "CH-P16"}}},
        {3, 99, {{99, "CH-P99"}}},
        {0, 16, {{1, "1"}, {16, "16"}}},
        {1, 77, {{9, "9"}}},
    };
    for (const Case& c : cases) {
        for (const auto& [row, label] : c.labels)
            EXPECT_EQ(ChannelRowLabel(c.model, c.count, row), label)
                << "model " << c.model << " count " << c.count << " row " << row;
    }
}

// A 1 KB language file asking for more channels than fit below the alignment
// area must not let a channel edit reach the alignment values or the settings.
TEST(ChannelRecords, SmallLayoutStopsBeforeTheAlignmentArea) {
    XmlDocument doc;
    LoadLanguage(doc, "<?xml version=\"1.0\"?><root><CHINFO><chnum>60</chnum></CHINFO></root>");
    Image image = FilledImage(0xAA);
    // Records sit at n*16, so channel 47 ends at 0x2FF and channel 48 would start at 0x300; the 60
    // from chnum is therefore cut to 47.
    EXPECT_EQ(ChannelCount(image, 1, doc), 47);
    EXPECT_TRUE(ClearChannel(image, 1, 47));
    // No language document is passed here, yet channel 48 is still refused, so the cap holds
    // without the count.
    EXPECT_FALSE(ClearChannel(image, 1, 48));
    for (std::size_t i = 0x300; i < 0x400; ++i)
        ASSERT_EQ(image[i], 0xAA) << std::hex << i;
}

TEST(ChannelRecords, ClearSmallLayoutKeepsUnusedBits) {
    Image image = FilledImage(0xAA);
    ASSERT_TRUE(ClearChannel(image, 1, 5));
    // In the 1 KB layout channel 5's record starts at 5*16 = 80.
    const std::size_t r = 5 * 16;
    // Bytes 0 to 11 are the two frequencies and two tones, all 0xFF once cleared.
    for (std::size_t i = 0; i < 12; ++i)
        EXPECT_EQ(image[r + i], 0xFF) << i;
    // Worked: 0xAA keeps its top bits 10, so 0x80 | 0x1F = 0x9F.
    EXPECT_EQ(image[r + 12], 0x9F); // bits 0..4 set, bit 5 clear, bits 6, 7 kept
    for (std::size_t i = 13; i < 16; ++i)
        EXPECT_EQ(image[r + i], 0xAA);
    EXPECT_EQ(image[r - 1], 0xAA);
    EXPECT_EQ(image[r + 16], 0xAA);
    EXPECT_TRUE(IsChannelEmpty(image, 1, 5));
    EXPECT_FALSE(ClearChannel(image, 1, 0));
    EXPECT_FALSE(ClearChannel(image, 1, 64));
}

TEST(ChannelRecords, ClearLargeLayoutWritesTheTablesToo) {
    Image image = FilledImage(0xAA);
    const int n = 10; // index 9: byte 1 of each bitmap, bit 1
    SetChannelInUse(image, n, true);
    // 0xAA already has bit 1 set in both bitmaps, so only this call changes a byte: scan-add drops
    // to 0xA8, and the clear must raise it back.
    SetScanAdd(image, n, false);
    ASSERT_FALSE(IsChannelEmpty(image, 3, n));
    ASSERT_TRUE(ClearChannel(image, 3, n));
    // In the 8 KB layout channel 10's record starts at (10-1)*16 = 144.
    const std::size_t r = (n - 1) * 16;
    for (std::size_t i = 0; i < 12; ++i)
        EXPECT_EQ(image[r + i], 0xFF);
    // A cleared record gets 0x10 and 0x00 in bytes 12 and 13 rather than 0xFF, while bytes 14 and
    // 15 keep the fill.
    EXPECT_EQ(image[r + 12], 0x10);
    EXPECT_EQ(image[r + 13], 0x00);
    EXPECT_EQ(image[r + 14], 0xAA);
    EXPECT_EQ(image[r + 15], 0xAA);
    // The bitmaps hold one bit per channel, bit (n-1)%8 of byte (n-1)/8, from 0x1820 for in-use
    // and 0x1840 for scan-add.
    EXPECT_EQ(image[0x1821], 0xA8); // in-use bit 1 cleared, others kept
    EXPECT_EQ(image[0x1841], 0xAA); // scan-add bit 1 set again
    // Name slots are 8 bytes wide from 0x1000; channel 10's six name bytes become 0xFF.
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(image[0x1000 + 9 * 8 + i], 0xFF);
    EXPECT_EQ(image[0x1000 + 9 * 8 + 6], 0xAA); // the two bytes after the name are not its own
    EXPECT_TRUE(IsChannelEmpty(image, 3, n));
    // 257 is past the 256 channels that a 32-byte bitmap covers.
    EXPECT_FALSE(ClearChannel(image, 3, 257));
}

TEST(ChannelRecords, EmptyTests) {
    Image image = FilledImage(0x00);
    // Model 0's channel 1 is at byte 16; a first byte of 0x00 or 0x99 reads as a stored frequency,
    // so the channel is not empty.
    EXPECT_FALSE(IsChannelEmpty(image, 0, 1));
    image[16] = 0x99;
    EXPECT_FALSE(IsChannelEmpty(image, 0, 1));
    image[16] = 0xA0; // high nibble above 9
    EXPECT_TRUE(IsChannelEmpty(image, 0, 1));
    EXPECT_TRUE(IsChannelEmpty(image, 3, 1)); // in-use bit clear whatever the record says
    SetChannelInUse(image, 256, true);
    // Channel 256 is index 255: byte 31 of the bitmap, bit 7, so 0x183F becomes 0x80 in the zeroed
    // image.
    EXPECT_EQ(image[0x183F], 0x80);
    EXPECT_FALSE(IsChannelEmpty(image, 4, 256));
}

TEST(Channel, ReadWriteKeepsEveryByteInBothLayouts) {
    for (int model : {0, 1, 3, 4}) {
        SCOPED_TRACE(model);
        Image image = PatternImage();
        // Each layout needs its own mark of use: the large one an in-use bit and a name byte, the
        // small one a record byte whose high nibble is a decimal digit.
        if (model >= 3) {
            SetChannelInUse(image, 7, true);
            image[0x1000 + 6 * 8] = 'A'; // a readable name
        } else {
            image[7 * 16] = 0x50; // a readable frequency
        }
        // The copy is taken after marking, so the comparison covers every patterned byte,
        // including bits no field owns.
        const Image before = image;
        const CChannel channel = CChannel::Read(image, model, 7);
        EXPECT_TRUE(channel.InUse());
        // An unedited read followed by a write must reproduce the image byte for byte.
        ASSERT_TRUE(channel.Write(image, model, 7));
        EXPECT_EQ(image, before);
    }
}

TEST(Channel, WritesSmallLayoutFieldsOnly) {
    // The 0xC0 fill shows what Write leaves alone: bytes 13 to 15 and the top two bits of byte 12
    // keep it.
    Image image = FilledImage(0xC0);
    CChannel channel;
    ModelLimits limits;
    ASSERT_TRUE(channel.SetRxText("146.25"));
    ASSERT_TRUE(channel.SetTxText("146.85"));
    channel.SetDecodeToneText("67.0", limits);
    channel.SetEncodeToneText("D754I", limits);
    channel.SetPower(0);
    channel.SetBandwidth(0);
    channel.SetBcl(2);
    channel.SetScanAdd(false);
    channel.SetCompander(true);
    channel.SetName("IGNORE");
    ASSERT_TRUE(channel.Write(image, 1, 3));
    // This layout stores BCD least significant byte first in 10 Hz steps: 146.25 MHz is 14625000,
    // stored 00 50 62 14. Tone 67.0 is 0670, stored 70 06, and D754I keeps the digits 754 in 0x54
    // and the low nibble of 0xC7.
    const std::vector<std::uint8_t> expected = {0x00, 0x50, 0x62, 0x14, 0x00, 0x50, 0x68, 0x14,
                                                0x70, 0x06, 0x54, 0xC7, 0xE1, 0xC0, 0xC0, 0xC0};
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin() + 48, image.begin() + 64), expected);
    EXPECT_EQ(image[0x1000 + 2 * 8], 0xC0); // no name table in this layout

    const CChannel back = CChannel::Read(image, 1, 3);
    // RxText always prints five decimals, whatever precision was given.
    EXPECT_EQ(back.RxText(), "146.25000");
    EXPECT_EQ(back.TxText(), "146.85000");
    EXPECT_EQ(back.DecodeToneText(), "67.0");
    EXPECT_EQ(back.EncodeToneText(), "D754I");
    EXPECT_EQ(back.Power(), 0);
    EXPECT_EQ(back.Bandwidth(), 0);
    EXPECT_EQ(back.Bcl(), 2);
    EXPECT_FALSE(back.ScanAdd());
    EXPECT_TRUE(back.Compander());
}

TEST(Channel, WritesLargeLayoutFieldsAndTables) {
    Image image = FilledImage(0xEE);
    // Channel 2 is bit 1 of this byte; clearing it makes Write treat the slot as new.
    image[kChannelInUseOffset] = 0x00;
    CChannel channel;
    ModelLimits limits;
    ASSERT_TRUE(channel.SetRxText("446.00625"));
    ASSERT_TRUE(channel.SetTxText("446.00625"));
    channel.SetDecodeToneText("D023N", limits);
    channel.SetEncodeToneText("", limits);
    channel.SetBcl(2);
    channel.SetRevert(true);
    channel.SetBandwidth(0);
    channel.SetPower(1);
    channel.SetCompander(false);
    channel.SetPttId(true);
    channel.SetScrambler(true);
    channel.SetScramblerNumber(5);
    channel.SetScanAdd(false);
    channel.SetName("ÄB");
    ASSERT_TRUE(channel.Write(image, 4, 2));
    // Channel 2 was empty: its old flag bits that no field owns (A bits 6-7, B bits 1-3) are
    // cleared as in a cleared record; bytes 14 and 15 are kept.
    const std::vector<std::uint8_t> expected = {0x44, 0x60, 0x06, 0x25, 0x44, 0x60, 0x06, 0x25,
                                                0x80, 0x23, 0xFF, 0xFF, 0x1E, 0x91, 0xEE, 0xEE};
    // This layout stores BCD most significant byte first: 446.00625 MHz is 44 60 06 25, D023N is
    // 23 80 and an empty encode tone is FF FF.
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin() + 16, image.begin() + 32), expected);
    // The write sets channel 2's in-use bit (0x02), and SetScanAdd(false) clears bit 1 of 0xEE,
    // giving 0xEC.
    EXPECT_EQ(image[kChannelInUseOffset], 0x02);
    EXPECT_EQ(image[kScanAddOffset], 0xEC);
    // The name takes one byte per character, Ä as its Latin-1 code 0xC4, padded with 0xFF to six
    // bytes.
    const std::vector<std::uint8_t> name = {0xC4, 0x42, 0xFF, 0xFF, 0xFF, 0xFF, 0xEE, 0xEE};
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin() + 0x1008, image.begin() + 0x1010), name);

    const CChannel back = CChannel::Read(image, 4, 2);
    EXPECT_TRUE(back.InUse());
    EXPECT_EQ(back.RxText(), "446.00625");
    EXPECT_EQ(back.DecodeToneText(), "D023N");
    EXPECT_EQ(back.EncodeToneText(), "");
    EXPECT_EQ(back.Bcl(), 2);
    EXPECT_TRUE(back.Revert());
    EXPECT_EQ(back.Bandwidth(), 0);
    EXPECT_EQ(back.Power(), 1);
    EXPECT_TRUE(back.PttId());
    EXPECT_TRUE(back.Scrambler());
    EXPECT_EQ(back.ScramblerNumber(), 5);
    EXPECT_FALSE(back.ScanAdd());
    EXPECT_EQ(back.Name(), "ÄB");
}

TEST(Channel, EmptyingReleasesPriorityAndDualWatch) {
    struct Case {
        int model;
        std::uint8_t dualWatchAfter;
    };
    // 4 is channel 5's zero-based index, so emptying channel 5 releases both references, except
    // that model 3 keeps its dual-watch value.
    for (const Case c : {Case{3, 4}, Case{4, 0xFF}}) {
        SCOPED_TRACE(c.model);
        Image image = FilledImage(0x00);
        SetChannelInUse(image, 5, true);
        image[kPriorityChannelOffset] = 4;
        image[kDualWatchChannelOffset] = 4;
        CChannel channel = CChannel::Read(image, c.model, 5);
        // Clearing the receive frequency alone marks the channel not in use.
        ASSERT_TRUE(channel.SetRxText(""));
        EXPECT_FALSE(channel.InUse());
        ASSERT_TRUE(channel.Write(image, c.model, 5));
        EXPECT_TRUE(IsChannelEmpty(image, c.model, 5));
        // Channel 5's record byte 12, at 4*16+12, takes the cleared value 0x10.
        EXPECT_EQ(image[4 * 16 + 12], 0x10);
        EXPECT_EQ(image[kPriorityChannelOffset], 0xFF);
        EXPECT_EQ(image[kDualWatchChannelOffset], c.dualWatchAfter);
    }
    // A channel already empty is not rewritten.
    Image image = FilledImage(0x00);
    const Image before = image;
    // Writing an empty CChannel over an empty slot succeeds and changes nothing, while channel 0,
    // and channel 64 on model 0, are refused.
    ASSERT_TRUE(CChannel().Write(image, 3, 9));
    EXPECT_EQ(image, before);
    EXPECT_FALSE(CChannel().Write(image, 3, 0));
    EXPECT_FALSE(CChannel().Write(image, 0, 64));
}

TEST(Channel, RebuildClearsTheBitsNoFieldOwns) {
    struct Case {
        int model;
        std::size_t record;             // of channel 7
        std::vector<std::uint8_t> tail; // record bytes 12..15 after the rebuild
    };
    // The same flag bytes go into channel 7's record in each layout; 8 KB turns 0xC6 into 0x06 and
    // 0x2F into 0x21 by dropping bits 1 to 3 (0x0E).
    const Case cases[] = {
        // 8 KB: flag byte A bits 6-7 and flag byte B bits 1-3 cleared, bytes 14 and 15 kept.
        {4, 6 * 16, {0x06, 0x21, 0x5A, 0xA5}},
        // 1 KB: the flag byte keeps bits 6-7 and bytes 13..15 stay, as clearing leaves them.
        {1, 7 * 16, {0xC6, 0x2F, 0x5A, 0xA5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        Image image = FilledImage(0xFF);
        SetChannelInUse(image, 7, true);
        // Byte 7*16 lies outside channel 7's 8 KB record, which starts at 6*16, so it matters only
        // in the 1 KB case.
        image[7 * 16] = 0x50; // 1 KB channel 7 holds a frequency
        const std::uint8_t flags[4] = {0xC6, 0x2F, 0x5A, 0xA5};
        for (std::size_t i = 0; i < 4; ++i)
            image[c.record + 12 + i] = flags[i];
        const CChannel channel = CChannel::Read(image, c.model, 7);
        // Rebuild rewrites the record from the decoded fields, so the channel stays in use and its
        // frequency reads back unchanged.
        ASSERT_TRUE(channel.Rebuild(image, c.model, 7));
        const auto at = image.begin() + static_cast<std::ptrdiff_t>(c.record);
        EXPECT_EQ(std::vector<std::uint8_t>(at + 12, at + 16), c.tail);
        EXPECT_FALSE(IsChannelEmpty(image, c.model, 7));
        EXPECT_EQ(CChannel::Read(image, c.model, 7).RxText(), channel.RxText());
    }

    // Storing an emptied channel: cleared, scan-add bit from the channel, references released.
    for (int model : {3, 4}) {
        SCOPED_TRACE(model);
        Image image = FilledImage(0xAA);
        SetChannelInUse(image, 3, true);
        SetScanAdd(image, 3, true);
        image[kPriorityChannelOffset] = 2;
        image[kDualWatchChannelOffset] = 2;
        CChannel channel = CChannel::Read(image, model, 3);
        ASSERT_TRUE(channel.SetRxText(""));
        channel.SetScanAdd(false);
        // ClearChannel set the scan-add bit in an earlier test, but Rebuild of an emptied channel
        // stores the channel's own false value.
        ASSERT_TRUE(channel.Rebuild(image, model, 3));
        EXPECT_TRUE(IsChannelEmpty(image, model, 3));
        EXPECT_FALSE(IsScanAdd(image, 3));
        EXPECT_EQ(image[2 * 16 + 12], 0x10);
        EXPECT_EQ(image[2 * 16 + 13], 0x00);
        EXPECT_EQ(image[kPriorityChannelOffset], 0xFF);
        EXPECT_EQ(image[kDualWatchChannelOffset], model == 4 ? 0xFF : 0x02);
    }
    Image image = FilledImage(0x00);
    // Channel 257 is refused before any byte is written.
    EXPECT_FALSE(CChannel().Rebuild(image, 3, 257));
    EXPECT_EQ(image, FilledImage(0x00));
}

// A channel started in an empty slot holds its frequencies and the empty-channel state, whatever
// an older channel left in the record.
TEST(Channel, NewChannelInAnEmptySlotStartsClean) {
    struct Case {
        int model;
        std::size_t record; // of channel 3
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {1,
         0x30,
         {0x00, 0x00, 0x55, 0x14, 0x00, 0x00, 0x55, 0x14, 0xFF, 0xFF, 0xFF, 0xFF, 0x9F, 0xA6, 0xA6,
          0xA6}},
        {3,
         0x20,
         {0x14, 0x55, 0x00, 0x00, 0x14, 0x55, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x10, 0x00, 0xA6,
          0xA6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        // 1 KB: high nibble above 9 (the flag byte keeps its bits 6-7); 8 KB: in-use bit clear.
        Image image = FilledImage(0xA6);
        // 0xA6 has bit 2 set, so channel 3's in-use bit must be cleared by hand for model 3.
        SetChannelInUse(image, 3, false);
        CChannel channel = CChannel::Read(image, c.model, 3);
        EXPECT_FALSE(channel.InUse());
        // Reading an empty slot yields no frequency, tone or name, so none of the 0xA6 fill
        // carries over.
        EXPECT_EQ(channel.TxText(), "");
        EXPECT_EQ(channel.DecodeToneText(), "");
        EXPECT_EQ(channel.Name(), "");
        ASSERT_TRUE(channel.SetRxText("145.5"));
        ASSERT_TRUE(channel.SetTxText("145.5"));
        // Model 1's record at 0x30 gets 00 00 55 14 twice, FF tones and 0x9F; model 3's record at
        // 0x20 gets 14 55 00 00 twice, FF tones and the cleared flags 10 00.
        ASSERT_TRUE(channel.Write(image, c.model, 3));
        const auto at = image.begin() + static_cast<std::ptrdiff_t>(c.record);
        EXPECT_EQ(std::vector<std::uint8_t>(at, at + 16), c.bytes);
        if (c.model == 3) {
            EXPECT_TRUE(IsChannelInUse(image, 3));
            // A new large-layout channel is marked in use and added to scan, with a blank name.
            EXPECT_TRUE(IsScanAdd(image, 3));
            EXPECT_EQ(FormatTextField(image, ChannelNameOffset(3), 6), "");
        }
    }
}

TEST(Channel, RefusesFrequenciesTheFieldCannotHold) {
    CChannel channel;
    ASSERT_TRUE(channel.SetRxText("146.5"));
    // 1000 MHz is 100000000 in 10 Hz steps, nine digits, one more than four BCD bytes hold; the
    // refused call keeps 146.50000.
    EXPECT_FALSE(channel.SetRxText("1000"));
    EXPECT_FALSE(channel.SetTxText("2000.5"));
    EXPECT_EQ(channel.RxText(), "146.50000");
    EXPECT_EQ(channel.TxText(), "");
    EXPECT_TRUE(channel.InUse());
}

} // namespace
} // namespace torvak
