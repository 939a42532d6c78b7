/*
 * Converts between the packed fields of a radio image and the texts the editors show. Frequencies
 * are eight BCD digits in 10 Hz units spread over four bytes. Tones are two bytes holding either
 * BCD tenths or a DCS code, marked by a high byte of 0x80 or more. Text fields are Windows-1252
 * bytes ended by 0xFF, and digit runs are nibbles addressed by digit number through GetDigit and
 * SetDigit. Decimal texts are read through ShiftedValue and LeadingInteger, and the accessors
 * check InImage, giving empty values or writing nothing outside the image.
 */
#include "radio/field_codecs.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "radio/bit_field.h"
#include "xml/text_encoding.h"

namespace torvak {

namespace {

// Beyond any value a field can hold, small enough to never overflow while reading digits.
constexpr std::int64_t kReadCeiling = 1'000'000'000'000'000LL;

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr char kLowerHexDigits[] = "0123456789abcdef";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The leading decimal integer of a text the way the C library reads it: blanks, a sign,
// digits up to the first other character; no digits reads as 0.
std::int64_t LeadingInteger(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Clamping at each step keeps value * 10 far below the int64 limit, so long digit strings
        // saturate instead of overflowing.
        if (value > kReadCeiling)
            value = kReadCeiling;
    }
    return negative ? -value : value;
}

// Moves the decimal point `places` to the right (appending zeros as needed) and reads the
// leading integer: "146.25" with 5 places reads 14625000.
std::int64_t ShiftedValue(const std::string& text, int places) {
    const std::size_t shift = static_cast<std::size_t>(places);
    const std::size_t dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    std::string fraction = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    // Pads or cuts the fraction so that exactly `places` digits move before the new point. For
    // example, "146.1234567" with 5 places reads 14612345, because reading stops at the '.' before
    // "67". A text without a dot is kept whole as the integer part.
    if (fraction.size() < shift)
        fraction.append(shift - fraction.size(), '0');
    return LeadingInteger(whole + fraction.substr(0, shift) + "." + fraction.substr(shift));
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string Hex(unsigned value) { // "%x": no leading zeros, lower case
    char buf[16];
    std::snprintf(buf, sizeof buf, "%x", value);
    return buf;
}

std::string Hex2(unsigned value) { // "%02x"
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02x", value & 0xFFu);
    return buf;
}

void StripLeadingZeros(std::string& text) {
    while (text.size() >= 2 && text[0] == '0' && text[1] == '0')
        text.erase(0, 1);
}

std::uint8_t BcdPair(char high, char low) {
    return static_cast<std::uint8_t>(((high - '0') << 4) | (low - '0'));
}

// Eight decimal digits, digit pairs 1-2 .. 7-8, packed in the given order.
FrequencyField PackFrequency(std::int64_t value, ByteOrder order) {
    char digits[16];
    // The value is zero-padded to eight digits: 14625000 packs to 14 62 50 00 high byte first, or
    // 00 50 62 14 low byte first. Only the first eight characters are used, so callers keep the
    // value within 0..kMaxFieldFrequency.
    std::snprintf(digits, sizeof digits, "%08lld", static_cast<long long>(value));
    const std::uint8_t pairs[4] = {BcdPair(digits[0], digits[1]), BcdPair(digits[2], digits[3]),
                                   BcdPair(digits[4], digits[5]), BcdPair(digits[6], digits[7])};
    if (order == ByteOrder::HighFirst)
        return {pairs[0], pairs[1], pairs[2], pairs[3]};
    return {pairs[3], pairs[2], pairs[1], pairs[0]};
}

// Digit pair p (0 = digits 1-2 .. 3 = digits 7-8) of a frequency field.
std::uint8_t FrequencyPair(const FrequencyField& field, ByteOrder order, int p) {
    return order == ByteOrder::HighFirst ? field[static_cast<std::size_t>(p)]
                                         : field[static_cast<std::size_t>(3 - p)];
}

struct ToneBytes {
    std::uint8_t high;
    std::uint8_t low;
};

ToneBytes SplitTone(const ToneField& field, ByteOrder order) {
    if (order == ByteOrder::HighFirst)
        return {field[0], field[1]};
    return {field[1], field[0]};
}

ToneField JoinTone(std::uint8_t high, std::uint8_t low, ByteOrder order) {
    if (order == ByteOrder::HighFirst)
        return {high, low};
    return {low, high};
}

bool IsOctal(char c) {
    return c >= '0' && c <= '7';
}

struct DigitRef {
    int offset;
    int digit;
};

// Key settings: selector 0 is a bit, selectors 1..4 single digits, per family.
constexpr int kSmallKeyBitOffset = 0x3CF;
constexpr int kSmallKeyBit = 0;
constexpr int kSmallKeyFirstByte = 0x3C5;
constexpr int kSmallKeySecondByte = 0x3C6;
constexpr int kLargeKeyBitOffset = 0x188A;
constexpr int kLargeKeyBit = 6;
constexpr int kLargeKeyFirstByte = 0x188B;
constexpr int kLargeKeySecondByte = 0x188D;

constexpr DigitRef kSmallKeyDigits[4] = {{kSmallKeyFirstByte, 0},
                                         {kSmallKeyFirstByte, 1},
                                         {kSmallKeySecondByte, 0},
                                         {kSmallKeySecondByte, 1}};
// Selector n uses entry n - 1. The large family interleaves its two bytes: selectors 1 and 2 take
// digit 1 of each byte, and selectors 3 and 4 take digit 0.
constexpr DigitRef kLargeKeyDigits[4] = {{kLargeKeyFirstByte, 1},
                                         {kLargeKeySecondByte, 1},
                                         {kLargeKeyFirstByte, 0},
                                         {kLargeKeySecondByte, 0}};

constexpr int kCountedDigitsMax = 8;
constexpr int kCountedCountByte = 7;

} // namespace

FrequencyField ReadFrequencyField(const Image& image, int offset) {
    if (!InImage(offset, 4))
        return kEmptyFrequency;
    const auto at = static_cast<std::size_t>(offset);
    return {image[at], image[at + 1], image[at + 2], image[at + 3]};
}

void WriteFrequencyField(Image& image, int offset, const FrequencyField& field) {
    if (!InImage(offset, 4))
        return;
    for (std::size_t i = 0; i < field.size(); ++i)
        image[static_cast<std::size_t>(offset) + i] = field[i];
}

ToneField ReadToneField(const Image& image, int offset) {
    if (!InImage(offset, 2))
        return kNoTone;
    const auto at = static_cast<std::size_t>(offset);
    return {image[at], image[at + 1]};
}

void WriteToneField(Image& image, int offset, const ToneField& field) {
    if (!InImage(offset, 2))
        return;
    image[static_cast<std::size_t>(offset)] = field[0];
    image[static_cast<std::size_t>(offset) + 1] = field[1];
}

std::int64_t FrequencyTextValue(const std::string& text) {
    return ShiftedValue(text, 5);
}

std::int64_t RoundToChannelGrid(std::int64_t value) {
    // Snaps to the 6.25 kHz grid, which also pulls in values up to 75 below a grid point. The
    // snapped value is kept only when the whole kHz (value / 100) is unchanged: 14600600 becomes
    // 14600625. 14600700 also snaps to 14600625, which changes the kHz, so it goes to the 2.5 kHz
    // grid instead; its remainder of 200 is above 125, giving 14600750.
    const std::int64_t onGrid = ((value + 75) / 625) * 625;
    if (onGrid / 100 == value / 100)
        return onGrid;
    const std::int64_t rest = value % 250;
    return rest <= 125 ? value - rest : value - rest + 250;
}

std::string FrequencyValueText(std::int64_t value) {
    char buf[48];
    const char* sign = value < 0 ? "-" : "";
    // Sign and magnitude are printed separately so that a negative value keeps its fraction
    // digits: -5 gives "-0.00005", and 42000000 gives "420.00000".
    const long long magnitude = value < 0 ? -value : value;
    std::snprintf(buf, sizeof buf, "%s%lld.%05lld", sign, magnitude / 100000, magnitude % 100000);
    return buf;
}

std::string FormatFrequency(const FrequencyField& field, ByteOrder order) {
    const std::uint8_t first = FrequencyPair(field, order, 0);
    // An empty field is caught by its first pair, since 0xFF is above 0x99. Each BCD byte printed
    // in hex shows its decimal digits: 14 62 50 00 high byte first gives "14", "6", ".", "2",
    // "50", "00", which is "146.25000".
    if (first > 0x99)
        return std::string();
    const std::uint8_t second = FrequencyPair(field, order, 1);
    std::string text = Hex(first);
    text += kLowerHexDigits[second >> 4];
    text += '.';
    text += kLowerHexDigits[second & 0x0F];
    text += Hex2(FrequencyPair(field, order, 2));
    text += Hex2(FrequencyPair(field, order, 3));
    StripLeadingZeros(text);
    return text;
}

bool ParseFrequency(const std::string& text, ByteOrder order, FrequencyField& field) {
    if (text.empty()) {
        field = kEmptyFrequency;
        return true;
    }
    // Negative values are refused before rounding. The limit is checked on the rounded value
    // because rounding can raise it: 99999999 rounds to 100000000.
    const std::int64_t value = FrequencyTextValue(text);
    if (value < 0)
        return false;
    const std::int64_t rounded = RoundToChannelGrid(value);
    if (rounded > kMaxFieldFrequency)
        return false; // the field would lose the hundreds-of-MHz digit
    field = PackFrequency(rounded, order);
    return true;
}

int CheckFrequencyRange(const std::string& text, const ModelLimits& limits) {
    if (text.empty())
        return 0;
    // The unrounded value is compared, upper limit first; both limits count as inside.
    const std::int64_t value = FrequencyTextValue(text);
    if (value > limits.bandUpper)
        return 1;
    if (value < limits.bandLower)
        return -1;
    return 0;
}

std::string FormatBandLimit(int which, const ModelLimits& limits) {
    const std::int32_t limit = which <= 0 ? limits.bandLower : limits.bandUpper;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%03d.%05d", limit / 100000, limit % 100000);
    return buf;
}

std::string FormatBroadcastFrequency(const FrequencyField& field) {
    // Always read high byte first, and only five digits are shown: 10 75 00 gives "107.50".
    if (field[0] > 0x99)
        return std::string();
    std::string text = Hex(field[0]);
    text += kLowerHexDigits[field[1] >> 4];
    text += '.';
    text += kLowerHexDigits[field[1] & 0x0F];
    text += kLowerHexDigits[field[2] >> 4];
    StripLeadingZeros(text);
    return text;
}

bool ParseBroadcastFrequency(const std::string& text, const ModelLimits& limits,
                             FrequencyField& field) {
    if (text.empty()) {
        field = kEmptyFrequency;
        return true;
    }
    std::int64_t value = FrequencyTextValue(text);
    // Rounds to the nearest 5000 units (50 kHz), with halves going up: 10772500 becomes 10775000.
    // The clamped value is still range-checked because the FM limits themselves are not checked
    // here.
    value = ((value + 2500) / 5000) * 5000;
    if (value < limits.fmLower)
        value = limits.fmLower;
    if (value > limits.fmUpper)
        value = limits.fmUpper;
    if (value < 0 || value > kMaxFieldFrequency)
        return false;
    field = PackFrequency(value, ByteOrder::HighFirst);
    return true;
}

std::string FormatTone(const ToneField& field, ByteOrder order) {
    const ToneBytes tone = SplitTone(field, order);
    // A high byte of 0xFF means no tone. Below 0x80 the bytes are BCD tenths, so 06 70 gives
    // "67.0". From 0x80 on, the high byte's low nibble and the low byte give three octal digits,
    // and 0xC0 or above marks the inverted form: 80 23 gives "D023N", and C7 54 gives "D754I".
    if (tone.high == 0xFF)
        return std::string();
    if (tone.high < 0x80) {
        std::string text = Hex(tone.high);
        text += kLowerHexDigits[tone.low >> 4];
        text += '.';
        text += kLowerHexDigits[tone.low & 0x0F];
        return text;
    }
    std::string text = "D";
    text += kLowerHexDigits[tone.high & 0x0F];
    text += Hex2(tone.low);
    text += tone.high >= 0xC0 ? 'I' : 'N';
    return text;
}

ToneField ParseTone(const std::string& text, ByteOrder order, const ModelLimits& limits) {
    if (text.empty())
        return kNoTone;
    const char first = text[0];
    if (first == 'D' || first == 'd') {
        std::uint8_t high = 0x80;
        std::uint8_t low = 0x23; // D023N for every malformed code
        // A DCS text counts only with exactly five characters and three octal digits. A fifth
        // character of 'I' or 'i' marks inversion, and any other character counts as normal;
        // "D754I" packs to C7 54.
        if (text.size() == 5 && IsOctal(text[1]) && IsOctal(text[2]) && IsOctal(text[3])) {
            high = (text[4] == 'I' || text[4] == 'i') ? 0xC0 : 0x80;
            high = static_cast<std::uint8_t>(high | (text[1] - '0'));
            low = static_cast<std::uint8_t>((text[2] - '0') * 16 + (text[3] - '0'));
        }
        return JoinTone(high, low, order);
    }
    if (first >= '0' && first <= '9') {
        // One shifted place gives tenths: "67" and "67.05" both read 670, which packs as "0670" to
        // 06 70. Texts starting with a sign or a blank fall through to no tone.
        std::int64_t tone = ShiftedValue(text, 1);
        if (tone < limits.ctcssLowest)
            tone = limits.ctcssLowest;
        if (tone > limits.ctcssHighest)
            tone = limits.ctcssHighest;
        // Whatever the language file says, a CTCSS value must stay below the DCS marks.
        if (tone < 0)
            tone = 0;
        if (tone > 7999)
            tone = 7999;
        char digits[8];
        std::snprintf(digits, sizeof digits, "%04d", static_cast<int>(tone));
        return JoinTone(BcdPair(digits[0], digits[1]), BcdPair(digits[2], digits[3]), order);
    }
    return kNoTone;
}

std::string FormatTextField(const Image& image, int offset, int maxLength) {
    std::string bytes;
    // Stops at the first 0xFF or 0x00, after maxLength bytes, or at the end of the image.
    for (int i = 0; i < maxLength && InImage(offset + i); ++i) {
        const std::uint8_t b = image[static_cast<std::size_t>(offset + i)];
        if (b == 0xFF || b == 0x00)
            break;
        bytes += static_cast<char>(b);
    }
    return Cp1252ToUtf8(bytes);
}

void ParseTextField(const std::string& text, Image& image, int offset, int length) {
    const std::string bytes = Utf8ToCp1252(text);
    for (int i = 0; i < length && InImage(offset + i); ++i) {
        const auto at = static_cast<std::size_t>(offset + i);
        // Exactly `length` bytes are written where they fit in the image. Converted bytes beyond
        // `length` are dropped, and a short text is padded with 0xFF.
        image[at] = static_cast<std::size_t>(i) < bytes.size()
                        ? static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(i)])
                        : 0xFF;
    }
}

