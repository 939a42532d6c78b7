#pragma once
// CGuiAlignmentOperator: the person at the bench, as the window asks them: the
// battery, frequency and power dialogs and the message boxes. Within one action of
// the user (a button, a cell click) a communication error is shown once only.

#include <functional>
#include <string>

#include "testmode/alignment_operator.h"

class QWidget;

namespace torvak {

class XmlDocument;

class CGuiAlignmentOperator : public CAlignmentOperator {
public:
    CGuiAlignmentOperator(XmlDocument& language, QWidget* parent);

    /// Called when the block changed as a whole.
    std::function<void()> onBlockChanged;
    /// Called with the radio's information text (8-bit bytes).
    std::function<void(const std::string&)> onInfoText;
    /// Called after a successful Read, before its message.
    std::function<void()> onReadSuccess;

    /// A new action of the user starts: its first communication error will be shown.
    void BeginAction() { m_commErrorShown = false; }
    bool CommErrorShown() const { return m_commErrorShown; }

    std::optional<int> AskBatteryMillivolts(CBatteryMonitor& monitor) override;
    std::optional<std::int64_t> AskRealFrequency(std::int64_t rxHz, std::int64_t txHz) override;
    bool ConfirmReceiveFrequency(std::int64_t rxHz, std::int64_t txHz) override;
    void RunPowerDialog(CPowerAdjuster& adjuster) override;
    void ShowMessage(AlignMessage message) override;
    void ShowInfoText(const std::string& infoText) override;
    void BlockChanged() override;

private:
    XmlDocument& m_language;
    QWidget* m_parent;
    bool m_commErrorShown = false;
};

} // namespace torvak
