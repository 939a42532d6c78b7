#pragma once
// Where the keyboard focus goes when an in-place edit is finished with Enter or Esc.

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace torvak {

/// Gives the focus to `owner` when it is alive, else to the parent of `edit`; when
/// neither exists and `orNext` is set, to the widget after `edit` in the focus chain.
/// Losing the focus this way runs the owner's end-of-edit handling.
void ReturnFocus(QWidget* edit, const QPointer<QWidget>& owner, bool orNext);

/// True for the keys that end an in-place edit (Return, Enter, Escape).
bool IsEndEditKey(int key);

/// Claims Enter and Esc in a shortcut-override event, so that no dialog shortcut (default
/// button, reject) takes them before the edit sees them. True when the event was claimed.
bool ClaimEndEditKeys(QEvent* event);

/// Ends an in-place edit on Enter (the text is kept) or Esc (the text saved at the start comes
/// back), then returns the focus as ReturnFocus does. False for any other key.
bool EndEditOnKey(QLineEdit* edit, QKeyEvent* event, QString& savedText,
                  const QPointer<QWidget>& owner, bool orNext);

} // namespace torvak
