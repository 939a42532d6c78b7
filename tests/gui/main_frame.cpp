// Start-up, the main window's menus, tree, view windows, bars and password gate.

#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolTip>
#include <QTreeWidget>
#include <QtTest>

#include "app/dlg_input_pwd.h"
#include "app/password.h"
#include "app/program_app.h"
#include "frame/child_frame.h"
#include "frame/command_ids.h"
#include "frame/main_frame.h"
#include "frame/tree_bar.h"
#include "gui_test_support.h"
#include "text/text_catalogue.h"

using namespace torvak;
using namespace torvak::test;

namespace {

// A small language file: menus relabelled, two entries hidden, five tree items.
std::string Language(const std::string& code, const std::string& hiddenId,
                     const std::string& newText) {
    // The language code is built into the menu, DTMF and first tree labels, so a test can tell
    // which file a label came from. hiddenId names the SUBMENU entry marked display="hide", and
    // newText labels the first SUBMENU entry. The tooltip text is longer than the cut that
    // toolTipsCut checks.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<lang><CONFIG><disp>Q5PLUS</disp><lang>" +
           code +
           "</lang><model>1</model><title>Test Title</title></CONFIG>"
           "<LANG><eng>en</eng><local>English</local><eng>de</eng><local>Deutsch</local></LANG>"
           "<MAINMENU><item>F-" +
           code + "</item><item>E-" + code +
           "</item></MAINMENU>"
           "<SUBMENU><id_57600>" +
           newText + "</id_57600><id_" + hiddenId + " display=\"hide\">x</id_" + hiddenId +
           "><id_32779>Dtmf-" + code +
           "</id_32779></SUBMENU>"
           "<TIPTEXT><id_57600>A tip that is much longer than nineteen</id_57600></TIPTEXT>"
           "<TREEVIEW><item>Info-" +
           code +
           "</item><item>Common</item><item>Keys</item><item>Channels</item>"
           "<item>DTMF</item><item>Extra</item></TREEVIEW>"
           "<DLG_PORT><id_1098>Auto search port</id_1098></DLG_PORT>"
           "<DLGS><s_err>Error</s_err><s_pwderr>Wrong password</s_pwderr></DLGS></lang>\n";
}

// extraConfig goes inside CONFIG and treeview inside TREEVIEW. Keys left out still come back on
// save, as barsSavedOnClose finds autoport written as 1.
std::string Settings(const std::string& extraConfig, const std::string& treeview) {
    return "<?xml version=\"1.0\"?>\n<setting><CONFIG><disp>Q5PLUS</disp><lang>en</lang>" +
           extraConfig + "</CONFIG><TREEVIEW>" + treeview + "</TREEVIEW></setting>\n";
}

QStringList Args(const CAppFolder& folder) {
    return {QStringLiteral("--app-dir"), folder.QPath()};
}

} // namespace

class TestMainFrame : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void startupFailures_data();
    void startupFailures();
    void startupBuildsWindow();
    void menuHidingAtFirstBuildOnly();
    void passwordGate_data();
    void passwordGate();
    void treeClicks();
    void viewWindowRules();
    void barsSavedOnClose_data();
    void barsSavedOnClose();
    void toolTipsCut();
};

void TestMainFrame::initTestCase() {
    // Recent files must not reach the real user's settings.
    static CTempDir config;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.Path()));
}

void TestMainFrame::startupFailures_data() {
    QTest::addColumn<bool>("withSettings");
    QTest::addColumn<bool>("withLanguage");
    QTest::addColumn<QString>("message");
    // In the expected message, %1 stands for the program folder; startupFailures fills it in.
    QTest::newRow("no setting.xml") << false << true << "Can not find the file %1/setting.xml !";
    QTest::newRow("no language file") << true << false << "Can not find the language file !";
}

void TestMainFrame::startupFailures() {
    QFETCH(bool, withSettings);
    QFETCH(bool, withLanguage);
    QFETCH(QString, message);
    // An empty string makes CAppFolder skip writing setting.xml altogether.
    CAppFolder folder(withSettings ? CAppFolder::DefaultSettings() : std::string());
    if (withLanguage) {
        // CopyData only copies the file; no default images are built.
        folder.CopyData("lang_Q5PLUS_en.xml");
    }
    CModalWatcher watcher;
    CProgramApp app;
    // A failed start shows exactly one box, with the caption "Program", and builds no main window.
    QVERIFY(!app.Start(Args(folder), "torvak-cps"));
    QCOMPARE(watcher.boxes.size(), 1u);
    QCOMPARE(watcher.boxes[0].caption, QStringLiteral("Program"));
    // arg is applied only to a message that has the placeholder.
    QCOMPARE(watcher.boxes[0].text, message.contains("%1") ? message.arg(folder.QPath()) : message);
    QVERIFY(app.Frame() == nullptr);
}

