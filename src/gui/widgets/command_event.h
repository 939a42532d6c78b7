#pragma once
// Requests that windows post to the main window instead of calling it directly,
// so that a click is fully processed before the command runs.

#include <QEvent>

class QWidget;

namespace torvak {

/// A queued command id for the main window (menu commands and the hidden Test Mode command).
class CCommandEvent : public QEvent {
public:
    static QEvent::Type EventType();
    explicit CCommandEvent(int commandId) : QEvent(EventType()), m_commandId(commandId) {}
    int CommandId() const { return m_commandId; }

private:
    int m_commandId;
};

/// A queued request to show the view with the given index.
class CShowViewEvent : public QEvent {
public:
    static QEvent::Type EventType();
    explicit CShowViewEvent(int viewIndex) : QEvent(EventType()), m_viewIndex(viewIndex) {}
    int ViewIndex() const { return m_viewIndex; }

private:
    int m_viewIndex;
};

/// The main window that `widget` belongs to (a QMainWindow up the parent chain or the
/// application's one top-level main window); nullptr when there is none.
QWidget* FindMainWindow(QWidget* widget);

/// Posts the command to the main window of `widget`; false when no main window exists.
bool PostCommand(QWidget* widget, int commandId);

} // namespace torvak
