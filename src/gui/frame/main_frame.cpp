/*
 * Main window: builds the menus and tool bar from CCommandTable, keeps one child frame per view
 * index in m_openViews, and sends menu entries, tool buttons, shortcuts and posted CCommandEvent
 * events through RunCommand. View commands open or reactivate a child frame; the other commands
 * are handled here or passed to the application. ApplyLanguage relabels menus, tree, titles and
 * undo entries and refreshes the open views. Create must run before anything else, since every
 * other method uses the widgets it makes; closing saves the bar settings, then asks about unsaved
 * changes.
 */
#include "frame/main_frame.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QUndoStack>
#include <QUrl>

#include "app/document_editor.h"
#include "app/password_gate.h"
#include "app/program_app.h"
#include "frame/child_frame.h"
#include "frame/command_ids.h"
#include "frame/command_table.h"
#include "frame/tree_bar.h"
#include "radio/program_doc.h"
#include "text/dialog_texts.h"
#include "text/text_catalogue.h"
#include "views/editor_view.h"
#include "widgets/command_event.h"
#include "xml/xml_document.h"

namespace torvak {

namespace {

// A menu bar with exactly this many menus is relabelled from its first menu.
constexpr int kTopMenuCount = 7;
constexpr std::size_t kEditMenu = 1;
// Tool tips are cut to this many characters.
constexpr int kMaxTipLength = 19;
// Tree widths at or above this are not saved.
constexpr int kMaxSavedTreeWidth = 600;
// Caption of the message boxes.
const char* const kAppCaption = "Program";

} // namespace

CMainFrame::CMainFrame(CProgramApp& app) : m_app(app) {
    setObjectName(QStringLiteral("MainFrame"));
    // Only drops that DroppedFile accepts are taken; see dragEnterEvent.
    setAcceptDrops(true); // data files, YAML texts and channel lists dropped on the window
}

CMainFrame::~CMainFrame() {
    // The children outlive this part of the object while QWidget's destructor runs;
    // their last signals must not reach a main window that is half gone.
    const auto children = findChildren<QObject*>();
    for (QObject* child : children) {
        child->disconnect(this);
    }
}

bool CMainFrame::Create() {
    XmlDocument& settings = m_app.Settings();
    XmlDocument& language = m_app.Language();

    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this] { UpdateTitle(); });

    // One slot per view index; null means the view is not open.
    m_openViews.assign(static_cast<std::size_t>(m_app.ViewCount()), nullptr);

    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    CreateShortcuts();

    // Bars stay hidden when the settings hold no value.
    statusBar()->setVisible(LoadInt(settings, "CONFIG", "vis_status", 0) != 0);

    const int treeWidth = LoadInt(settings, "TREEVIEW", "width", 200);
    m_treeBar = new CTreeBar(treeWidth, this);
    m_treeBar->Fill(language);
    addDockWidget(Qt::LeftDockWidgetArea, m_treeBar);
    // A width of 0 leaves the dock at its own size.
    if (treeWidth > 0) {
        resizeDocks({m_treeBar}, {treeWidth}, Qt::Horizontal);
    }

    m_toolBar->setVisible(LoadInt(settings, "CONFIG", "vis_tool", 0) != 0);
    m_treeBar->setVisible(LoadInt(settings, "TREEVIEW", "visiable", 0) != 0);

    // Read once: a later language change keeps the caption of the start.
    m_titleText = Q(LoadText(language, "CONFIG", "title", ""));
    UpdateTitle();
    ShowPortStatus(0);
    return true;
}