void TestMainFrame::startupBuildsWindow() {
    CAppFolder folder;
    folder.CopyData("lang_Q5PLUS_en.xml");
    CModalWatcher watcher;
    CProgramApp app;
    QVERIFY(app.Start(Args(folder), "torvak-cps"));
    CMainFrame* frame = app.Frame();
    QVERIFY(frame->isVisible());
    QVERIFY(watcher.boxes.empty());
    // The radio information window is open, the status pane says "Ready".
    QVERIFY(frame->OpenView(0) != nullptr);
    QCOMPARE(frame->StatusText(), QStringLiteral("Ready"));
    QVERIFY(!frame->TreeBar()->isHidden());
    // The root item is labelled with the disp model. The shipped English file gives it five
    // children.
    QCOMPARE(frame->TreeBar()->Tree()->topLevelItem(0)->text(0), QStringLiteral("Q5PLUS"));
    QCOMPARE(frame->TreeBar()->Tree()->topLevelItem(0)->childCount(), 5);
    QVERIFY(frame->windowTitle().endsWith(QStringLiteral("TORVAK Q5PLUS Programming Software")));
    // The port status replaces "Ready" when written.
    frame->ShowPortStatus(3);
    QCOMPARE(frame->StatusText(), QStringLiteral("Auto search port : COM3"));
}

// Entries marked "hide" go at the first build; a later language relabels but
// neither hides nor restores.
void TestMainFrame::menuHidingAtFirstBuildOnly() {
    CAppFolder folder;
    // Each file hides a different entry. The settings choose en, so the first build uses
    // lang_a.xml.
    folder.Write("lang_a.xml", Language("en", "32790", "New-en"));
    folder.Write("lang_b.xml", Language("de", "32779", "New-de"));
    CModalWatcher watcher;
    CProgramApp app;
    QVERIFY(app.Start(Args(folder), "torvak-cps"));
    CMainFrame* frame = app.Frame();
    // The entry the English file hides has no action after the first build.
    QVERIFY(frame->MenuAction(cmd::kRadio) == nullptr);
    QCOMPARE(frame->MenuAction(cmd::kNew)->text(), QStringLiteral("New-en"));
    QCOMPARE(frame->MenuAction(cmd::kDtmf)->text(), QStringLiteral("Dtmf-en"));
    QCOMPARE(frame->menuBar()->actions().at(0)->text(), QStringLiteral("F-en"));
    // The language file lists only two MAINMENU items, so the third menu keeps its built-in label.
    QCOMPARE(frame->menuBar()->actions().at(2)->text(), QStringLiteral("&Program"));

    // Choosing a language only records it; ApplyLanguage relabels the window that already exists.
    app.State().ChooseLanguage("de");
    app.ApplyLanguage();
    QVERIFY(frame->MenuAction(cmd::kRadio) == nullptr);
    // The German file marks this entry hidden, but the action stays and keeps its English label,
    // because hiding applies only at the first build.
    QVERIFY(frame->MenuAction(cmd::kDtmf) != nullptr);
    QCOMPARE(frame->MenuAction(cmd::kDtmf)->text(), QStringLiteral("Dtmf-en"));
    QCOMPARE(frame->MenuAction(cmd::kNew)->text(), QStringLiteral("New-de"));
    QCOMPARE(frame->menuBar()->actions().at(0)->text(), QStringLiteral("F-de"));
    QCOMPARE(frame->TreeBar()->Tree()->topLevelItem(0)->child(0)->text(0),
             QStringLiteral("Info-de"));
    // Relabelling the language also titles the open views.
    QCOMPARE(frame->OpenView(0)->windowTitle(), QStringLiteral("Info-de"));
    QVERIFY(watcher.boxes.empty());
}

