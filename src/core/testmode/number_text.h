#pragma once
// Reading numbers the way the alignment bench takes them from files and typed
// fields: the leading number part of a text, nothing readable giving 0.

#include <cstdint>
#include <string>

namespace torvak {

/// Leading decimal integer (blanks, then an optional sign, then digits); 0 when none.
/// Values beyond +-2^62 are held at that bound instead of overflowing.
std::int64_t ParseLeadingInt(const std::string& text);

/// Leading decimal number with an optional fraction, times 10^decimals, fraction dropped
/// ("7.85" with 3 decimals gives 7850). Exact: no binary floating point on the way.
std::int64_t ParseScaledDecimal(const std::string& text, int decimals);

} // namespace torvak
