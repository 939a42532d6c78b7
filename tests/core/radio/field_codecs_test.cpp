/*
 * Checks the codecs that turn user text into the byte fields of a radio image and back:
 * frequencies, broadcast frequencies, tones, padded text, digit nibbles, counted digits, dates,
 * hertz values, key settings and raw bit fields. Most table tests run every case through both byte
 * orders. They check that the low-first bytes are the high-first bytes reversed, and that either
 * order formats to the same text. Refusal cases check the false return and also that the
 * destination is left exactly as it was. Images come from FilledImage, so any stray write stands
 * out against the fill value.
 */
#include "radio/field_codecs.h"

#include <gtest/gtest.h>

#include "radio/bit_field.h"
#include "radio_fixture.h"

namespace torvak {
namespace {

using test::FilledImage;

// Derives the low-first form of a four-byte frequency field by reversing its bytes. One table of
// high-first expectations can then cover both orders.
FrequencyField Reversed(const FrequencyField& f) {
    return {f[3], f[2], f[1], f[0]};
}

TEST(FrequencyCodec, ParsesOntoTheGridAndFormatsBackInBothOrders) {
    struct Case {
        const char* text;
        FrequencyField highFirst;
        const char* shown;
    };
    const Case cases[] = {
        {"146.25", {0x14, 0x62, 0x50, 0x00}, "146.25000"},
        {"446", {0x44, 0x60, 0x00, 0x00}, "446.00000"},
        {"446.0062", {0x44, 0x60, 0x06, 0x25}, "446.00625"}, // 6.25 kHz grid
        {"146.0062", {0x14, 0x60, 0x06, 0x25}, "146.00625"},
        {"146.0075", {0x14, 0x60, 0x07, 0x50}, "146.00750"},   // stays on the 2.5 kHz grid
        {"146.008", {0x14, 0x60, 0x07, 0x50}, "146.00750"},    // 2.5 kHz, rounded down
        {"146.0095", {0x14, 0x60, 0x10, 0x00}, "146.01000"},   // 2.5 kHz, rounded up
        {"146.123456", {0x14, 0x61, 0x22, 0x50}, "146.12250"}, // sixth decimal dropped
        {"0.5", {0x00, 0x05, 0x00, 0x00}, "0.50000"},
        {".5", {0x00, 0x05, 0x00, 0x00}, "0.50000"},
        {"abc", {0x00, 0x00, 0x00, 0x00}, "0.00000"}, // unreadable reads as 0
        {"999.99", {0x99, 0x99, 0x90, 0x00}, "999.99000"},
        {"", {0xFF, 0xFF, 0xFF, 0xFF}, ""},
    };
    // The trace tags each failure with its input text, because all cases share one loop body.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FrequencyField high{}, low{};
        // Even unreadable "abc" and empty text must parse successfully here. A false return is
        // reserved for values the field cannot hold, which are tested below.
        ASSERT_TRUE(ParseFrequency(c.text, ByteOrder::HighFirst, high));
        ASSERT_TRUE(ParseFrequency(c.text, ByteOrder::LowFirst, low));
        EXPECT_EQ(high, c.highFirst);
        EXPECT_EQ(low, Reversed(c.highFirst));
        EXPECT_EQ(FormatFrequency(high, ByteOrder::HighFirst), c.shown);
        EXPECT_EQ(FormatFrequency(low, ByteOrder::LowFirst), c.shown);
    }
}

// Formatting shows the stored digits without snapping them to a grid, so 99 99 99 99 formats as
// 999.99999 even though parsing that text is refused. A zero leading digit is dropped (04 62 →
// "46.25000"), and a first byte above 0x99 gives empty text.
TEST(FrequencyCodec, FormatsStoredBytesAsTheyAre) {
    struct Case {
        FrequencyField highFirst;
        const char* shown;
    };
    const Case cases[] = {
        {{0x14, 0x62, 0x50, 0x00}, "146.25000"},
        {{0x04, 0x62, 0x50, 0x00}, "46.25000"},
        {{0x00, 0x05, 0x00, 0x00}, "0.50000"},
        {{0x9A, 0x00, 0x00, 0x00}, ""}, // first pair above 0x99: no frequency
        {{0x99, 0x99, 0x99, 0x99}, "999.99999"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatFrequency(c.highFirst, ByteOrder::HighFirst), c.shown);
        EXPECT_EQ(FormatFrequency(Reversed(c.highFirst), ByteOrder::LowFirst), c.shown);
    }
}

TEST(FrequencyCodec, RefusesValuesTheFieldCannotHold) {
    // Each refused text must leave the field at its sentinel bytes 1 2 3 4, so a failed parse
    // writes nothing at all.
    for (const char* text : {"1000", "999.99999", "1234.5", "-5", "99999999999999999999"}) {
        SCOPED_TRACE(text);
        FrequencyField field{1, 2, 3, 4};
        EXPECT_FALSE(ParseFrequency(text, ByteOrder::HighFirst, field));
        EXPECT_EQ(field, (FrequencyField{1, 2, 3, 4}));
    }
}

// CheckFrequencyRange returns -1 below the limits, 1 above them and 0 inside them or for empty
// text. Unreadable "abc" counts as below. "900.00001" returns 1, so the check works at the fifth
// decimal.
TEST(FrequencyCodec, RangeCheckAndBandLimits) {
    ModelLimits limits; // 100..900 MHz
    struct Case {
        const char* text;
        int expected;
    };
    const Case cases[] = {{"", 0},          {"99.99999", -1}, {"100", 0},  {"900", 0},
                          {"900.00001", 1}, {"1500", 1},      {"abc", -1}, {"446.0062", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CheckFrequencyRange(c.text, limits), c.expected) << c.text;
    // FormatBandLimit picks the lower limit for selector 0 and for negative selectors, and the
    // upper limit for 1. Limits are kept in units of 10 Hz, so 10000000 shows as 100.00000.
    EXPECT_EQ(FormatBandLimit(0, limits), "100.00000");
    EXPECT_EQ(FormatBandLimit(-3, limits), "100.00000");
    EXPECT_EQ(FormatBandLimit(1, limits), "900.00000");
    // A 40 MHz limit (4000000) is shown with a zero-padded three-digit integer part, "040.00000",
    // unlike FormatFrequency's "46.25000".
    limits.bandLower = 4000000;
    EXPECT_EQ(FormatBandLimit(0, limits), "040.00000");
    // FrequencyTextValue truncates to the fifth decimal without any grid snapping: "146.123456"
    // gives 14612345.
    EXPECT_EQ(FrequencyTextValue("146.123456"), 14612345);
}

// Broadcast frequencies show two decimals, and all-0xFF bytes format as empty text.
TEST(BroadcastCodec, FormatsParsesRoundsAndClamps) {
    EXPECT_EQ(FormatBroadcastFrequency({0x08, 0x75, 0x00, 0x00}), "87.50");
    EXPECT_EQ(FormatBroadcastFrequency({0x10, 0x80, 0x00, 0x00}), "108.00");
    EXPECT_EQ(FormatBroadcastFrequency({0xFF, 0xFF, 0xFF, 0xFF}), "");

    ModelLimits limits;
    // The band is set to 87.5..108 MHz in 10 Hz units, so values clamped to either end still fit
    // the four-digit-pair field.
    limits.fmLower = 8750000;
    limits.fmUpper = 10800000;
    struct Case {
        const char* text;
        FrequencyField expected;
    };
    // Parsing snaps to the nearest 50 kHz with halves rounding up ("87.525" → 87.55). Values
    // outside fmLower..fmUpper are clamped to the nearer limit, and empty text stores all 0xFF.
    const Case cases[] = {
        {"87.52", {0x08, 0x75, 0x00, 0x00}},  // nearest 50 kHz
        {"87.525", {0x08, 0x75, 0x50, 0x00}}, // halves up
        {"50", {0x08, 0x75, 0x00, 0x00}},     // below the band
        {"120", {0x10, 0x80, 0x00, 0x00}},    // above the band
        {"", {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        FrequencyField field{};
        ASSERT_TRUE(ParseBroadcastFrequency(c.text, limits, field)) << c.text;
        EXPECT_EQ(field, c.expected) << c.text;
    }
    // The default FM upper limit lies beyond the field: such a value is refused, not packed.
    FrequencyField field{1, 2, 3, 4};
    EXPECT_FALSE(ParseBroadcastFrequency("1500", ModelLimits(), field));
    // The refused parse must leave the sentinel bytes in place.
    EXPECT_EQ(field, (FrequencyField{1, 2, 3, 4}));
}

TEST(ToneCodec, ParsesAndFormatsInBothOrders) {
    ModelLimits limits; // 67.0 .. 250.3 Hz
    struct Case {
        const char* text;
        std::uint8_t high, low;
        const char* shown;
    };
    const Case cases[] = {
        {"67.0", 0x06, 0x70, "67.0"},
        {"67", 0x06, 0x70, "67.0"},
        {"100", 0x10, 0x00, "100.0"},
        {"250.3", 0x25, 0x03, "250.3"},
        {"88.55", 0x08, 0x85, "88.5"},
        {"60.0", 0x06, 0x70, "67.0"}, // clamped up
        {"300", 0x25, 0x03, "250.3"}, // clamped down
        {"D023N", 0x80, 0x23, "D023N"},
        {"d754i", 0xC7, 0x54, "D754I"},
        {"D754I", 0xC7, 0x54, "D754I"},
        {"D023X", 0x80, 0x23, "D023N"},
        {"D08N", 0x80, 0x23, "D023N"},
        {"D823N", 0x80, 0x23, "D023N"}, // malformed: D023N
        {"D0234N", 0x80, 0x23, "D023N"},
        {"D", 0x80, 0x23, "D023N"},
        {"", 0xFF, 0xFF, ""},
        {"X12", 0xFF, 0xFF, ""},
        {" 67", 0xFF, 0xFF, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ToneField high = ParseTone(c.text, ByteOrder::HighFirst, limits);
        const ToneField low = ParseTone(c.text, ByteOrder::LowFirst, limits);
        EXPECT_EQ(high, (ToneField{c.high, c.low}));
        EXPECT_EQ(low, (ToneField{c.low, c.high}));
        EXPECT_EQ(FormatTone(high, ByteOrder::HighFirst), c.shown);
        EXPECT_EQ(FormatTone(low, ByteOrder::LowFirst), c.shown);
    }
}

// The language file's limits are in tenths: 885 and 1318 clamp "67.0" up to 08 85 and "250.3" down
// to 13 18, while 100.0 lies inside and is kept.
TEST(ToneCodec, ClampsToTheDocumentsLimits) {
    ModelLimits limits;
    limits.ctcssLowest = 885;
    limits.ctcssHighest = 1318;
    EXPECT_EQ(ParseTone("67.0", ByteOrder::HighFirst, limits), (ToneField{0x08, 0x85}));
    EXPECT_EQ(ParseTone("250.3", ByteOrder::HighFirst, limits), (ToneField{0x13, 0x18}));
    EXPECT_EQ(ParseTone("100.0", ByteOrder::HighFirst, limits), (ToneField{0x10, 0x00}));
    // A language file's limit can never push a CTCSS value into the DCS marks.
    limits.ctcssHighest = 20000;
    const ToneField high = ParseTone("9000", ByteOrder::HighFirst, limits);
    // A high byte below 0x80 means the DCS mark bit stays clear, however high the CTCSS ceiling is
    // set.
    EXPECT_LT(high[0], 0x80);
}

// ParseTextField fills exactly the given length. It pads with 0xFF, truncates longer text and
// writes each character as one code-page byte. In these cases "ü" is FC and "€" is 80, and a
// character without a byte becomes '?' (3F). Reading drops the 0xFF padding.
TEST(TextField, WritesPaddedCodePageTextAndReadsItBack) {
    struct Case {
        const char* text;
        std::vector<std::uint8_t> bytes; // six bytes stored
        const char* readBack;
    };
    const Case cases[] = {
        {"ABC", {0x41, 0x42, 0x43, 0xFF, 0xFF, 0xFF}, "ABC"},
        {"ABCDEFGH", {0x41, 0x42, 0x43, 0x44, 0x45, 0x46}, "ABCDEF"},
        {"", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, ""},
        {"Grüße", {0x47, 0x72, 0xFC, 0xDF, 0x65, 0xFF}, "Grüße"},
        {"€5", {0x80, 0x35, 0xFF, 0xFF, 0xFF, 0xFF}, "€5"},
        {"中A", {0x3F, 0x41, 0xFF, 0xFF, 0xFF, 0xFF}, "?A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A zeroed image makes both the 0xFF padding and any write past the sixth byte visible.
        Image image = FilledImage(0x00);
        ParseTextField(c.text, image, 0x1000, 6);
        EXPECT_EQ(std::vector<std::uint8_t>(image.begin() + 0x1000, image.begin() + 0x1006),
                  c.bytes);
        EXPECT_EQ(image[0x1006], 0x00); // nothing beyond the field
        EXPECT_EQ(FormatTextField(image, 0x1000, 6), c.readBack);
    }
    Image image = FilledImage(0x41);
    // With no 0xFF in the image, reading is bounded by the requested length, and also by the
    // image's end: from kImageSize - 2 only two bytes are returned.
    EXPECT_EQ(FormatTextField(image, 0x3B0, 8), "AAAAAAAA");    // ends at the maximum length
    EXPECT_EQ(FormatTextField(image, kImageSize - 2, 8), "AA"); // and at the image's end
}

// ParseDigits writes hex digits into nibbles counted from a start nibble. Nibble 0 is the high
// nibble of the byte at the offset, and nibble 1 is its low nibble. FormatDigits takes the same
// start nibble plus a digit count: from nibble 3, three digits of "313503FF…" read "503".
TEST(DigitField, WritesNibblesAndKeepsTheirNeighbours) {
    Image image = FilledImage(0xFF);
    ASSERT_TRUE(ParseDigits("313503FF9001E001", image, 0x3D0, 0));
    const std::uint8_t expected[] = {0x31, 0x35, 0x03, 0xFF, 0x90, 0x01, 0xE0, 0x01};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(image[0x3D0 + i], expected[i]);
    EXPECT_EQ(FormatDigits(image, 0x3D0, 0, 16), "313503FF9001E001");
    EXPECT_EQ(FormatDigits(image, 0x3D0, 3, 3), "503");

    // Writing "a" at nibble 1 replaces only the low nibble, turning 0x31 into 0x3A.
    ASSERT_TRUE(ParseDigits("a", image, 0x3D0, 1)); // odd digit: low nibble only
    EXPECT_EQ(image[0x3D0], 0x3A);
    // Starting at nibble 3, "7c" sets the low nibble of 0x3D1 and the high nibble of 0x3D2, and
    // both high/low neighbours keep their old digits.
    ASSERT_TRUE(ParseDigits("7c", image, 0x3D0, 3)); // spans two bytes
    EXPECT_EQ(image[0x3D1], 0x37);
    EXPECT_EQ(image[0x3D2], 0xC3);

    // Every refusal below must leave the whole image as in this copy. The cases are a non-hex
    // digit anywhere, digits running past the image's end, a negative offset and a negative start
    // nibble.
    const Image before = image;
    EXPECT_FALSE(ParseDigits("12G4", image, 0x3D0, 0)); // nothing written at all
    EXPECT_FALSE(ParseDigits("1234", image, kImageSize - 1, 0));
    EXPECT_FALSE(ParseDigits("123", image, -1, 0)); // would drop the digits before the image
    EXPECT_FALSE(ParseDigits("12", image, 0, -2));
    EXPECT_EQ(image, before);
}

// Up to eight hex digits are packed two per byte from the offset, and their count goes in the byte
// at offset + 7. "12AB" gives 12 AB with count 4, and 0x18A2 keeps its 0xFF. Nine digits or a
// non-hex digit is refused and the old value stays. A stored count above 8 reads as empty text.
TEST(CountedDigitField, CodesUpToEightDigits) {
    Image image = FilledImage(0xFF);
    ASSERT_TRUE(ParseCountedDigits("12AB", image, 0x18A0));
    EXPECT_EQ(image[0x18A0], 0x12);
    EXPECT_EQ(image[0x18A1], 0xAB);
    EXPECT_EQ(image[0x18A2], 0xFF);
    EXPECT_EQ(image[0x18A7], 4);
    EXPECT_EQ(FormatCountedDigits(image, 0x18A0), "12AB");
    ASSERT_TRUE(ParseCountedDigits("", image, 0x18A8));
    EXPECT_EQ(FormatCountedDigits(image, 0x18A8), "");
    EXPECT_FALSE(ParseCountedDigits("123456789", image, 0x18A0));
    EXPECT_FALSE(ParseCountedDigits("12X", image, 0x18A0));
    EXPECT_EQ(FormatCountedDigits(image, 0x18A0), "12AB");
    image[0x18A7] = 9;
    EXPECT_EQ(FormatCountedDigits(image, 0x18A0), "");
}

// On an all-0xFF image the date is empty text. The first byte holds the year's last two digits,
// the second its first two, then come month and day, each as two decimal digits.
TEST(DateField, FormatsYearMonthDay) {
    Image image = FilledImage(0xFF);
    EXPECT_EQ(FormatDate(image, 0x3A0), "");
    image[0x3A0] = 0x26;
    image[0x3A1] = 0x20;
    image[0x3A2] = 0x12;
    image[0x3A3] = 0x09;
    EXPECT_EQ(FormatDate(image, 0x3A0), "2026-12-09");
}

// FormatHertz takes plain hertz and shows at most 1000 MHz; one hertz more shows dashes.
// ParseHertz snaps to whichever of the 6.25 kHz and 2.5 kHz grids is nearer. It returns -1 for
// empty, negative or too-large text and 0 for unreadable text. In the tie case, 1250 Hz lies 1250
// Hz from 0 on both grids (2500 is the other 2.5 kHz neighbour), and the 6.25 kHz grid wins.
TEST(HertzCodec, FormatsAndParsesOnTheNearerGrid) {
    EXPECT_EQ(FormatHertz(146250000), "146.25000");
    EXPECT_EQ(FormatHertz(1000000000), "1000.00000");
    EXPECT_EQ(FormatHertz(1000000001), "---.-----");
    struct Case {
        const char* text;
        std::int64_t hertz;
    };
    const Case cases[] = {
        {"", -1},
        {"146.25", 146250000},
        {"446.00625", 446006250}, // 6.25 kHz grid is nearer
        {"146.0075", 146007500},  // 2.5 kHz grid is nearer
        {"146.0080", 146007500},
        {"0.00125", 0}, // equally close: the 6.25 kHz grid
        {"abc", 0},
        {"-1", -1},
        {"5000", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseHertz(c.text), c.hertz) << c.text;
}

// Selectors 1 to 4 write one digit into a nibble chosen by model family. For model 1 that is the
// high or low nibble of 0x3C5 or 0x3C6, and for model 3 the nibbles of 0x188B and 0x188D. Selector
// 0 is a single bit: bit 0 of 0x3CF for model 1 and bit 6 of 0x188A for model 3. Any text but "1"
// clears it, so "0" and "11" both give 0xFE.
TEST(KeySettings, SelectorsAddressTheFamilysDigitsAndBit) {
    struct Case {
        int model;
        int selector;
        const char* text;
        int offset;
        std::uint8_t expected; // byte after writing into 0xFF
    };
    const Case cases[] = {
        {1, 1, "1", 0x3C5, 0x1F},  {1, 2, "7", 0x3C5, 0xF7},  {1, 3, "9", 0x3C6, 0x9F},
        {1, 4, "2", 0x3C6, 0xF2},  {1, 0, "0", 0x3CF, 0xFE},  {1, 0, "11", 0x3CF, 0xFE},
        {3, 1, "4", 0x188B, 0xF4}, {3, 2, "0", 0x188D, 0xF0}, {3, 3, "0", 0x188B, 0x0F},
        {3, 4, "5", 0x188D, 0x5F}, {3, 0, "0", 0x188A, 0xBF}, {4, 0, "1", 0x188A, 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << " selector " << c.selector);
        Image image = FilledImage(0xFF);
        ASSERT_TRUE(ParseKeySetting(c.text, image, c.model, c.selector));
        EXPECT_EQ(image[static_cast<std::size_t>(c.offset)], c.expected);
        // Bit selectors read back as "1" or "0" and digit selectors as written, so "11" is
        // expected back as "0".
        const std::string shown =
            c.selector == 0 ? (c.text == std::string("1") ? "1" : "0") : std::string(c.text);
        EXPECT_EQ(FormatKeySetting(image, c.model, c.selector), shown);
    }
    Image image = FilledImage(0xFF);
    // An invalid digit and selector 5 are both refused, with the image still all 0xFF.
    EXPECT_FALSE(ParseKeySetting("Z", image, 1, 1));
    EXPECT_FALSE(ParseKeySetting("1", image, 1, 5));
    EXPECT_EQ(image, FilledImage(0xFF));
}

// SetBits(image, offset, lowest bit, width, value) replaces only that run of bits. With 0xA5 =
// 1010 0101, bits 2..4 set to 010 give 1010 1001 = 0xA9.
TEST(BitField, ChangesOnlyItsOwnBits) {
    Image image = FilledImage(0xA5);
    SetBits(image, 10, 2, 3, 0x02); // 1010 0101 -> bits 2..4 := 010
    EXPECT_EQ(image[10], 0xA9);
    EXPECT_EQ(GetBits(image, 10, 2, 3), 0x02);
    // The value is masked to the two-bit width, so 0xFF sets only bits 0 and 1: 0xA9 becomes 0xAB.
    SetBits(image, 10, 0, 2, 0xFF); // value wider than the field
    EXPECT_EQ(image[10], 0xAB);
    // The bits under mask 0xF0 are kept (0xA0) and 0x05 is added, giving 0xA5 again.
    KeepAndSet(image, 11, 0xF0, 0x05);
    EXPECT_EQ(image[11], 0xA5);
    SetWordBE(image, 20, 0x1234);
    SetWordLE(image, 22, 0x1234);
    EXPECT_EQ(image[20], 0x12);
    EXPECT_EQ(image[22], 0x34);
    EXPECT_EQ(GetWordBE(image, 20), 0x1234);
    EXPECT_EQ(GetWordLE(image, 22), 0x1234);
    // Writes that start at or run past the image's end are dropped whole. A word at the last byte
    // writes neither of its bytes.
    SetBits(image, kImageSize, 0, 8, 0); // outside: ignored
    SetWordLE(image, kImageSize - 1, 0);
    EXPECT_EQ(image[kImageSize - 1], 0xA5);
}

} // namespace
} // namespace torvak