std::string FormatDigits(const Image& image, int offset, int first, int count) {
    std::string text;
    for (int k = first; k < first + count; ++k)
        text += kHexDigits[GetDigit(image, offset, k)];
    return text;
}

bool ParseDigits(const std::string& text, Image& image, int offset, int first) {
    if (first < 0)
        return false;
    // Digit k lies in byte offset + k / 2, so the first and last digits of the run decide whether
    // it fits. An empty text passes and writes nothing.
    const int last = first + static_cast<int>(text.size()) - 1;
    // Both ends of the run must lie in the image, or part of the digits would be dropped.
    if (!text.empty() && (!InImage(offset + first / 2) || !InImage(offset + last / 2)))
        return false;
    // Every character is checked before the first write, so one bad character leaves the image
    // unchanged.
    for (char c : text) {
        if (HexValue(c) < 0)
            return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i)
        SetDigit(image, offset, first + static_cast<int>(i),
                 static_cast<std::uint8_t>(HexValue(text[i])));
    return true;
}

std::string FormatCountedDigits(const Image& image, int offset) {
    if (!InImage(offset, kCountedCountByte + 1))
        return std::string();
    // An erased count byte (0xFF) is also above 8, so such a field shows as empty.
    const int count = image[static_cast<std::size_t>(offset + kCountedCountByte)];
    if (count > kCountedDigitsMax)
        return std::string();
    return FormatDigits(image, offset, 0, count);
}

