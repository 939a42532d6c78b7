/*
 * Makes an editable drop-down list that hands the focus back to its owner on Enter, Return or Esc.
 * Esc first puts back the text saved when editing began.
 */
#include "widgets/code_box.h"

#include <QKeyEvent>

#include "widgets/focus_return.h"

namespace torvak {

CCodeBox::CCodeBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
}

void CCodeBox::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (IsEndEditKey(key)) {
        if (key == Qt::Key_Escape) {
            setEditText(m_savedText);
        }
        ReturnFocus(this, m_owner, false);
    }
    QComboBox::keyPressEvent(event);
}

} // namespace torvak
