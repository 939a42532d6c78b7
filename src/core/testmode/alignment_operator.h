#pragma once
// CAlignmentOperator: what the alignment procedures need from the person at the
// bench. The GUI answers with its dialogs, the command line with prompts, the
// tests with scripted answers.

#include <cstdint>
#include <optional>
#include <string>

namespace torvak {

class CBatteryMonitor;
class CPowerAdjuster;

/// Messages the procedures show; their texts are "DLG_WR" keys of the language file.
enum class AlignMessage {
    ReadSuccess,  ///< text "s_readsucc", caption "read", no icon
    WriteSuccess, ///< text "s_writesucc", caption "write", no icon
    CommError,    ///< text "s_commerr", caption "s_err", error icon
};

/// The "DLG_WR" keys of a message: text key, caption key, and whether it is an error.
struct AlignMessageKeys {
    const char* text;
    const char* caption;
    bool error;
};
/// The language-file keys of `message` (section "DLG_WR").
AlignMessageKeys MessageKeys(AlignMessage message);

class CAlignmentOperator {
public:
    virtual ~CAlignmentOperator() = default;

    /// Battery dialog: `monitor` reads the radio's voltage (poll it every second and show
    /// CBatteryMonitor::VoltsText). The battery voltage the operator measured, in millivolts,
    /// or nothing when the dialog was cancelled.
    virtual std::optional<int> AskBatteryMillivolts(CBatteryMonitor& monitor) = 0;

    /// Frequency dialog for the transmitter (mode 1): shows the channel's transmit frequency
    /// and returns the real frequency the operator measured, in Hz, or nothing on Cancel.
    virtual std::optional<std::int64_t> AskRealFrequency(std::int64_t rxHz, std::int64_t txHz) = 0;

    /// Frequency dialog for the receiver (mode 0): shows the receive frequency; true on OK.
    virtual bool ConfirmReceiveFrequency(std::int64_t rxHz, std::int64_t txHz) = 0;

    /// Power dialog: lets the operator move the value with `adjuster.Scroll` (each change goes
    /// to the radio) and returns when the dialog closes, after calling `adjuster.Close()`.
    virtual void RunPowerDialog(CPowerAdjuster& adjuster) = 0;

    /// Shows a message box.
    virtual void ShowMessage(AlignMessage message) = 0;
    /// The radio's information text changed (raw 8-bit bytes as the radio sent them).
    virtual void ShowInfoText(const std::string& infoText) = 0;
    /// The test-mode block changed as a whole: redraw every row.
    virtual void BlockChanged() = 0;
};

} // namespace torvak
