#pragma once
// The main window's test-mode commands: Test Mode (after the alignment password, which
// the main window asks), High Power and Low Power (after the frequency password).

#include "testmode/test_link.h"

namespace torvak {

class CProgramApp;

/// A test link on the program's shared port, for the document's image and model, with the
/// port settings; the main window's status bar shows the port, and the window repaints
/// between transactions.
TestLinkContext MakeTestLink(CProgramApp& app);
/// Keeps the port a search found (the link's `port`) in the settings.
void KeepFoundPort(CProgramApp& app, const TestLinkContext& link);

/// Test Mode (32788): the test mode dialog.
void RunTestModeCommand(CProgramApp& app);
/// High Power (32792, `high`) and Low Power (32793): the power dialog on a connected radio.
void RunWindowPowerCommand(CProgramApp& app, bool high);

} // namespace torvak
