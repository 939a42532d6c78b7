#include "widgets/focus_return.h"

#include <QKeyEvent>

namespace torvak {

void ReturnFocus(QWidget* edit, const QPointer<QWidget>& owner, bool orNext) {
    if (!owner.isNull()) {
        owner->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (QWidget* parent = edit->parentWidget()) {
        parent->setFocus(Qt::OtherFocusReason);
        // A parent that takes no focus leaves it on the edit; then act as if there
        // were none and move on, so that the end of the edit is still noticed.
        if (!edit->hasFocus() || !orNext) {
            return;
        }
    }
    if (orNext) {
        if (QWidget* next = edit->nextInFocusChain(); next != nullptr && next != edit) {
            next->setFocus(Qt::TabFocusReason);
        }
    }
}

bool EndEditOnKey(QLineEdit* edit, QKeyEvent* event, QString& savedText,
                  const QPointer<QWidget>& owner, bool orNext) {
    const int key = event->key();
    if (!IsEndEditKey(key)) {
        return false;
    }
    if (key == Qt::Key_Escape) {
        edit->setText(savedText);
    } else {
        savedText = edit->text();
    }
    event->accept(); // the dialog neither presses its default button nor cancels
    ReturnFocus(edit, owner, orNext);
    return true;
}

bool ClaimEndEditKeys(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride &&
        IsEndEditKey(static_cast<QKeyEvent*>(event)->key())) {
        event->accept();
        return true;
    }
    return false;
}

bool IsEndEditKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

} // namespace torvak
