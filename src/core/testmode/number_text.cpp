/*
 * Parses the leading number of a text by hand, with no locale and no floating point. The text may
 * have blanks, an optional sign and digits. ParseScaledDecimal also takes a fraction, cut or
 * padded to the requested decimals. Both parsers grow the value through AddDigit, which pins it at
 * 2^62 instead of overflowing.
 */
#include "testmode/number_text.h"

namespace torvak {

namespace {

constexpr std::int64_t kLimit = std::int64_t{1} << 62;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

/// Skips blanks and reads a sign; returns the index of the first digit candidate.
std::size_t SkipBlanksAndSign(const std::string& text, bool& negative) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' ||
                               text[i] == '\n' || text[i] == '\v' || text[i] == '\f'))
        ++i;
    negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    return i;
}

// Once the value reaches kLimit / 10, one more digit could pass 2^62, so the result sticks at
// kLimit. Later digits keep it there, since kLimit is itself past the threshold.
std::int64_t AddDigit(std::int64_t value, char digit) {
    if (value >= kLimit / 10)
        return kLimit;
    return value * 10 + (digit - '0');
}

} // namespace

std::int64_t ParseLeadingInt(const std::string& text) {
    bool negative = false;
    std::size_t i = SkipBlanksAndSign(text, negative);
    std::int64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        value = AddDigit(value, text[i]);
    return negative ? -value : value;
}

std::int64_t ParseScaledDecimal(const std::string& text, int decimals) {
    bool negative = false;
    std::size_t i = SkipBlanksAndSign(text, negative);
    std::int64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        value = AddDigit(value, text[i]);
    int taken = 0;
    // Fraction digits beyond `decimals` are ignored and missing ones are padded with zeros. At 3
    // decimals, "7.85" reads 785 and pads to 7850, while "7.8569" stops at 7856.
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && IsDigit(text[i]) && taken < decimals; ++i, ++taken)
            value = AddDigit(value, text[i]);
    }
    for (; taken < decimals; ++taken)
        value = AddDigit(value, '0');
    return negative ? -value : value;
}

} // namespace torvak
