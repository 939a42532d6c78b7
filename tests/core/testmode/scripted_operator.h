/*
 * CScriptedOperator answers each question from public fields a test sets beforehand and appends
 * every argument it receives to the record vectors. The battery question polls the monitor
 * batteryPolls times before giving its answer. The power dialog replays the scrolls list against
 * the adjuster, records what each scroll returned and the value after it, and then closes the
 * adjuster. Records only grow, so a test reads them after the procedure has run.
 */
#pragma once
// An operator with scripted answers that records what the procedures asked and showed.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "testmode/alignment_operator.h"
#include "testmode/battery_monitor.h"
#include "testmode/power_adjuster.h"

namespace torvak::test {

class CScriptedOperator : public CAlignmentOperator {
public:
    // Answers.
    int batteryPolls = 1;                 ///< polls of the radio before OK
    std::optional<int> batteryMillivolts; ///< nothing: Cancel
    std::optional<std::int64_t> realHz;   ///< nothing: Cancel
    bool receiveOk = true;
    // The same list is replayed in full by every power dialog the procedure opens.
    std::vector<std::pair<ScrollAction, int>> scrolls;

    // Records.
    std::vector<std::optional<int>> radioReadings;
    std::vector<std::pair<std::int64_t, std::int64_t>> transmitAsked;
    std::vector<std::pair<std::int64_t, std::int64_t>> receiveAsked;
    struct PowerDialog {
        std::string titleKey;
        int minimum = 0;
        int maximum = 0;
        int start = 0;
        std::vector<int> values;
        std::vector<bool> sent;
    };
    std::vector<PowerDialog> powerDialogs;
    std::vector<AlignMessage> messages;
    std::vector<std::string> infoTexts;
    int blockChanges = 0;

    std::optional<int> AskBatteryMillivolts(CBatteryMonitor& monitor) override {
        for (int i = 0; i < batteryPolls; ++i)
            radioReadings.push_back(monitor.Poll());
        return batteryMillivolts;
    }
    std::optional<std::int64_t> AskRealFrequency(std::int64_t rxHz, std::int64_t txHz) override {
        transmitAsked.emplace_back(rxHz, txHz);
        return realHz;
    }
    bool ConfirmReceiveFrequency(std::int64_t rxHz, std::int64_t txHz) override {
        receiveAsked.emplace_back(rxHz, txHz);
        return receiveOk;
    }
    void RunPowerDialog(CPowerAdjuster& adjuster) override {
        // Title, limits and starting value are captured before any scroll, so start shows the
        // adjuster's initial value.
        PowerDialog dialog{
            adjuster.TitleKey(), adjuster.Minimum(), adjuster.Maximum(), adjuster.Value(), {}, {}};
        for (const auto& [action, position] : scrolls) {
            dialog.sent.push_back(adjuster.Scroll(action, position));
            dialog.values.push_back(adjuster.Value());
        }
        // The adjuster is closed even when no scrolls are scripted.
        adjuster.Close();
        powerDialogs.push_back(dialog);
    }
    void ShowMessage(AlignMessage message) override { messages.push_back(message); }
    void ShowInfoText(const std::string& infoText) override { infoTexts.push_back(infoText); }
    void BlockChanged() override { ++blockChanges; }
};

} // namespace torvak::test
