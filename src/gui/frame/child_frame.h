#pragma once
// CChildFrame: the window inside the main window that holds one editor view.

#include <QMdiSubWindow>

#include <functional>

namespace torvak {

class CEditorView;

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    /// Decides what closing does: true = the window is only hidden.
    using CloseRule = std::function<bool(CChildFrame*)>;

    CChildFrame(CEditorView* view, CloseRule closeRule);
    CEditorView* View() const { return m_view; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CEditorView* m_view;
    CloseRule m_closeRule;
};

} // namespace torvak
