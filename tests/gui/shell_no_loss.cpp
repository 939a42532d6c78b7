// The window never throws work away by accident: the model list changes only on a
// deliberate choice and offers to save first, and each model keeps its own recent files.

#include <QComboBox>
#include <QWheelEvent>
#include <QtTest>

#include "app/recent_files.h"
#include "gui_test_support.h"
#include "radio/program_doc.h"
#include "views/program_view.h"

using namespace torvak;
using namespace torvak::test;

class TestShellNoLoss : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void modelListIgnoresScrolling_data();
    void modelListIgnoresScrolling();
    void modelChangeOffersToSaveFirst();
    void recentFilesPerModel();
};

// The directory is static so it outlives this slot and stays valid for every test in the run. Qt's
// config location on Linux follows XDG_CONFIG_HOME, so settings and recent-file lists written here
// never reach the user's own config.
void TestShellNoLoss::initTestCase() {
    static CTempDir config;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.Path()));
}

// Each row carries one gesture code, and the switch in modelListIgnoresScrolling turns that code
// into the keys or the wheel event to send.
void TestShellNoLoss::modelListIgnoresScrolling_data() {
    QTest::addColumn<int>("gesture");
    QTest::newRow("Down arrow") << 0;
    QTest::newRow("Page Down") << 1;
    QTest::newRow("type-ahead letter") << 2;
    QTest::newRow("mouse wheel") << 3;
}

void TestShellNoLoss::modelListIgnoresScrolling() {
    QFETCH(int, gesture);
    // Starting on Q5PLUS with Q7PLUS also offered gives the list exactly two entries, so any of
    // the gestures below would have somewhere to move to.
    CStartedProgram program("Q5PLUS", {"Q7PLUS"});
    QVERIFY(program.started);
    // The restart command is pointed at /bin/true, which exits at once; Restarting() is checked at
    // the end.
    program.app.SetRestartProgram(QStringLiteral("/bin/true"));
    auto* list = program.ViewAt<CProgramView>(0)->findChild<QComboBox*>(QStringLiteral("modelBox"));
    QCOMPARE(list->count(), 2);
    const int before = list->currentIndex();
    list->setFocus();
    switch (gesture) {
    case 0:
        QTest::keyClick(list, Qt::Key_Down);
        break;
    case 1:
        QTest::keyClick(list, Qt::Key_PageDown);
        break;
    case 2:
        // Typing Q then 7 is a type-ahead that would match the other entry's text.
        QTest::keyClick(list, Qt::Key_Q);
        QTest::keyClick(list, Qt::Key_7);
        break;
    case 3: {
        // The angle delta of -120 is one downward wheel notch, delivered at local point (5, 5)
        // inside the box.
        QWheelEvent wheel(QPointF(5, 5), list->mapToGlobal(QPointF(5, 5)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list, &wheel);
        break;
    }
    }
    // The same three checks apply to every gesture: the index is unchanged, no restart was
    // started, and no message box was shown.
    QCOMPARE(list->currentIndex(), before);
    QVERIFY(!program.app.Restarting());
    QVERIFY(program.watcher.boxes.empty());
}

void TestShellNoLoss::modelChangeOffersToSaveFirst() {
    CStartedProgram program("Q5PLUS", {"Q7PLUS"});
    QVERIFY(program.started);
    program.app.SetRestartProgram(QStringLiteral("/bin/true"));
    auto* view = program.ViewAt<CProgramView>(0);
    auto* list = view->findChild<QComboBox*>(QStringLiteral("modelBox"));
    // The edit leaves the document modified, so a model change has unsaved work it could lose.
    program.app.Editor().Edit(QStringLiteral("Squelch"), [](Image& image, std::string*) {
        image[0x3C1] = 0x02;
        return true;
    });
    // The settings file is captured before the change so the test can show that Cancel does not
    // store the new model.
    const std::string settings = program.folder.Read("setting.xml");
    program.watcher.SetBoxButton(QMessageBox::Cancel);
    // ChooseModel is the deliberate path, so it should ask before acting; the watcher answers that
    // question with Cancel.
    view->ChooseModel(list->findText(QStringLiteral("Q7PLUS")));
    QCOMPARE(program.watcher.boxes.size(), 1u);
    QCOMPARE(program.watcher.boxes[0].text, QStringLiteral("Save changes to default1?"));
    // Cancel keeps everything: no restart, the unsaved change, the list on the model in use.
    QVERIFY(!program.app.Restarting());
    QVERIFY(program.app.Doc()->IsModified());
    QCOMPARE(list->currentText(), QStringLiteral("Q5PLUS"));
    QCOMPARE(program.folder.Read("setting.xml"), settings);
}

void TestShellNoLoss::recentFilesPerModel() {
    // The lists are keyed by model name. Saving Q5PLUS's list must not put the file in Q7PLUS's
    // list, and a fresh Q5PLUS load must read it back at index 0, which shows that Save persisted
    // it. value(0) gives an empty string on an empty list, so a missing entry fails the compare
    // instead of crashing.
    CRecentFiles q5;
    q5.Load(QStringLiteral("Q5PLUS"));
    q5.Add(QStringLiteral("/data/a.dat"));
    q5.Save();
    CRecentFiles q7;
    q7.Load(QStringLiteral("Q7PLUS"));
    QVERIFY(!q7.Files().contains(QStringLiteral("/data/a.dat")));
    CRecentFiles again;
    again.Load(QStringLiteral("Q5PLUS"));
    QCOMPARE(again.Files().value(0), QStringLiteral("/data/a.dat"));
}

QTEST_MAIN(TestShellNoLoss)
#include "shell_no_loss.moc"
