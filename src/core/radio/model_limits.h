#pragma once
// The six limits a document keeps for its radio: band and broadcast band in
// 10 Hz units, CTCSS range in 0.1 Hz units.

#include <cstdint>

namespace torvak {

/// Band, broadcast band and CTCSS limits of the document, in the order they are stored.
struct ModelLimits {
    std::int32_t bandLower = 10000000; ///< 100.00000 MHz
    std::int32_t bandUpper = 90000000; ///< 900.00000 MHz
    std::int32_t fmLower = 10000000;   ///< 100.00000 MHz
    std::int32_t fmUpper = 200000000;  ///< 2000.00000 MHz
    std::int32_t ctcssLowest = 670;    ///< 67.0 Hz
    std::int32_t ctcssHighest = 2503;  ///< 250.3 Hz
    bool operator==(const ModelLimits&) const = default;
};

} // namespace torvak
