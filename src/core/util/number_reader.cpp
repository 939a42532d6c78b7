/*
 * Parses digit strings into bounded integers without overflow. ReadScaledDecimal and ReadUnsigned
 * pass each digit through AppendDigit, which refuses a step that would pass the caller's limit.
 * ReadInteger turns its signed range into a magnitude limit for ReadUnsigned and then puts the
 * sign back.
 */
#include "util/number_reader.h"

namespace torvak {

namespace {

/// value * base + digit when the result stays at most `maximum`; false otherwise, with
/// `value` untouched.
bool AppendDigit(std::uint64_t& value, unsigned base, unsigned digit, std::uint64_t maximum) {
    // The test is written as (maximum - digit) / base so that the check itself cannot overflow,
    // and digit > maximum is tested first so the subtraction cannot wrap. With maximum 100 and
    // base 10, value 10 accepts digit 0 (10 ≤ 10) but refuses digit 1 (10 > 99 / 10 = 9).
    if (digit > maximum || value > (maximum - digit) / base)
        return false;
    value = value * base + digit;
    return true;
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return 99;
}

} // namespace

std::optional<std::int64_t> ReadScaledDecimal(std::string_view text, int decimals,
                                              std::int64_t maximum) {
    if (decimals < 0 || decimals > 9 || maximum < 0)
        return std::nullopt;
    const std::uint64_t limit = static_cast<std::uint64_t>(maximum);
    std::uint64_t value = 0;
    int taken = -1; // decimals read so far; -1 before the point
    bool anyDigit = false;
    for (char c : text) {
        if (c == '.' && taken < 0) {
            taken = 0;
            continue;
        }
        if (c < '0' || c > '9')
            return std::nullopt;
        anyDigit = true;
        // taken reaches decimals only after the point. So with decimals 0, any digit after the
        // point lands here: "7.0" reads as 7 and "7.5" reads as nothing.
        if (taken >= decimals) {
            // Digits beyond the field's resolution carry no value; only zeros may stand there.
            if (c != '0')
                return std::nullopt;
            continue;
        }
        if (taken >= 0)
            ++taken;
        if (!AppendDigit(value, 10, static_cast<unsigned>(c - '0'), limit))
            return std::nullopt;
    }
    if (!anyDigit)
        return std::nullopt;
    // This pads the value to the full scale. For "146.52" with decimals 5, the point sets taken to
    // 0 and "52" raises it to 2, giving 14652. This loop then appends three zeros, giving
    // 14652000.
    for (int d = taken < 0 ? 0 : taken; d < decimals; ++d) {
        if (!AppendDigit(value, 10, 0, limit))
            return std::nullopt;
    }
    return static_cast<std::int64_t>(value);
}

std::optional<std::int64_t> ReadInteger(std::string_view text, std::int64_t minimum,
                                        std::int64_t maximum) {
    if (minimum > maximum)
        return std::nullopt;
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    // The magnitude limit on this side of zero, computed without overflow.
    std::uint64_t limit = 0;
    if (negative) {
        if (minimum >= 0)
            return std::nullopt;
        // The magnitude is computed as -(minimum + 1) + 1 so no step overflows. For minimum
        // INT64_MIN, -(minimum + 1) is INT64_MAX, and the +1 after the cast gives 2^63, which fits
        // only in uint64.
        limit = static_cast<std::uint64_t>(-(minimum + 1)) + 1;
    } else {
        if (maximum < 0)
            return std::nullopt;
        limit = static_cast<std::uint64_t>(maximum);
    }
    std::optional<std::uint64_t> magnitude = ReadUnsigned(text, 10, limit);
    if (!magnitude)
        return std::nullopt;
    if (!negative)
        return static_cast<std::int64_t>(*magnitude);
    if (*magnitude == 0)
        return minimum <= 0 && maximum >= 0 ? std::optional<std::int64_t>(0) : std::nullopt;
    // Subtracting one before negating and again afterwards keeps a magnitude of 2^63 from
    // overflowing: it becomes -(2^63 - 1) - 1, which is INT64_MIN.
    const std::int64_t value = -static_cast<std::int64_t>(*magnitude - 1) - 1;
    if (value > maximum)
        return std::nullopt;
    return value;
}

std::optional<std::uint64_t> ReadUnsigned(std::string_view text, int base, std::uint64_t maximum) {
    if (text.empty() || base < 2 || base > 16)
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        const int digit = DigitValue(c);
        if (digit >= base)
            return std::nullopt;
        if (!AppendDigit(value, static_cast<unsigned>(base), static_cast<unsigned>(digit), maximum))
            return std::nullopt;
    }
    return value;
}

} // namespace torvak
