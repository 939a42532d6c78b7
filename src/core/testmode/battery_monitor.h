#pragma once
// CBatteryMonitor: the radio side of the battery dialog, which asks the radio
// for its information text every second and shows the voltage it reports.

#include <optional>
#include <string>

namespace torvak {

struct TestLinkContext;

class CBatteryMonitor {
public:
    /// Dialog's poll period.
    static constexpr int kPollMs = 1000;
    /// Initial text of the operator's battery field.
    static constexpr const char* kDefaultBatteryText = "7.400";

    explicit CBatteryMonitor(TestLinkContext& link) : m_link(link) {}

    /// ReadInfo; on success the voltage the radio reports, in millivolts (also kept as the last
    /// reading). Nothing when the radio did not answer; the last reading stays.
    std::optional<int> Poll();
    /// The last voltage read from the radio; nothing before the first successful poll.
    std::optional<int> LastMillivolts() const { return m_last; }

    /// Millivolts as volts with three decimals ("7.400"), as the dialog shows them.
    static std::string VoltsText(int millivolts);
    /// A typed volts text as millivolts: its leading number times 1000, fraction dropped.
    static int MillivoltsFromText(const std::string& text);

private:
    TestLinkContext& m_link;
    std::optional<int> m_last;
};

} // namespace torvak
