/*
 * Holds one editor view in a sub-window that deletes itself on close, unless the close rule says
 * the window is only hidden.
 */
#include "frame/child_frame.h"

#include <QCloseEvent>

#include "views/editor_view.h"

namespace torvak {

CChildFrame::CChildFrame(CEditorView* view, CloseRule closeRule)
    : m_view(view), m_closeRule(std::move(closeRule)) {
    setWidget(view);
    setAttribute(Qt::WA_DeleteOnClose);
    // Never the document title: SetViewTitle gives the real caption.
    setWindowTitle(QStringLiteral("Program"));
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    // A hidden window keeps its view, and ignoring the event stops the deletion.
    if (m_closeRule && m_closeRule(this)) {
        event->ignore();
        hide();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

} // namespace torvak
