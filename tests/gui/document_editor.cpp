// The one edit path of the window: every change is one undo step that undoes to the exact
// earlier bytes and redoes to the exact later ones, the modified mark follows the saved
// state, a refused edit leaves no trace, and New and Open start a fresh history.

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>
#include <QtTest>

#include "frame/tree_bar.h"
#include "gui_test_support.h"
#include "radio/program_doc.h"
#include "views/program_view.h"

using namespace torvak;
using namespace torvak::test;

namespace {

constexpr int kSquelch = 0x3C1; // a 1 KB settings byte

// Returns an empty string when no accessible interface exists, so a caller's emptiness check fails
// both for a missing interface and for a missing name.
QString AccessibleName(QObject* object) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face != nullptr ? face->text(QAccessible::Name) : QString();
}

/// The caption a screen reader speaks for a control: the text of the label that labels it
/// (on Linux a combo box's name is its current item; its caption comes through this relation),
/// else its name.
QString AccessibleCaption(QObject* object) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    if (face == nullptr) {
        return QString();
    }
    // The first labelling relation with a non-empty name wins; related objects that are null or
    // unnamed are skipped.
    for (const auto& [other, relation] : face->relations(QAccessible::Label)) {
        if (other != nullptr && !other->text(QAccessible::Name).isEmpty()) {
            return other->text(QAccessible::Name);
        }
    }
    return face->text(QAccessible::Name);
}

} // namespace

class TestDocumentEditor : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyEditUndoesAndRedoesExactly_data();
    void everyEditUndoesAndRedoesExactly();
    void undoToTheSavedStateClearsTheMark();
    void refusedEditLeavesNoTrace();
    void newAndOpenStartAFreshHistory();
    void windowsNameTheirControls();
};

void TestDocumentEditor::initTestCase() {
    static CTempDir config;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.Path()));
}

// edit picks the path: 0 edits a byte directly, 1 and 2 change the frequency range through the
// view; row 2's label is empty in the data and set in its case of the switch.
void TestDocumentEditor::everyEditUndoesAndRedoesExactly_data() {
    QTest::addColumn<QString>("disp");
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("label");
    QTest::newRow("a setting byte") << "Q5PLUS" << 0 << "Squelch";
    QTest::newRow("1 KB range change") << "Q5PLUS" << 1 << "Frequency Range";
    QTest::newRow("8 KB range change (factory image)") << "Q7PLUS" << 2 << "";
}

void TestDocumentEditor::everyEditUndoesAndRedoesExactly() {
    QFETCH(QString, disp);
    QFETCH(int, edit);
    QFETCH(QString, label);
    CStartedProgram program(disp.toStdString());
    QVERIFY(program.started);
    CProgramDoc* doc = program.app.Doc();
    auto* view = program.ViewAt<CProgramView>(0);
    QUndoStack& stack = program.app.Editor().UndoStack();
    // A copy of the bytes before the edit, compared after undo for exact equality.
    const Image before = doc->RadioImage();
    switch (edit) {
    case 0:
        QVERIFY(program.app.Editor().Edit(QStringLiteral("Squelch"), [](Image& image, auto*) {
            // XOR with 0x03 flips the two low bits, so the byte always differs from its old value;
            // 0x05 becomes 0x06.
            image[kSquelch] = static_cast<std::uint8_t>(image[kSquelch] ^ 0x03);
            return true;
        }));
        break;
    case 1:
        view->ChooseSmallRange(1);
        break;
    case 2:
        view->ChooseLargeRange(2);
        label = QStringLiteral("Frequency Range");
        break;
    }
    const Image after = doc->RadioImage();
    QVERIFY(after != before);
    // Exactly one undo step per change, whichever path made it.
    QCOMPARE(stack.count(), 1);
    QCOMPARE(program.app.Frame()->UndoAction()->text(), QStringLiteral("&Undo ") + label);

    // Undo and redo through the frame's actions first, then directly on the stack below, so both
    // routes are covered.
    program.app.Frame()->UndoAction()->trigger();
    QVERIFY(doc->RadioImage() == before);
    program.app.Frame()->RedoAction()->trigger();
    QVERIFY(doc->RadioImage() == after);
    // The limits follow the image both ways.
    const ModelLimits limitsAfter = doc->Limits();
    stack.undo();
    stack.redo();
    QVERIFY(doc->Limits() == limitsAfter);
}