void CMainFrame::CreateMenus() {
    const auto tops = CCommandTable::TopMenus();
    for (const char* text : tops) {
        m_topMenus.push_back(menuBar()->addMenu(QString::fromUtf8(text)));
    }
    for (const MenuCommand& c : CCommandTable::MenuCommands()) {
        // at() throws for a menu position beyond the seven top menus.
        QMenu* menu = m_topMenus.at(static_cast<std::size_t>(c.menu));
        if (c.id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromUtf8(c.defaultText));
        action->setData(c.id);
        const int id = c.id;
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        // The id-to-action map used by MenuAction, BuildMenus and NameToolButtons.
        m_menuActions[id] = action;
    }
    CreateUndoActions(m_topMenus.at(kEditMenu));
    for (int id : {cmd::kToolbar, cmd::kStatusBar, cmd::kTreeBar}) {
        // Their check marks are set by UpdateViewChecks when the View menu opens.
        m_menuActions[id]->setCheckable(true);
    }
    // The recent-file entry is a place holder that the application fills.
    m_menuActions[cmd::kRecentFile]->setEnabled(false);
    // Menu 4 is the View menu.
    connect(m_topMenus.at(4), &QMenu::aboutToShow, this, [this] { UpdateViewChecks(); });
}

void CMainFrame::CreateUndoActions(QMenu* editMenu) {
    // The undo and redo entries act on the document editor's stack and are relabelled on every
    // change of it.
    QUndoStack& stack = m_app.Editor().UndoStack();
    m_undoAction = new QAction(this);
    m_undoAction->setShortcuts(QKeySequence::Undo);
    m_redoAction = new QAction(this);
    m_redoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    connect(m_undoAction, &QAction::triggered, &stack, &QUndoStack::undo);
    connect(m_redoAction, &QAction::triggered, &stack, &QUndoStack::redo);
    connect(&stack, &QUndoStack::indexChanged, this, &CMainFrame::RelabelUndo);
    connect(&stack, &QUndoStack::undoTextChanged, this, &CMainFrame::RelabelUndo);
    connect(&stack, &QUndoStack::redoTextChanged, this, &CMainFrame::RelabelUndo);
    RelabelUndo();
    // null when the Edit menu is empty, in which case the entries are appended.
    QAction* first = editMenu->actions().value(0);
    editMenu->insertAction(first, m_undoAction);
    editMenu->insertAction(first, m_redoAction);
    editMenu->insertSeparator(first);
}

void CMainFrame::RelabelUndo() {
    // The entries name the step ("Undo Squelch"), in the language in use.
    XmlDocument& language = m_app.Language();
    const QUndoStack& stack = m_app.Editor().UndoStack();
    const auto label = [](const QString& verb, const QString& step) {
        return step.isEmpty() ? verb : verb + QLatin1Char(' ') + step;
    };
    m_undoAction->setText(
        label(Q(LoadText(language, "SUBMENU", "s_undo", "&Undo")), stack.undoText()));
    m_undoAction->setEnabled(stack.canUndo());
    m_redoAction->setText(
        label(Q(LoadText(language, "SUBMENU", "s_redo", "&Redo")), stack.redoText()));
    m_redoAction->setEnabled(stack.canRedo());
}