void TestMainFrame::passwordGate_data() {
    QTest::addColumn<QString>("freq");
    QTest::addColumn<QString>("align");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("typed"); // empty: Cancel
    QTest::addColumn<int>("startState");
    QTest::addColumn<int>("endState");
    QTest::addColumn<bool>("prompted");
    QTest::addColumn<bool>("error");

    // Columns in order: freq, align, level, typed, startState, endState, prompted, error. A wrong
    // password shows the error box and leaves the state where it was.
    QTest::newRow("freq right") << "abc"
                                << "xyz" << 1 << "abc" << 0 << 1 << true << false;
    QTest::newRow("freq case matters") << "abc"
                                       << "xyz" << 1 << "ABC" << 0 << 0 << true << true;
    QTest::newRow("freq cancel") << "abc"
                                 << "xyz" << 1 << "" << 0 << 0 << true << false;
    // An empty freq password opens level 1 from the start, with no prompt.
    QTest::newRow("freq empty: open") << ""
                                      << "xyz" << 1 << "" << 1 << 1 << false << false;
    QTest::newRow("align right") << "abc"
                                 << "xyz" << 2 << "xyz" << 0 << 2 << true << false;
    // At level 2 only the align password is accepted; typing the freq one gives the error and the
    // state stays 0.
    QTest::newRow("align: freq password is no use")
        << "abc"
        << "xyz" << 2 << "abc" << 0 << 0 << true << true;
    QTest::newRow("align empty: no prompt") << "abc"
                                            << "" << 2 << "" << 0 << 2 << false << false;
    QTest::newRow("both empty") << ""
                                << "" << 2 << "" << 2 << 2 << false << false;
}

void TestMainFrame::passwordGate() {
    QFETCH(QString, freq);
    QFETCH(QString, align);
    QFETCH(int, level);
    QFETCH(QString, typed);
    QFETCH(int, startState);
    QFETCH(int, endState);
    QFETCH(bool, prompted);
    QFETCH(bool, error);

    CAppFolder folder(Settings("<pwd_freq>" + ScramblePassword(freq.toStdString()) +
                                   "</pwd_freq><pwd_align>" +
                                   ScramblePassword(align.toStdString()) + "</pwd_align>",
                               ""));
    folder.Write("lang_a.xml", Language("en", "32790", "New"));
    CModalWatcher watcher;
    // The text is set and OK clicked through a queued call, so the click runs inside the dialog's
    // own modal loop.
    watcher.onDialog = [&](QDialog* dialog) {
        if (typed.isEmpty()) {
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            return;
        }
        dialog->findChild<QLineEdit*>(QStringLiteral("passwordEdit"))->setText(typed);
        QMetaObject::invokeMethod(dialog->findChild<QPushButton*>(QStringLiteral("okButton")),
                                  "click", Qt::QueuedConnection);
    };
    CProgramApp app;
    QVERIFY(app.Start(Args(folder), "torvak-cps"));
    QCOMPARE(app.PasswordState(), startState);
    // Require returns only after the dialog has been answered by the watcher.
    app.Gate().Require(static_cast<PasswordLevel>(level));
    QCOMPARE(app.PasswordState(), endState);
    QCOMPARE(watcher.dialogsSeen > 0, prompted);
    QCOMPARE(!watcher.boxes.empty(), error);
    if (error) {
        QCOMPARE(watcher.boxes[0].text, QStringLiteral("Wrong password"));
        QCOMPARE(watcher.boxes[0].caption, QStringLiteral("Error"));
    }
}

void TestMainFrame::treeClicks() {
    CAppFolder folder;
    folder.Write("lang_a.xml", Language("en", "32790", "New"));
    CModalWatcher watcher;
    CProgramApp app;
    QVERIFY(app.Start(Args(folder), "torvak-cps"));
    CMainFrame* frame = app.Frame();
    QTreeWidget* tree = frame->TreeBar()->Tree();
    QTreeWidgetItem* root = tree->topLevelItem(0);

    // Clicking a child label posts the request: view 1 (common settings) opens.
    const QRect common = tree->visualItemRect(root->child(1));
    // The 4-pixel offset from the item's top-left corner lands the click on the label itself.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, common.topLeft() + QPoint(4, 4));
    // QTRY is needed because the click posts the request; the view opens later, on the event loop.
    QTRY_VERIFY(frame->OpenView(1) != nullptr);
    QVERIFY(watcher.boxes.empty());

    // The sixth item names a view the 1 KB model lacks.
    const QRect extra = tree->visualItemRect(root->child(5));
    // The sixth child names a view the model lacks, which gives the improper-argument box.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, extra.topLeft() + QPoint(4, 4));
    QTRY_COMPARE(watcher.boxes.size(), 1u);
    QCOMPARE(watcher.boxes[0].text, QStringLiteral("Encountered an improper argument."));

    // Empty space below the last entry shows the radio information view again.
    frame->OpenView(0)->close();
    // Closing hides the window: OpenView(0) still returns it.
    QVERIFY(frame->OpenView(0)->isHidden());
    // Three pixels above the bottom of the viewport lies below the last entry.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      QPoint(5, tree->viewport()->height() - 3));
    QTRY_VERIFY(!frame->OpenView(0)->isHidden());

    // Keyboard selection opens nothing.
    frame->OpenView(0)->close();
    tree->setFocus();
    tree->setCurrentItem(root);
    // Moving the current item with the keys opens no view and adds no box; the count stays at 1
    // from the earlier click.
    QTest::keyClick(tree, Qt::Key_Down);
    QTest::keyClick(tree, Qt::Key_Down);
    QCoreApplication::processEvents();
    QVERIFY(frame->OpenView(0)->isHidden());
    QCOMPARE(watcher.boxes.size(), 1u);
}

