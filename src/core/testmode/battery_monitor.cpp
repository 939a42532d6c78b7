/*
 * Reads the radio's information text through the test link to get the battery voltage, and
 * converts between millivolts and the dialog's volts text.
 */
#include "testmode/battery_monitor.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "testmode/number_text.h"
#include "testmode/test_link.h"

namespace torvak {

// Only a TestCommand result of exactly 1 counts as an answer; any other result leaves m_last as it
// was.
std::optional<int> CBatteryMonitor::Poll() {
    if (TestCommand(TestCode::ReadInfo, m_link) != 1)
        return std::nullopt;
    m_last = BatteryMillivolts(m_link.infoText);
    return m_last;
}

std::string CBatteryMonitor::VoltsText(int millivolts) {
    // Widened to 64 bits so negating INT_MIN cannot overflow. For example, -1500 gives "-1.500"
    // and 5 gives "0.005".
    const std::int64_t value = millivolts;
    const std::int64_t magnitude = value < 0 ? -value : value;
    std::string fraction = std::to_string(magnitude % 1000);
    fraction.insert(0, 3 - fraction.size(), '0');
    return (value < 0 ? "-" : "") + std::to_string(magnitude / 1000) + "." + fraction;
}

// "7.4" gives 7400. The clamp is needed because ParseScaledDecimal can return up to ±2^62.
int CBatteryMonitor::MillivoltsFromText(const std::string& text) {
    return static_cast<int>(
        std::clamp<std::int64_t>(ParseScaledDecimal(text, 3), INT_MIN, INT_MAX));
}

} // namespace torvak