void CMainFrame::CreateToolBar() {
    m_toolBar = new QToolBar(QStringLiteral("Toolbar"), this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->setIconSize(QSize(24, 24));
    m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    for (const ToolCommand& t : CCommandTable::ToolCommands()) {
        if (t.id == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        // Buttons have no visible text; NameToolButtons gives them one for screen readers, and the
        // event filter supplies tips from the language file.
        QAction* action = m_toolBar->addAction(CToolIcons::Icon(t.picture), QString());
        action->setData(t.id);
        const int id = t.id;
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        if (QWidget* button = m_toolBar->widgetForAction(action)) {
            button->installEventFilter(this);
        }
    }
}

void CMainFrame::CreateStatusBar() {
    m_statusPane = new QLabel(this);
    m_statusPane->setObjectName(QStringLiteral("StatusPane"));
    // The pane's minimum width is measured from a sample text in its own font.
    const QString sizing = QStringLiteral("Auto port") + QString(51, QLatin1Char(' '));
    m_statusPane->setMinimumWidth(m_statusPane->fontMetrics().horizontalAdvance(sizing));
    statusBar()->addWidget(m_statusPane, 1);
    statusBar()->setSizeGripEnabled(true);
}

void CMainFrame::CreateShortcuts() {
    // The accelerators live apart from the menu entries, so they work even when a
    // language file hides an entry.
    const std::pair<QKeySequence, int> keys[] = {{QKeySequence(Qt::CTRL | Qt::Key_N), cmd::kNew},
                                                 {QKeySequence(Qt::CTRL | Qt::Key_O), cmd::kOpen},
                                                 {QKeySequence(Qt::CTRL | Qt::Key_S), cmd::kSave},
                                                 {QKeySequence(Qt::CTRL | Qt::Key_Q), cmd::kExit},
                                                 {QKeySequence(Qt::Key_F1), cmd::kAbout}};
    for (const auto& [sequence, id] : keys) {
        auto* shortcut = new QShortcut(sequence, this);
        const int commandId = id;
        connect(shortcut, &QShortcut::activated, this,
                [this, commandId] { RunCommand(commandId); });
    }
    // F6 and Shift+F6 move between the tree and the active view, as between panes.
    for (const QKeySequence& sequence :
         {QKeySequence(Qt::Key_F6), QKeySequence(Qt::SHIFT | Qt::Key_F6)}) {
        auto* shortcut = new QShortcut(sequence, this);
        connect(shortcut, &QShortcut::activated, this, [this] { SwitchPane(); });
    }
}

void CMainFrame::SwitchPane() {
    QTreeWidget* tree = m_treeBar->Tree();
    QMdiSubWindow* active = m_mdiArea->activeSubWindow();
    const bool inTree = tree->hasFocus();
    // From anywhere but a visible tree, F6 goes to the tree; from the tree, or with the tree
    // hidden, to the active view.
    if (!inTree && !m_treeBar->isHidden()) {
        tree->setFocus(Qt::ShortcutFocusReason);
    } else if (active != nullptr) {
        // The view's first control that takes the keyboard.
        QWidget* target = active->widget();
        // Walks the focus chain until it comes back to the view; the view itself gets the focus
        // when no enabled, visible descendant takes Tab focus.
        for (QWidget* w = target->nextInFocusChain(); w != nullptr && w != target;
             w = w->nextInFocusChain()) {
            if (target->isAncestorOf(w) && w->isEnabled() && w->isVisible() &&
                (w->focusPolicy() & Qt::TabFocus)) {
                target = w;
                break;
            }
        }
        target->setFocus(Qt::ShortcutFocusReason);
    }
}

void CMainFrame::UpdateViewChecks() {
    // Check marks follow the widgets' visibility.
    if (QAction* a = MenuAction(cmd::kToolbar)) {
        a->setChecked(!m_toolBar->isHidden());
    }
    if (QAction* a = MenuAction(cmd::kStatusBar)) {
        a->setChecked(!statusBar()->isHidden());
    }
    if (QAction* a = MenuAction(cmd::kTreeBar)) {
        a->setChecked(!m_treeBar->isHidden());
    }
}

QAction* CMainFrame::MenuAction(int commandId) const {
    const auto it = m_menuActions.find(commandId);
    return it == m_menuActions.end() ? nullptr : it->second;
}

QMenu* CMainFrame::FileMenu() const {
    return m_topMenus.empty() ? nullptr : m_topMenus.front();
}

CChildFrame* CMainFrame::OpenView(int viewIndex) const {
    if (viewIndex < 0 || viewIndex >= static_cast<int>(m_openViews.size())) {
        return nullptr;
    }
    return m_openViews[static_cast<std::size_t>(viewIndex)];
}

QString CMainFrame::StatusText() const {
    return m_statusPane->text();
}

void CMainFrame::RunCommand(int commandId) {
    if (CCommandTable::IsViewCommand(commandId)) {
        // A view command whose views the model lacks reports an improper argument instead of
        // opening anything.
        const int viewIndex = CCommandTable::ViewIndexOf(commandId, m_app.State().Views());
        if (viewIndex < 0) {
            ShowImproperArgument();
        } else {
            ShowView(viewIndex);
        }
        return;
    }
    switch (commandId) {
    case cmd::kToolbar:
        // Each toggle shows a hidden bar and hides a shown one.
        m_toolBar->setVisible(m_toolBar->isHidden());
        break;
    case cmd::kStatusBar:
        statusBar()->setVisible(statusBar()->isHidden());
        break;
    case cmd::kTreeBar:
        m_treeBar->setVisible(m_treeBar->isHidden());
        break;
    case cmd::kCascade:
        m_mdiArea->cascadeSubWindows();
        break;
    case cmd::kTile:
        m_mdiArea->tileSubWindows();
        break;
    case cmd::kExit:
        close();
        break;
    case cmd::kTestMode:
        // Test mode runs only after the alignment password.
        if (m_app.Gate().Require(kPasswordAlignment)) {
            m_app.OnCommand(commandId);
        }
        break;
    default:
        m_app.OnCommand(commandId);
        break;
    }
    // Run after every command other than a view command, so the check marks follow bars toggled
    // here or by the application.
    UpdateViewChecks();
}

void CMainFrame::ShowCommandFailed() {
    // Only a view this build does not have ends here.
    QMessageBox::information(this, QString::fromUtf8(kAppCaption),
                             QStringLiteral("This editor is not available in this version yet."));
}

void CMainFrame::ShowImproperArgument() {
    QMessageBox::critical(this, QString::fromUtf8(kAppCaption),
                          QStringLiteral("Encountered an improper argument."));
}

void CMainFrame::ShowView(int viewIndex) {
    if (viewIndex < 0 || viewIndex >= static_cast<int>(m_openViews.size())) {
        ShowImproperArgument();
        return;
    }
    const auto slot = static_cast<std::size_t>(viewIndex);
    // A frame HideOrClose only hid is shown and activated again, keeping its view.
    if (CChildFrame* open = m_openViews[slot]) {
        open->show();
        m_mdiArea->setActiveSubWindow(open);
        return;
    }
    // null when the application builds no view for this index.
    CEditorView* view = m_app.CreateView(viewIndex);
    if (view == nullptr) {
        ShowCommandFailed();
        return;
    }
    auto* frame = new CChildFrame(view, [this](CChildFrame* f) { return HideOrClose(f); });
    m_mdiArea->addSubWindow(frame);
    connect(frame, &QMdiSubWindow::windowStateChanged, this, [this] { UpdateTitle(); });
    // The first refresh runs before the frame is shown, so adjustSize below fits the filled form.
    view->FirstShow();
    frame->show();
    frame->adjustSize(); // fits the form as filled by its first refresh
    m_mdiArea->setActiveSubWindow(frame);
    // Recorded only after the frame is set up, so a failed creation leaves the slot empty.
    m_openViews[slot] = frame;
    SetViewTitle(viewIndex);
    UpdateTitle();
}

bool CMainFrame::HideOrClose(CChildFrame* frame) {
    // Slot 0 is only hidden; any other slot is cleared so the next ShowView builds a new view, and
    // a frame in no slot closes.
    for (int i = static_cast<int>(m_openViews.size()) - 1; i >= 0; --i) {
        if (m_openViews[static_cast<std::size_t>(i)] != frame) {
            continue;
        }
        if (i == 0) {
            return true; // the radio information window lives as long as the document
        }
        m_openViews[static_cast<std::size_t>(i)] = nullptr;
        return false;
    }
    return false;
}

void CMainFrame::SetViewTitle(int viewIndex) {
    CChildFrame* frame = OpenView(viewIndex);
    if (frame == nullptr) {
        return;
    }
    XmlDocument& language = m_app.Language();
    // The view's title is item number viewIndex of TREEVIEW: index 2 reads the first item and then
    // two more, giving the third; an empty text keeps the current title.
    std::string text = LoadText(language, "TREEVIEW", "item", "");
    for (int i = 0; i < viewIndex; ++i) {
        text = LoadNextText(language, "item", "");
    }
    if (!text.empty()) {
        frame->setWindowTitle(Q(text));
    }
}

void CMainFrame::BuildMenus() {
    XmlDocument& language = m_app.Language();
    const QList<QAction*> tops = menuBar()->actions();
    // With another count of menus the first menu-bar entry is skipped, and the MAINMENU items
    // label the rest.
    int position = tops.size() == kTopMenuCount ? 0 : 1;
    for (std::string t = LoadText(language, "MAINMENU", "item", "");
         !t.empty() && position < tops.size(); t = LoadNextText(language, "item", "")) {
        tops[position++]->setText(Q(t));
    }
    for (const int id : CCommandTable::RelabelOrder()) {
        // Entries with no text in the language file keep their current label.
        const std::string t = LoadIndexedText(language, "SUBMENU", "id", id);
        if (t.empty()) {
            continue;
        }
        QAction* action = MenuAction(id);
        if (language.ChildAttribute("display") == "hide") {
            // Hidden entries are removed only on the first build; later builds skip them, so a
            // language change never brings them back.
            if (m_firstBuild && action != nullptr) {
                for (QMenu* menu : m_topMenus) {
                    menu->removeAction(action);
                }
                // Dropped from the map first, so MenuAction no longer returns an action that
                // deleteLater will free.
                m_menuActions.erase(id);
                action->deleteLater();
            }
            continue;
        }
        if (action != nullptr) {
            action->setText(Q(t));
        }
    }
    m_firstBuild = false;
    NameToolButtons();
    menuBar()->update();
}

void CMainFrame::NameToolButtons() {
    // A screen reader speaks a tool button's text, not its tip: each button carries the text
    // of its menu entry (the button still shows only its picture).
    for (QAction* action : m_toolBar->actions()) {
        const int id = action->data().toInt();
        QAction* entry = MenuAction(id);
        if (id == 0 || entry == nullptr) {
            continue;
        }
        // Text before the shortcut, with mnemonics removed: "&New\tCtrl+N" gives "New".
        QString text = entry->text().section(QLatin1Char('\t'), 0, 0);
        text.remove(QLatin1Char('&'));
        action->setText(text);
    }
}

void CMainFrame::RefreshAllViews() {
    for (const QPointer<CChildFrame>& frame : m_openViews) {
        if (frame != nullptr && frame->View() != nullptr) {
            frame->View()->Refresh();
        }
    }
}

void CMainFrame::ShowMessage(const QString& text) {
    constexpr int kShownMs = 15000;
    // Stays for 15 seconds unless replaced.
    statusBar()->showMessage(text, kShownMs);
}

void CMainFrame::ShowPortStatus(int p) {
    m_statusPane->setText(Q(m_app.PortStatusText(p)));
    // Painted at once, so the status shows even before control returns to the event loop.
    m_statusPane->repaint();
}

void CMainFrame::ApplyLanguage() {
    XmlDocument& language = m_app.Language();
    // The ready text replaces the port status until ShowPortStatus runs again.
    m_statusPane->setText(LanguageText(language, "MESSAGES", "s_ready", "Ready"));
    m_treeBar->Relabel(language);
    // Longer captions (German) widen the tree instead of being cut off.
    if (m_treeBar->width() < m_treeBar->PreferredWidth()) {
        resizeDocks({m_treeBar}, {m_treeBar->PreferredWidth()}, Qt::Horizontal);
    }
    for (int i = 0; i < static_cast<int>(m_openViews.size()); ++i) {
        SetViewTitle(i);
    }
    // Menus come after the view titles; RelabelUndo then rebuilds the undo entries from the new
    // verbs.
    BuildMenus();
    RelabelUndo();
    RefreshAllViews();
    // Longer texts (German, a larger font scale) widen a view's window instead of being cut.
    for (const QPointer<CChildFrame>& frame : m_openViews) {
        if (frame != nullptr && !frame->isMaximized()) {
            frame->resize(frame->size().expandedTo(frame->sizeHint()));
        }
    }
}

void CMainFrame::CloseAllViews() {
    for (QPointer<CChildFrame>& frame : m_openViews) {
        if (frame != nullptr) {
            CChildFrame* f = frame;
            // The slot is cleared before the frame goes; deleteLater frees it once control returns
            // to the event loop.
            frame = nullptr;
            m_mdiArea->removeSubWindow(f);
            f->deleteLater();
        }
    }
    // Windows not in the list (there should be none) go too.
    for (QMdiSubWindow* w : m_mdiArea->subWindowList()) {
        m_mdiArea->removeSubWindow(w);
        w->deleteLater();
    }
    UpdateTitle();
}

void CMainFrame::UpdateTitle() {
    // "name[*] — program" from the start, as desktop programs show it; the mark follows
    // "the image differs from its snapshot", so undoing back to the saved state clears it.
    const QString document = m_app.DocumentTitle();
    QString title = m_titleText;
    if (!document.isEmpty()) {
        // For example "radio.dat[*] — caption"; Qt shows the [*] mark only while the window is
        // marked modified, and with no document the caption stands alone.
        title = m_titleText.isEmpty() ? document + QStringLiteral("[*]")
                                      : document + QStringLiteral("[*] \u2014 ") + m_titleText;
    }
    setWindowTitle(title);
    // Modified only when a document is open and reports itself modified.
    setWindowModified(m_app.Doc() != nullptr && m_app.Doc()->IsModified());
}

QString CMainFrame::ToolTipFor(int commandId) const {
    if (commandId == 0) {
        return QString();
    }
    // Separators have no tip; other ids read TIPTEXT, cut to kMaxTipLength.
    return Q(LoadIndexedText(m_app.Language(), "TIPTEXT", "id", commandId)).left(kMaxTipLength);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* button = qobject_cast<QToolButton*>(watched);
        // Only tool buttons with an action are handled here; the event is consumed, so Qt shows no
        // default tip.
        if (button != nullptr && button->defaultAction() != nullptr) {
            const QString tip = ToolTipFor(button->defaultAction()->data().toInt());
            const auto* help = static_cast<QHelpEvent*>(event);
            if (tip.isEmpty()) {
                QToolTip::hideText();
            } else {
                QToolTip::showText(help->globalPos(), tip, button);
            }
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool CMainFrame::event(QEvent* event) {
    // Commands posted by other windows run as if chosen from a menu.
    if (event->type() == CCommandEvent::EventType()) {
        RunCommand(static_cast<CCommandEvent*>(event)->CommandId());
        return true;
    }
    if (event->type() == CShowViewEvent::EventType()) {
        ShowView(static_cast<CShowViewEvent*>(event)->ViewIndex());
        return true;
    }
    return QMainWindow::event(event);
}

namespace {

/// The first local file of a drop that the program can open (.dat, .yaml, .yml, .csv).
QString DroppedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) {
        return QString();
    }
    for (const QUrl& url : data->urls()) {
        // The suffix is lowercased, so "CHANNELS.CSV" is accepted too.
        const QString suffix = QFileInfo(url.toLocalFile()).suffix().toLower();
        if (url.isLocalFile() &&
            (suffix == QStringLiteral("dat") || suffix == QStringLiteral("yaml") ||
             suffix == QStringLiteral("yml") || suffix == QStringLiteral("csv"))) {
            return url.toLocalFile();
        }
    }
    return QString();
}

} // namespace

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    // Drops without an openable file are not accepted, so the cursor shows they cannot land.
    if (!DroppedFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const QString path = DroppedFile(event->mimeData());
    if (path.isEmpty()) {
        return;
    }
    // Opening is queued until after the drop has ended, since it may ask questions in modal boxes.
    event->acceptProposedAction();
    // After the drop has ended: opening may ask questions in modal boxes.
    QMetaObject::invokeMethod(
        this, [this, path] { m_app.OpenPath(path); }, Qt::QueuedConnection);
}

void CMainFrame::AbandonAndQuit() {
    // Set before close() so closeEvent neither saves settings nor asks about changes.
    m_abandoned = true;
    close();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (m_abandoned) {
        event->accept();
        return;
    }
    XmlDocument& settings = m_app.Settings();
    // Bar settings are written before the save question, so they are kept even when the user
    // cancels the close.
    SaveInt(settings, "TREEVIEW", "visiable", m_treeBar->isHidden() ? 0 : 1);
    const int width = m_treeBar->LastWidth();
    if (width > 0 && width < kMaxSavedTreeWidth) {
        SaveInt(settings, "TREEVIEW", "width", width);
    }
    SaveInt(settings, "CONFIG", "vis_tool", m_toolBar->isHidden() ? 0 : 1);
    SaveInt(settings, "CONFIG", "vis_status", statusBar()->isHidden() ? 0 : 1);
    // A refusal keeps the window open.
    if (!m_app.QuerySaveChanges()) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace torvak
