#pragma once
// CMainFrame: the main window. It shows the editor views inside a multi-document
// area, builds its menus and tool bar from the command table, relabels them from
// the language file, keeps the visibility of its bars in the settings and guards
// protected actions with the password gate. Commands it does not own itself go to
// the application object.

#include <QMainWindow>
#include <QPointer>

#include <map>
#include <vector>

class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;

namespace torvak {

class CChildFrame;
class CEditorView;
class CProgramApp;
class CTreeBar;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(CProgramApp& app);
    ~CMainFrame() override;

    /// Builds bars, status pane and tree from the settings and language documents.
    bool Create();

    /// Shows the view of that index, creating it when it is not open.
    void ShowView(int viewIndex);
    /// Caption of the open view window from the TREEVIEW items.
    void SetViewTitle(int viewIndex);
    /// Relabels the menu bar; entries marked "hide" are removed at the first build only.
    void BuildMenus();
    void RefreshAllViews();
    /// Shows what just happened (a save, a read) in the status bar for a while.
    void ShowMessage(const QString& text);
    /// Writes the port text into the status pane (p = found port, 0 = none).
    void ShowPortStatus(int p);
    /// Relabels tree, view captions and menus, shows "Ready", refreshes the views.
    void ApplyLanguage();
    /// Closes every view window without a question and empties the open-view list.
    void CloseAllViews();
    /// Main window caption: title text, and " - " + document title while a view
    /// window is active and not maximized.
    void UpdateTitle();
    /// Runs one command id as if chosen from the menu.
    void RunCommand(int commandId);

    QString StatusText() const;
    CTreeBar* TreeBar() const { return m_treeBar; }
    QToolBar* ToolBar() const { return m_toolBar; }
    QMdiArea* MdiArea() const { return m_mdiArea; }
    /// The menu action of a command id (nullptr when it was removed).
    QAction* MenuAction(int commandId) const;
    /// The open window at `viewIndex`, or nullptr.
    CChildFrame* OpenView(int viewIndex) const;
    /// The menu that lists the recent files (the File menu).
    QMenu* FileMenu() const;
    QAction* UndoAction() const { return m_undoAction; }
    QAction* RedoAction() const { return m_redoAction; }
    /// Closes the main window without the closing steps (used by the restart).
    void AbandonAndQuit();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateMenus();
    void CreateUndoActions(QMenu* editMenu);
    void RelabelUndo();
    void CreateToolBar();
    void CreateStatusBar();
    void CreateShortcuts();
    void UpdateViewChecks();
    void NameToolButtons();
    void SwitchPane();
    bool HideOrClose(CChildFrame* frame);
    void ShowImproperArgument();
    void ShowCommandFailed();
    QString ToolTipFor(int commandId) const;

    CProgramApp& m_app;
    QMdiArea* m_mdiArea = nullptr;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_statusPane = nullptr;
    CTreeBar* m_treeBar = nullptr;
    std::vector<QMenu*> m_topMenus;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    std::map<int, QAction*> m_menuActions;
    std::vector<QPointer<CChildFrame>> m_openViews;
    QString m_titleText;
    bool m_firstBuild = true;
    bool m_abandoned = false;
};

} // namespace torvak
