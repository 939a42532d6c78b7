// Every menu entry of each radio family, chosen as a user would: each one does its work
// (a view opens, a dialog shows) and none answers that it is missing.

#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

#include "frame/command_ids.h"
#include "frame/main_frame.h"
#include "gui_test_support.h"
#include "port_dir.h"

using namespace torvak;
using namespace torvak::test;

namespace {

/// The menu entries that carry a command, in menu order, without Exit.
std::vector<QAction*> CommandActions(CMainFrame& frame) {
    std::vector<QAction*> actions;
    for (QAction* top : frame.menuBar()->actions()) {
        if (top->menu() == nullptr) {
            continue;
        }
        for (QAction* action : top->menu()->actions()) {
            bool isCommand = false;
            const int id = action->data().toInt(&isCommand);
            if (isCommand && id != 0 && id != cmd::kExit && action->isVisible()) {
                actions.push_back(action);
            }
        }
    }
    return actions;
}

bool IsViewCommand(int id) {
    switch (id) {
    case cmd::kRadioInfo:
    case cmd::kCommonSet:
    case cmd::kKeyFunction:
    case cmd::kChannelInfo:
    case cmd::kDtmf:
    case cmd::kOptionalMenus:
    case cmd::kRadio:
        return true;
    default:
        return false;
    }
}

} // namespace

class TestEveryCommand : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyEntryDoesItsWork_data();
    void everyEntryDoesItsWork();
};

void TestEveryCommand::initTestCase() {
    static CTempDir config;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.Path()));
}

void TestEveryCommand::everyEntryDoesItsWork_data() {
    QTest::addColumn<QString>("model");
    QTest::newRow("1 KB family") << QStringLiteral("Q5PLUS");
    QTest::newRow("8 KB family") << QStringLiteral("Q7PLUS");
}

void TestEveryCommand::everyEntryDoesItsWork() {
    QFETCH(QString, model);
    CPortDir ports; // no radio and no port: the link commands end quickly
    CStartedProgram program(model.toStdString());
    QVERIFY(program.started);
    CMainFrame& frame = *program.app.Frame();
    // Boxes are answered with Cancel or No where they offer it, so nothing is discarded.
    program.watcher.SetBoxButton(QMessageBox::Cancel);
    const std::vector<QAction*> actions = CommandActions(frame);
    QVERIFY(actions.size() > 20);
    int views = 0;
    for (QAction* action : actions) {
        const int id = action->data().toInt();
        const QString name = action->text();
        if (!action->isEnabled()) {
            continue;
        }
        const std::size_t boxesBefore = program.watcher.boxes.size();
        const int dialogsBefore = program.watcher.dialogsSeen;
        action->trigger();
        QCoreApplication::processEvents();
        for (std::size_t i = boxesBefore; i < program.watcher.boxes.size(); ++i) {
            const QString text = program.watcher.boxes[i].text;
            QVERIFY2(!text.contains(QStringLiteral("not available")) &&
                         !text.contains(QStringLiteral("Command failed")),
                     qPrintable(name + QStringLiteral(": ") + text));
        }
        if (IsViewCommand(id)) {
            QMdiSubWindow* active = frame.findChild<QMdiArea*>()->activeSubWindow();
            QVERIFY2(active != nullptr && active->isVisible(), qPrintable(name));
            ++views;
        } else if (id == cmd::kRead || id == cmd::kWrite || id == cmd::kPort ||
                   id == cmd::kLanguage || id == cmd::kPassword || id == cmd::kAbout ||
                   id == cmd::kDetectRadio || id == cmd::kWriteSeveral) {
            QVERIFY2(program.watcher.dialogsSeen > dialogsBefore, qPrintable(name));
        }
    }
    // The tree's views of the family: radio information, common settings, keys, channels
    // and DTMF (1 KB) or menu items and FM radio (8 KB).
    QCOMPARE(views, model == QStringLiteral("Q5PLUS") ? 5 : 6);
}

QTEST_MAIN(TestEveryCommand)
#include "every_command.moc"