bool ParseCountedDigits(const std::string& text, Image& image, int offset) {
    if (!InImage(offset, kCountedCountByte + 1) ||
        text.size() > static_cast<std::size_t>(kCountedDigitsMax))
        return false;
    if (!ParseDigits(text, image, offset, 0))
        return false;
    // The count is written last, and only after the digits succeed. Digits beyond the new count
    // keep their old values.
    image[static_cast<std::size_t>(offset + kCountedCountByte)] =
        static_cast<std::uint8_t>(text.size());
    return true;
}

std::string FormatDate(const Image& image, int offset) {
    // The bytes are printed in hex, so BCD bytes show as decimal digits; bytes 1 and 0 form the
    // first four, in that order.
    if (!InImage(offset, 4) || image[static_cast<std::size_t>(offset)] == 0xFF)
        return std::string();
    const auto at = static_cast<std::size_t>(offset);
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02X%02X-%02X-%02X", image[at + 1], image[at], image[at + 2],
                  image[at + 3]);
    return buf;
}

std::string FormatHertz(std::uint32_t hertz) {
    if (hertz > 1'000'000'000u)
        return "---.-----";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.5f", hertz / 1'000'000.0);
    return buf;
}

std::int64_t ParseHertz(const std::string& text) {
    if (text.empty())
        return -1;
    // Blanks and a '+' are skipped by hand because std::from_chars accepts neither. On failure
    // from_chars leaves megahertz at 0.0, and a '-' gives a negative value that is refused below.
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    if (i < text.size() && text[i] == '+')
        ++i;
    double megahertz = 0.0;
    // An unreadable text reads as 0, as the C library's conversion does.
    std::from_chars(text.data() + i, text.data() + text.size(), megahertz);
    const double hertz = megahertz * 1'000'000.0;
    if (!std::isfinite(hertz) || hertz < 0.0 || hertz > 4'294'967'295.0)
        return -1;
    const auto a = static_cast<std::int64_t>(hertz);
    // a drops any fractional Hertz. b is the nearest 2.5 kHz point and c the nearest 6.25 kHz
    // point, halves rounding up, and b wins only when it is strictly closer. For 146.0065 MHz, a =
    // 146006500, b = 146007500 (1000 off) and c = 146006250 (250 off), so c is returned.
    const std::int64_t b = (a + 1250) / 2500 * 2500;
    const std::int64_t c = (a + 3125) / 6250 * 6250;
    const std::int64_t result = std::llabs(b - a) < std::llabs(c - a) ? b : c;
    return result > 4'294'967'295LL ? -1 : result;
}

std::string FormatKeySetting(const Image& image, int modelIndex, int selector) {
    // Selector 0 reads one bit, and selectors 1..4 read one digit through the family's table. Any
    // other selector gives empty text.
    const bool large = IsLargeModel(modelIndex);
    if (selector == 0) {
        const bool on = large ? GetBit(image, kLargeKeyBitOffset, kLargeKeyBit)
                              : GetBit(image, kSmallKeyBitOffset, kSmallKeyBit);
        return on ? "1" : "0";
    }
    if (selector < 1 || selector >= kKeySelectors)
        return std::string();
    const DigitRef ref = (large ? kLargeKeyDigits : kSmallKeyDigits)[selector - 1];
    return std::string(1, kHexDigits[GetDigit(image, ref.offset, ref.digit)]);
}

bool ParseKeySetting(const std::string& text, Image& image, int modelIndex, int selector) {
    const bool large = IsLargeModel(modelIndex);
    if (selector == 0) {
        // Selector 0 always succeeds: exactly "1" sets the bit, and any other text clears it.
        if (large)
            SetBit(image, kLargeKeyBitOffset, kLargeKeyBit, text == "1");
        else
            SetBit(image, kSmallKeyBitOffset, kSmallKeyBit, text == "1");
        return true;
    }
    // Only the first character counts, so "A7" stores A.
    if (selector < 1 || selector >= kKeySelectors || text.empty() || HexValue(text[0]) < 0)
        return false;
    const DigitRef ref = (large ? kLargeKeyDigits : kSmallKeyDigits)[selector - 1];
    SetDigit(image, ref.offset, ref.digit, static_cast<std::uint8_t>(HexValue(text[0])));
    return true;
}

} // namespace torvak
