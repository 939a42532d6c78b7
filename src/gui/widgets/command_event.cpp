/*
 * Registers one custom event type per event class on first use, and delivers posted commands to
 * the main window found from a widget.
 */
#include "widgets/command_event.h"

#include <QApplication>
#include <QMainWindow>
#include <QWidget>

namespace torvak {

QEvent::Type CCommandEvent::EventType() {
    // The type is registered only on the first call and reused after that, because a
    // function-local static is initialised once.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

QEvent::Type CShowViewEvent::EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// The parent chain is searched first, so a widget inside a main window finds that window;
// otherwise the first top-level main window is used.
QWidget* FindMainWindow(QWidget* widget) {
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (qobject_cast<QMainWindow*>(w) != nullptr) {
            return w;
        }
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(w) != nullptr) {
            return w;
        }
    }
    return nullptr;
}

bool PostCommand(QWidget* widget, int commandId) {
    QWidget* mainWindow = FindMainWindow(widget);
    if (mainWindow == nullptr) {
        return false;
    }
    // The event is queued rather than sent. postEvent takes ownership of the event and delivers it
    // after the current event has been handled.
    QCoreApplication::postEvent(mainWindow, new CCommandEvent(commandId));
    return true;
}

} // namespace torvak
