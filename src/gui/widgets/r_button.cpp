/*
 * Makes a push button that posts the test mode command on a Shift plus right press, before the
 * usual press handling.
 */
#include "widgets/r_button.h"

#include <QMouseEvent>

#include "widgets/command_event.h"

namespace torvak {

CRButton::CRButton(QWidget* parent) : QPushButton(parent) {}

void CRButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton && (event->modifiers() & Qt::ShiftModifier)) {
        PostCommand(this, kTestModeCommand);
    }
    QPushButton::mousePressEvent(event);
}

} // namespace torvak
