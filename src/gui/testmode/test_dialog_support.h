#pragma once
// Small things the test-mode dialogs share.

#include <QString>

class QWidget;

namespace torvak {

/// Gives every input field of `form` that has a caption label (its buddy) the label's text,
/// without the mnemonic mark, as its accessible name. Run again after the texts change.
void NameFieldsAfterLabels(QWidget* form);

/// Frequencies in Hz as the dialogs show them ("446.00625"); empty for a missing one (< 0).
QString HertzText(long long hertz);

} // namespace torvak
