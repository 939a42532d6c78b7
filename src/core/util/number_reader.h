#pragma once
// Reading numbers out of text that came from outside (CSV rows, YAML values, .ini
// files, typed text) without ever doing arithmetic the value cannot hold: every
// digit is checked against the limit before it is added, so an over-long run of
// digits is refused instead of wrapping or overflowing.

#include <cstdint>
#include <optional>
#include <string_view>

namespace torvak {

/// A plain decimal number without sign ("146.52", "5", ".5", "7.") as an integer scaled by
/// 10^decimals (ReadScaledDecimal("146.52", 5, ...) == 14652000). Nothing for an empty text,
/// any character other than digits and one point, non-zero digits beyond `decimals`, or a
/// scaled value above `maximum`. `decimals` is 0..9.
std::optional<std::int64_t> ReadScaledDecimal(std::string_view text, int decimals,
                                              std::int64_t maximum);

/// An integer of decimal digits with an optional leading '-' ("42", "-7"). Nothing for any
/// other character, an empty text, or a value outside minimum..maximum.
std::optional<std::int64_t> ReadInteger(std::string_view text, std::int64_t minimum,
                                        std::int64_t maximum);

/// Unsigned digits of the given base (2..16, letters in either case) as a value. Nothing for
/// any other character, an empty text, or a value above `maximum`.
std::optional<std::uint64_t> ReadUnsigned(std::string_view text, int base, std::uint64_t maximum);

} // namespace torvak
