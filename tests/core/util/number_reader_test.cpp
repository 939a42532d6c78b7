// The shared number reader: values as the fields hold them, and no arithmetic on digits
// that would not fit (the reader refuses before a value can overflow or wrap).

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "util/number_reader.h"

namespace torvak {
namespace {

// The text, the number of decimal places kept in the scaled integer, the largest accepted result,
// and the expected value, where nullopt means refused.
struct ScaledCase {
    const char* text;
    int decimals;
    std::int64_t maximum;
    std::optional<std::int64_t> expected;
};

TEST(NumberReader, ScaledDecimals) {
    constexpr std::int64_t kBig = std::numeric_limits<std::int64_t>::max();
    // The result is the value times 10 to the power decimals: 146.52 with 5 gives 14652000, and .5
    // with 1 gives 5. Fraction digits past the resolution are accepted only when zero. The maximum
    // is inclusive, so 999.9 gives 9999 while 1000.0 would be 10000. A sign, exponent, space, lone
    // point or second point is refused.
    const ScaledCase cases[] = {
        {"146.52", 5, kBig, 14652000},
        {"5", 1, kBig, 50},
        {".5", 1, kBig, 5},
        {"7.", 0, kBig, 7},
        {"88.50000", 1, kBig, 885}, // zeros beyond the resolution are harmless
        {"88.55", 1, kBig, std::nullopt},
        {"999.9", 1, 9999, 9999},
        {"1000.0", 1, 9999, std::nullopt},
        {"429496818.1", 1, 9999, std::nullopt}, // wrapped to 88.5 Hz through an int once
        {"99999999999999999999999999", 0, kBig, std::nullopt},
        {"9223372036854775807", 0, kBig, kBig},
        {"9223372036854775808", 0, kBig, std::nullopt},
        {"922337203685477580.8", 1, kBig, std::nullopt},
        {"", 1, kBig, std::nullopt},
        {".", 1, kBig, std::nullopt},
        {"1.2.3", 1, kBig, std::nullopt},
        {"-1", 0, kBig, std::nullopt},
        {"1e3", 0, kBig, std::nullopt},
        {" 1", 0, kBig, std::nullopt},
    };
    for (const ScaledCase& c : cases)
        EXPECT_EQ(ReadScaledDecimal(c.text, c.decimals, c.maximum), c.expected) << c.text;
}

TEST(NumberReader, Integers) {
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // Both bounds are inclusive. A leading minus is read but a plus is not, and the int64 minimum
    // itself is reached.
    EXPECT_EQ(ReadInteger("42", 0, 100), 42);
    EXPECT_EQ(ReadInteger("-7", -10, 10), -7);
    EXPECT_EQ(ReadInteger("101", 0, 100), std::nullopt);
    EXPECT_EQ(ReadInteger("-11", -10, 10), std::nullopt);
    EXPECT_EQ(ReadInteger("-1", 0, 10), std::nullopt);
    EXPECT_EQ(ReadInteger("-9223372036854775808", kMin, kMax), kMin);
    EXPECT_EQ(ReadInteger("-9223372036854775809", kMin, kMax), std::nullopt);
    EXPECT_EQ(ReadInteger("9223372036854775807", kMin, kMax), kMax);
    EXPECT_EQ(ReadInteger("-", kMin, kMax), std::nullopt);
    EXPECT_EQ(ReadInteger("+1", kMin, kMax), std::nullopt);
}

TEST(NumberReader, UnsignedInAnyBase) {
    // Digits are read in the given base and checked against an inclusive maximum. A digit outside
    // the base (8 in octal), a maximum of 0, or empty text is refused. The full uint64 range is
    // reached exactly.
    EXPECT_EQ(ReadUnsigned("754", 10, 777), 754u);
    EXPECT_EQ(ReadUnsigned("99999999999", 10, 777), std::nullopt); // the DCS code of a bad row
    EXPECT_EQ(ReadUnsigned("ff", 16, 255), 255u);
    EXPECT_EQ(ReadUnsigned("1FF", 16, 255), std::nullopt);
    EXPECT_EQ(ReadUnsigned("8", 8, 1000), std::nullopt);
    EXPECT_EQ(ReadUnsigned("5", 10, 0), std::nullopt);
    EXPECT_EQ(ReadUnsigned("18446744073709551615", 10, std::numeric_limits<std::uint64_t>::max()),
              std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(ReadUnsigned("18446744073709551616", 10, std::numeric_limits<std::uint64_t>::max()),
              std::nullopt);
    EXPECT_EQ(ReadUnsigned("", 10, 5), std::nullopt);
}

} // namespace
} // namespace torvak