void TestMainFrame::viewWindowRules() {
    CAppFolder folder;
    folder.Write("lang_a.xml", Language("en", "32790", "New"));
    CModalWatcher watcher;
    CProgramApp app;
    QVERIFY(app.Start(Args(folder), "torvak-cps"));
    CMainFrame* frame = app.Frame();
    CChildFrame* info = frame->OpenView(0);
    QCOMPARE(info->windowTitle(), QStringLiteral("Info-en"));
    info->close();
    QVERIFY(info->isHidden());
    // The information window is reused: the same pointer comes back, shown again.
    frame->RunCommand(cmd::kRadioInfo);
    QCOMPARE(frame->OpenView(0), info); // the same window, shown again
    QVERIFY(!info->isHidden());
    frame->RunCommand(cmd::kRadioInfo);
    // Running the command while the window is visible adds no second window.
    QCOMPARE(frame->MdiArea()->subWindowList().size(), 1);
    // Title: the document's name with the modified mark, then the program's title, whatever
    // window is active.
    QCOMPARE(frame->windowTitle(), QStringLiteral("default1[*] \u2014 Test Title"));
    QVERIFY(!frame->isWindowModified());
}

void TestMainFrame::barsSavedOnClose_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expectedWidth");
    QTest::newRow("normal width") << 250 << "250";
    // A floating width of 610 is not saved: setting.xml keeps the 123 it started with.
    QTest::newRow("too wide: previous kept") << 610 << "123";
}

void TestMainFrame::barsSavedOnClose() {
    QFETCH(int, width);
    QFETCH(QString, expectedWidth);
    // vis_tool is 1 and vis_status is absent; TREEVIEW gives a starting width of 123.
    CAppFolder folder(
        Settings("<vis_tool>1</vis_tool>", "<visiable>1</visiable><width>123</width>"));
    folder.Write("lang_a.xml", Language("en", "32790", "New"));
    CModalWatcher watcher;
    CProgramApp app;
    QVERIFY(app.Start(Args(folder), "torvak-cps"));
    CMainFrame* frame = app.Frame();
    // No vis_status key: the status bar starts hidden.
    QVERIFY(frame->statusBar()->isHidden());
    QVERIFY(!frame->ToolBar()->isHidden());
    // Floating, the bar takes any width the screen would limit when docked.
    frame->TreeBar()->setFloating(true);
    frame->TreeBar()->resize(width, 300);
    QTRY_COMPARE(frame->TreeBar()->LastWidth(), width);
    // Toggling the toolbar off is why vis_tool is saved as 0.
    frame->RunCommand(cmd::kToolbar);
    QVERIFY(frame->close());
    // setting.xml is read only after close and Exit, which write it.
    app.Exit();
    const std::string saved = folder.Read("setting.xml");
    // For the normal row, the expected width is read from LastWidth rather than taken as 250.
    const std::string expected =
        expectedWidth == "123"
            ? "<width>123</width>"
            : "<width>" + std::to_string(frame->TreeBar()->LastWidth()) + "</width>";
    QVERIFY2(saved.find(expected) != std::string::npos, saved.c_str());
    QVERIFY(saved.find("<vis_tool>0</vis_tool>") != std::string::npos);
    QVERIFY(saved.find("<vis_status>0</vis_status>") != std::string::npos);
    QVERIFY(saved.find("<visiable>1</visiable>") != std::string::npos);
    QVERIFY(saved.find("<autoport>1</autoport>") != std::string::npos);
}

void TestMainFrame::toolTipsCut() {
    CAppFolder folder;
    folder.Write("lang_a.xml", Language("en", "32790", "New"));
    CModalWatcher watcher;
    CProgramApp app;
    QVERIFY(app.Start(Args(folder), "torvak-cps"));
    QToolBar* bar = app.Frame()->ToolBar();
    // The first toolbar action's button is the New button, whose tip comes from TIPTEXT.
    QWidget* newButton = bar->widgetForAction(bar->actions().at(0));
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), newButton->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(newButton, &help);
    // The tip is cut to its first 19 characters, trailing space included: "A tip that is much ".
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("A tip that is much "));
}

// QTEST_MAIN supplies main, creating the application object the GUI tests need.
QTEST_MAIN(TestMainFrame)
#include "main_frame.moc"