// The window's modified mark follows the stack: an edit sets it, and undoing back to the saved
// state clears it along with the document's own flag.
void TestDocumentEditor::undoToTheSavedStateClearsTheMark() {
    CStartedProgram program("Q5PLUS");
    QVERIFY(program.started);
    CMainFrame* frame = program.app.Frame();
    QVERIFY(!frame->isWindowModified());
    program.app.Editor().Edit(QStringLiteral("Squelch"), [](Image& image, auto*) {
        image[kSquelch] = 0x07;
        return true;
    });
    QVERIFY(frame->isWindowModified());
    program.app.Editor().UndoStack().undo();
    QVERIFY(!frame->isWindowModified());
    QVERIFY(!program.app.Doc()->IsModified());
}

// The edit function works on a copy: returning false passes its reason back through error, and
// neither the image nor the stack changes, even though the copy was written to.
void TestDocumentEditor::refusedEditLeavesNoTrace() {
    CStartedProgram program("Q5PLUS");
    QVERIFY(program.started);
    CProgramDoc* doc = program.app.Doc();
    const Image before = doc->RadioImage();
    std::string error;
    const bool accepted = program.app.Editor().Edit(
        QStringLiteral("Squelch"),
        [](Image& image, std::string* reason) {
            image[kSquelch] = 0x99; // written to the copy, then refused
            *reason = "squelch: 12 is not one of 0..9";
            return false;
        },
        &error);
    QVERIFY(!accepted);
    QCOMPARE(error, std::string("squelch: 12 is not one of 0..9"));
    QVERIFY(doc->RadioImage() == before);
    QCOMPARE(program.app.Editor().UndoStack().count(), 0);
}

// Writing a data file keeps the history (still one step), while opening a file empties it.
void TestDocumentEditor::newAndOpenStartAFreshHistory() {
    CStartedProgram program("Q5PLUS");
    QVERIFY(program.started);
    const auto change = [](Image& image, std::string*) {
        image[kSquelch] = static_cast<std::uint8_t>(image[kSquelch] + 1);
        return true;
    };
    QUndoStack& stack = program.app.Editor().UndoStack();
    const QString path = program.folder.QPath() + QStringLiteral("/saved.dat");
    program.app.Editor().Edit(QStringLiteral("Squelch"), change);
    QVERIFY(program.app.Doc()->WriteDataFile(path.toStdString()).ok);
    QCOMPARE(stack.count(), 1);
    QVERIFY(program.app.OpenDataFile(path));
    QCOMPARE(stack.count(), 0);

    program.app.Editor().Edit(QStringLiteral("Squelch"), change);
    QCOMPARE(stack.count(), 1);
    // New asks about the unsaved edit first; answering No discards it so the new document can
    // start.
    program.watcher.SetBoxButton(QMessageBox::No); // discard at the save question
    QVERIFY(program.app.New());
    QCOMPARE(stack.count(), 0);
}

// What a screen reader speaks: every input control, tool button and the tree has a name.
void TestDocumentEditor::windowsNameTheirControls() {
    // The three view controls are checked by the caption a screen reader speaks, taken from their
    // labels.
    CStartedProgram program("Q5PLUS");
    QVERIFY(program.started);
    CMainFrame* frame = program.app.Frame();
    auto* view = program.ViewAt<CProgramView>(0);
    const QStringList expected = {QStringLiteral("Model"), QStringLiteral("Frequency Range"),
                                  QStringLiteral("Last Program Date")};
    const char* const controls[] = {"modelBox", "frequencyRangeBox", "lastProgramDateEdit"};
    for (int i = 0; i < 3; ++i) {
        QWidget* control = view->findChild<QWidget*>(QString::fromLatin1(controls[i]));
        QVERIFY2(control != nullptr, controls[i]);
        QCOMPARE(AccessibleCaption(control), expected[i]);
    }
    // Separators have no button of their own and are skipped; every other tool bar action must
    // have a named widget.
    for (QAction* action : frame->ToolBar()->actions()) {
        if (action->isSeparator()) {
            continue;
        }
        QWidget* button = frame->ToolBar()->widgetForAction(action);
        QVERIFY(!AccessibleName(button).isEmpty());
    }
    QVERIFY(!AccessibleName(frame->TreeBar()->Tree()).isEmpty());
}

QTEST_MAIN(TestDocumentEditor)
#include "document_editor.moc"
