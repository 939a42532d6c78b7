#pragma once
// The test link: sixteen short transactions with a radio on line (connect,
// enter and leave its test state, read its information text, read and write
// its alignment area and power values), each in a 1 KB-family and an 8 KB-family
// variant. They run on the caller's thread over the shared port.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "radio/image.h"

namespace torvak {

class CSerial;

/// Transaction codes of TestCommand.
enum class TestCode : int {
    Connect = 0,              ///< open (or search) and shake hands; the port stays open
    EnterTest = 1,            ///< switch the radio into its test state (opens or searches)
    ReadLowPower = 2,         ///< power value of the low power slot
    ReadHighPower = 3,        ///< power value of the high power slot
    WritePower = 4,           ///< the context's power value into the slot last read
    LeaveTest = 5,            ///< leave the test state and close the port
    ReadAlignment = 6,        ///< alignment area into the image
    ReadInfo = 7,             ///< the radio's information text
    ReadChannel = 8,          ///< channel record (argument = channel number) into the image
    WriteAlignment = 9,       ///< alignment area from the image
    WriteAlignmentWord1 = 10, ///< freq_adj word from the image
    WriteAlignmentWord2 = 11, ///< btt_adj word from the image
    ToggleToState0 = 12,      ///< switch to state 0 (one retry)
    ToggleToState1 = 13,      ///< switch to state 1 (one retry)
    SendChannelNumber = 14,   ///< 8 KB: select channel (argument); 1 KB: nothing
    EndAndClose = 15,         ///< end command, close the port
};

/// What one caller's transactions share: the shared port and document image they work on,
/// the port settings, and what earlier transactions left for later ones.
struct TestLinkContext {
    CSerial* serial = nullptr; ///< the shared port
    Image* image = nullptr;    ///< the document's radio image (read into, written from)
    int modelIndex = 0;        ///< 3 and 4 use the 8 KB variants
    bool autoport = true;      ///< search all ports when connecting
    int port = 1;              ///< configured port; a search that finds the radio elsewhere sets it
    /// The main window's ShowPortStatus(p); called with the configured port after connecting.
    std::function<void(int)> showPortStatus;
    /// Nonzero stops a port search before its next candidate.
    const std::atomic<std::int32_t>* cancel = nullptr;
    /// Called after every transaction, so a window can repaint between them.
    std::function<void()> afterTransaction;

    std::string infoText; ///< radio's information text (8-bit code page bytes), from ReadInfo
    int powerValue = 0;   ///< byte 4 of the ReadLowPower / ReadHighPower reply; WritePower sends it
    int powerSlot = 0;    ///< 2 after ReadLowPower, 3 after ReadHighPower

    /// Forgets what earlier transactions left (info text, power value and slot).
    void ResetTransient() {
        infoText.clear();
        powerValue = 0;
        powerSlot = 0;
    }
};

/// Runs transaction `code` (0..15) in the variant of the context's model. 1 = success, 0 =
/// failure (codes 5, 14 and 15 always give 0). `argument` is used by codes 8 and 14 only.
int TestCommand(int code, TestLinkContext& context, int argument = 0);
/// TestCommand by name.
int TestCommand(TestCode code, TestLinkContext& context, int argument = 0);

/// Battery voltage in millivolts from the "BA:<volts>V" field of an information text; 7400
/// when the field is missing or too short.
int BatteryMillivolts(const std::string& infoText);

/// Channel number from the "CH:<n>" line of an information text; `fallback` when the line is
/// missing or too short.
int RadioChannelFromInfo(const std::string& infoText, int fallback = 1);

/// True when the information text carries a firmware field ("FW:"), the sign of a radio that can
/// go on line.
bool InfoHasFirmware(const std::string& infoText);

} // namespace torvak
