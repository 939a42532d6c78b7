/*
 * Makes a drop-down list that hands the focus back to its owner on Enter, Return or Esc. Esc first
 * reselects the first item whose text begins with the saved text.
 */
#include "widgets/add_box.h"

#include <QKeyEvent>

#include "widgets/focus_return.h"

namespace torvak {

CAddBox::CAddBox(QWidget* parent) : QComboBox(parent) {}

void CAddBox::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (IsEndEditKey(key)) {
        if (key == Qt::Key_Escape) {
            // Only the first matching item is taken; with no match the current selection stays.
            for (int i = 0; i < count(); ++i) {
                if (itemText(i).startsWith(m_savedText)) {
                    setCurrentIndex(i);
                    break;
                }
            }
        }
        // With orNext false, and with neither an owner nor a parent, the focus stays where it is.
        ReturnFocus(this, m_owner, false);
    }
    QComboBox::keyPressEvent(event);
}

} // namespace torvak
