// The channel table view: the model against Qt's model tester, edits through the
// in-place editors and the document editor (one undo step each, refused without a
// password), the priority selector, row commands (copy, paste, cut, empty, insert,
// move) byte-exact and undoable, column widths kept, cells exposed to accessibility.

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStatusBar>
#include <QtTest>

#include "app/program_app.h"
#include "channels/channel_grid.h"
#include "channels/channel_table_model.h"
#include "channels/channel_view.h"
#include "frame/child_frame.h"
#include "frame/main_frame.h"
#include "gui_test_support.h"
#include "radio/channel_records.h"
#include "radio/program_doc.h"
#include "text/text_catalogue.h"
#include "widgets/radio_edit.h"

using namespace torvak;
using namespace torvak::test;

namespace {

// Exercises the channel table view on a started program: the model under Qt's model tester, edits
// through setData and through the grid's in-place editors, the priority selector, row commands,
// the filter, column widths and accessibility. Each test builds a Program, which starts the app
// for one display model, optionally grants the frequency password and opens the channel view.
// Helpers then address cells by channel number and data id rather than by column position. Checks
// compare the radio image byte for byte and the editor's undo count before and after, undoing
// where a step was made.
constexpr int kChannelViewIndex = 3;

std::string Settings(const std::string& disp) {
    return "<?xml version=\"1.0\"?>\n<setting><CONFIG><disp>" + disp +
           "</disp><lang>en</lang></CONFIG></setting>\n";
}

/// A started program for one display model with the channel view open and the frequency
/// password given (unless `password` is false).
struct Program {
    // Without the password, edits to gated fields are refused, which passwordRefusedChangesNothing
    // relies on. When Start fails nothing else is done, and each test checks started first.
    explicit Program(const std::string& disp, bool password = true) : folder(Settings(disp)) {
        folder.AddLanguage("lang_" + disp + "_en.xml");
        started = app.Start({QStringLiteral("--app-dir"), folder.QPath()}, "torvak-cps");
        if (!started)
            return;
        if (password)
            app.State().RaisePasswordState(kPasswordFrequency);
        app.Frame()->ShowView(kChannelViewIndex);
    }
    CChannelView* View() const {
        // Returns nullptr when no frame is open for the index or when its view is not a
        // CChannelView.
        CChildFrame* frame = app.Frame()->OpenView(kChannelViewIndex);
        return frame != nullptr ? qobject_cast<CChannelView*>(frame->View()) : nullptr;
    }
    CChannelTableModel* Model() const { return View()->Model(); }
    Image& Bytes() const { return app.Doc()->RadioImage(); }
    /// Model column of the table column with data id `data`.
    int Column(ChannelData data) const {
        for (int c = 0; c < Model()->columnCount(); ++c) {
            if (Model()->Table().DataOf(CChannelTableModel::TableColumn(c)) == data)
                return c;
        }
        return -1;
    }
    QModelIndex Cell(int channel, ChannelData data) const {
        // Rows are zero-based, so channel n is row n - 1.
        return Model()->index(channel - 1, Column(data));
    }
    bool Set(int channel, ChannelData data, const QString& text) const {
        // Edits go through the model's setData, the same path the grid uses, so they meet the
        // password gate and become undo steps.
        return Model()->setData(Cell(channel, data), text);
    }
    QString Text(int channel, ChannelData data) const {
        return Cell(channel, data).data().toString();
    }
    int UndoCount() const { return app.Editor().UndoStack().count(); }

    CAppFolder folder;
    CModalWatcher watcher;
    mutable CProgramApp app;
    bool started = false;
};

} // namespace

class TestChannelTable : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void modelTester_data();
    void modelTester();
    void cellEditsAreUndoSteps_data();
    void cellEditsAreUndoSteps();
    void passwordRefusedChangesNothing();
    void inPlaceEditorKeys_data();
    void inPlaceEditorKeys();
    void choiceEditorStoresPickedItem();
    void deleteKeyBelongsToAnOpenEditor();
    void prioritySelector();
    void copyPasteRoundTrip();
    void pasteRefusedRowChangesNothing();
    void rowCommands_data();
    void rowCommands();
    void filterHidesRows();
    void columnWidthsWrittenBack();
    void cellsExposedToAccessibility();
};

void TestChannelTable::initTestCase() {
    static CTempDir config;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.Path()));
}

void TestChannelTable::modelTester_data() {
    QTest::addColumn<QString>("disp");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("firstLabel");
    // Q5PLUS has 32 channel rows and Q7PLUS has 256; the first row's header is 1 in both.
    QTest::newRow("1 KB") << "Q5PLUS" << 32 << "1";
    QTest::newRow("8 KB") << "Q7PLUS" << 256 << "1";
}

void TestChannelTable::modelTester() {
    QFETCH(QString, disp);
    QFETCH(int, rows);
    QFETCH(QString, firstLabel);
    Program p(disp.toStdString());
    QVERIFY(p.started);
    QVERIFY(p.View() != nullptr);
    // In QtTest mode the tester turns any model rule it sees broken into a test failure, including
    // during the edit, undo and refresh below.
    QAbstractItemModelTester tester(p.Model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(p.Model()->rowCount(), rows);
    QCOMPARE(p.Model()->headerData(0, Qt::Vertical).toString(), firstLabel);
    // An edit, an undo and a language refresh while the tester watches.
    QVERIFY(p.Set(9, ChannelData::Rx, QStringLiteral("446.1")));
    p.app.Editor().UndoStack().undo();
    p.View()->Refresh();
}

void TestChannelTable::cellEditsAreUndoSteps_data() {
    QTest::addColumn<QString>("disp");
    QTest::addColumn<int>("record");
    QTest::addColumn<QByteArray>("bytes");
    // 445.5 typed into the RX cell of empty channel 3.
    QTest::newRow("1 KB low byte first")
        << "Q5PLUS" << 0x30 << QByteArray::fromHex("0000554400005544ffffffff");
    QTest::newRow("8 KB high byte first")
        << "Q7PLUS" << 0x20 << QByteArray::fromHex("4455000044550000ffffffff");
}

void TestChannelTable::cellEditsAreUndoSteps() {
    QFETCH(QString, disp);
    QFETCH(int, record);
    QFETCH(QByteArray, bytes);
    Program p(disp.toStdString());
    QVERIFY(p.started);
    // Channel 3 is emptied first so that the RX entry creates a new channel.
    p.Set(3, ChannelData::Rx, QString()); // channel 3 empty
    const Image before = p.Bytes();
    const int steps = p.UndoCount();
    QVERIFY(p.Set(3, ChannelData::Rx, QStringLiteral("445.5")));
    for (int i = 0; i < bytes.size(); ++i)
        QCOMPARE(int(p.Bytes()[record + i]), int(std::uint8_t(bytes[i])));
    // A new channel's TX copies its RX.
    QCOMPARE(p.Text(3, ChannelData::Tx), QStringLiteral("445.50000"));
    QCOMPARE(p.UndoCount(), steps + 1);
    QVERIFY(p.app.Frame()->UndoAction()->text().contains(QStringLiteral("RX")));
    p.app.Editor().UndoStack().undo();
    QCOMPARE(p.Bytes(), before);
    QCOMPARE(p.Text(3, ChannelData::Rx), QString());
    // A refused value is a message and no step.
    QVERIFY(!p.Set(3, ChannelData::Rx, QStringLiteral("1x5")));
    QCOMPARE(p.watcher.boxes.size(), 1u);
    // The undone step stays in the stack for redo, so a refused entry that made a step would show
    // up as one more.
    QCOMPARE(p.UndoCount(), steps + 1); // the undone step is still there to redo
    QCOMPARE(p.Bytes(), before);
}

void TestChannelTable::passwordRefusedChangesNothing() {
    Program p("Q7PLUS", false);
    QVERIFY(p.started);
    const int rxColumn = CChannelTableModel::TableColumn(p.Column(ChannelData::Rx));
    // SetCell on the table writes straight into the image without the password gate or an undo
    // step, which is why the undo count is still 0 below.
    QVERIFY(p.Model()->Table().SetCell(p.Bytes(), p.app.Doc()->Limits(), 1, rxColumn, "446.1",
                                       nullptr));
    p.app.Editor().NoteChanged();
    const Image before = p.Bytes();
    // The prompt is cancelled: no editor, no change, no step.
    QVERIFY(!p.Set(1, ChannelData::Rx, QStringLiteral("440")));
    QVERIFY(!p.Set(1, ChannelData::Power, QStringLiteral("Low")));
    // The modal watcher cancels each password prompt; each of the two edits asked once.
    QCOMPARE(p.watcher.dialogsSeen, 2);
    CChannelGrid* grid = p.View()->Grid();
    grid->setCurrentIndex(p.Cell(1, ChannelData::Rx));
    grid->edit(p.Cell(1, ChannelData::Rx)); // the gate asks again and is refused: no editor
    QCOMPARE(p.watcher.dialogsSeen, 3);
    QVERIFY(grid->findChild<CRadioEdit*>() == nullptr);
    QCOMPARE(p.Bytes(), before);
    QCOMPARE(p.UndoCount(), 0);
    // A field without a password needs none.
    const int bclColumn = CChannelTableModel::TableColumn(p.Column(ChannelData::Bcl));
    // Item 2 of the BCL choices is used only to make a valid change to a field that needs no
    // password.
    const std::string item = p.Model()->Table().CellItems(bclColumn)[2];
    QVERIFY(p.Set(1, ChannelData::Bcl, QString::fromStdString(item)));
    QCOMPARE(p.UndoCount(), 1);
}

void TestChannelTable::inPlaceEditorKeys_data() {
    QTest::addColumn<int>("key"); // 0: the focus moves elsewhere
    QTest::addColumn<QString>("shown");
    QTest::newRow("Enter keeps") << int(Qt::Key_Return) << "446.10000";
    QTest::newRow("Esc restores") << int(Qt::Key_Escape) << "";
    QTest::newRow("focus loss keeps") << 0 << "446.10000";
}

void TestChannelTable::inPlaceEditorKeys() {
    QFETCH(int, key);
    QFETCH(QString, shown);
    Program p("Q7PLUS");
    QVERIFY(p.started);
    p.Set(5, ChannelData::Rx, QString());
    const int steps = p.UndoCount();
    CChannelView* view = p.View();
    view->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    CChannelGrid* grid = view->Grid();
    const QModelIndex cell = p.Cell(5, ChannelData::Rx);
    grid->setFocus();
    grid->setCurrentIndex(cell);
    QTest::keyClick(grid, Qt::Key_F2);
    auto* edit = grid->findChild<CRadioEdit*>();
    QVERIFY(edit != nullptr);
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClicks(edit, QStringLiteral("446x.1")); // the x is filtered out
    QCOMPARE(edit->text(), QStringLiteral("446.1"));
    // Enter and focus loss both commit the text, as one undo step, and the cell shows it with five
    // decimals. Esc leaves the emptied cell and makes no step.
    if (key != 0)
        QTest::keyClick(edit, Qt::Key(key));
    else
        view->findChild<QLineEdit*>(QStringLiteral("edit_filter"))->setFocus();
    QTRY_COMPARE(p.Text(5, ChannelData::Rx), shown);
    QCOMPARE(p.UndoCount(), steps + (shown.isEmpty() ? 0 : 1));
}

void TestChannelTable::choiceEditorStoresPickedItem() {
    Program p("Q7PLUS");
    QVERIFY(p.started);
    QVERIFY(p.Set(4, ChannelData::Rx, QStringLiteral("446.2")));
    CChannelView* view = p.View();
    view->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    CChannelGrid* grid = view->Grid();
    const QModelIndex cell = p.Cell(4, ChannelData::Bandwidth);
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    auto* box = grid->findChild<QComboBox*>();
    QVERIFY(box != nullptr);
    QCOMPARE(box->currentText(), p.Text(4, ChannelData::Bandwidth));
    const int record = ChannelRecordOffset(3, 4);
    QVERIFY((p.Bytes()[record + 12] & 0x08) == 0); // wide
    box->setCurrentIndex(0);
    // Setting the index alone does not store; activated is what a user's pick emits. QTRY waits
    // for the store to reach the image.
    emit box->activated(0); // picking an item stores it at once
    QTRY_VERIFY((p.Bytes()[record + 12] & 0x08) != 0);
    QCOMPARE(p.Text(4, ChannelData::Bandwidth), box->itemText(0));
}

void TestChannelTable::deleteKeyBelongsToAnOpenEditor() {
    Program p("Q7PLUS");
    QVERIFY(p.started);
    QVERIFY(p.Set(4, ChannelData::Rx, QStringLiteral("446.2")));
    QVERIFY(p.Set(5, ChannelData::Rx, QStringLiteral("446.3")));
    CChannelView* view = p.View();
    view->window()->show();
    view->window()->activateWindow();
    // An active window is needed so that key clicks reach the focused widget.
    QVERIFY(QTest::qWaitForWindowActive(view->window()));
    CChannelGrid* grid = view->Grid();
    grid->setFocus();
    // With a choice editor open, Del is the editor's: channel 4 stays.
    grid->setCurrentIndex(p.Cell(4, ChannelData::Bandwidth));
    grid->edit(p.Cell(4, ChannelData::Bandwidth));
    auto* box = grid->findChild<QComboBox*>();
    QVERIFY(box != nullptr);
    QTRY_VERIFY(box->hasFocus());
    QTest::keyClick(box, Qt::Key_Delete);
    QVERIFY(!IsChannelEmpty(p.Bytes(), 3, 4));
    QTest::keyClick(box, Qt::Key_Escape);
    // On the grid itself Del empties the current row's channel.
    grid->setCurrentIndex(p.Cell(5, ChannelData::Bandwidth));
    QTRY_VERIFY(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_Delete);
    QVERIFY(IsChannelEmpty(p.Bytes(), 3, 5));
    QVERIFY(!IsChannelEmpty(p.Bytes(), 3, 4));
}

void TestChannelTable::prioritySelector() {
    Program p("Q7PLUS");
    QVERIFY(p.started);
    auto* list = p.View()->findChild<QComboBox*>(QStringLiteral("priorityChannelBox"));
    QVERIFY(list != nullptr);
    p.Set(2, ChannelData::Rx, QStringLiteral("446.00625"));
    const int item = list->findText(QStringLiteral("2"));
    // Index 0 is the none entry, so a channel in use sits above it.
    QVERIFY(item > 0);
    list->setCurrentIndex(item);
    emit list->activated(item);
    // The byte holds the channel counted from zero: channel 2 is stored as 1.
    QCOMPARE(int(p.Bytes()[kPriorityChannelOffset]), 1);
    // Emptying the priority channel releases it and the selector shows "none".
    QVERIFY(p.Set(2, ChannelData::Rx, QString()));
    QCOMPARE(int(p.Bytes()[kPriorityChannelOffset]), 0xFF);
    QCOMPARE(list->currentIndex(), 0);
    QCOMPARE(list->findText(QStringLiteral("2")), -1);
}

void TestChannelTable::copyPasteRoundTrip() {
    Program p("Q7PLUS");
    QVERIFY(p.started);
    CChannelView* view = p.View();
    // Channels 1..3 set through the table (fields copied rows cannot carry keep their new
    // channel values), then copied, emptied and pasted back.
    for (int n = 1; n <= 3; ++n)
        p.Set(n, ChannelData::Rx, QString());
    QVERIFY(p.Set(1, ChannelData::Rx, QStringLiteral("446.00625")));
    QVERIFY(p.Set(1, ChannelData::Decode, QStringLiteral("88.5")));
    QVERIFY(p.Set(1, ChannelData::Name, QStringLiteral("HOME")));
    QVERIFY(p.Set(3, ChannelData::Rx, QStringLiteral("440.5")));
    QVERIFY(p.Set(3, ChannelData::Tx, QStringLiteral("445.5")));
    QVERIFY(p.Set(3, ChannelData::Encode, QStringLiteral("D754I")));
    QVERIFY(p.Set(3, ChannelData::Power, QStringLiteral("Low")));
    const Image original = p.Bytes();
    // Selecting rows 0 to 2 in one column is enough for CutRows to take channels 1 to 3.
    view->Grid()->selectionModel()->select(
        QItemSelection(p.Model()->index(0, 0), p.Model()->index(2, 0)),
        QItemSelectionModel::ClearAndSelect);
    view->CutRows();
    // The clipboard gets CSV text with the same header that pasteRefusedRowChangesNothing builds
    // by hand.
    QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral("Location,Name")));
    QVERIFY(IsChannelEmpty(p.Bytes(), 3, 1));
    QVERIFY(IsChannelEmpty(p.Bytes(), 3, 3));
    const Image cut = p.Bytes();
    view->Grid()->setCurrentIndex(p.Model()->index(0, 0));
    view->PasteRows();
    QCOMPARE(p.Bytes(), original);
    // The status text is expected to name 2, the number of non-empty rows pasted.
    QVERIFY(p.app.Frame()->statusBar()->currentMessage().contains(QStringLiteral("2")));
    // Undo of the paste gives back the exact image before it.
    p.app.Editor().UndoStack().undo();
    QCOMPARE(p.Bytes(), cut);
    // Pasted lower down, the rows keep their distance.
    view->Grid()->setCurrentIndex(p.Model()->index(9, 0));
    view->PasteRows();
    QCOMPARE(p.Text(10, ChannelData::Name), QStringLiteral("HOME"));
    QVERIFY(IsChannelEmpty(p.Bytes(), 3, 11));
    QCOMPARE(p.Text(12, ChannelData::Tx), QStringLiteral("445.50000"));
}

void TestChannelTable::pasteRefusedRowChangesNothing() {
    struct Case {
        const char* what;
        int target;
        QString text;
    };
    const QString header = QStringLiteral(
        "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
        "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\n");
    const QString good = QStringLiteral(
        "1,A,446.100000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,5.0W,,,,,\n");
    // The first two cases pair a good row with a bad one: a 146.1 frequency, or a second row that
    // would land past channel 256. The good row must not be stored either.
    const Case cases[] = {
        {"out of the band", 1,
         header + good +
             "2,B,146.100000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,5.0W,,,,,\n"},
        {"beyond the last channel", 256,
         header + good +
             "2,B,446.200000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,5.0W,,,,,\n"},
        {"not CSV rows", 1, QStringLiteral("hello world")},
    };
    for (const Case& c : cases) {
        // A fresh program per case resets the image, the undo stack and the watcher, so exactly
        // one message box is expected each time.
        Program p("Q7PLUS");
        QVERIFY(p.started);
        const Image before = p.Bytes();
        const int steps = p.UndoCount();
        QApplication::clipboard()->setText(c.text);
        p.View()->Grid()->setCurrentIndex(p.Model()->index(c.target - 1, 0));
        p.View()->PasteRows();
        QVERIFY2(p.Bytes() == before, c.what);
        QCOMPARE(p.UndoCount(), steps);
        QCOMPARE(p.watcher.boxes.size(), 1u);
        QVERIFY2(!p.watcher.boxes[0].text.isEmpty(), c.what);
    }
}

void TestChannelTable::rowCommands_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("current");
    QTest::addColumn<QStringList>("rx"); // RX of channels 1..5 afterwards
    QTest::addColumn<int>("priority");   // priority byte afterwards (was channel 2: 1)
    // Channels 1 to 3 hold 441, 442 and 443, and priority points at channel 2. Emptying it
    // releases priority (0xFF), insert and move carry priority with the channel (2 or 0), and
    // moving the top row up changes nothing.
    QTest::newRow("empty") << "clear" << 2 << QStringList{"441.00000", "", "443.00000", "", ""}
                           << 0xFF;
    QTest::newRow("insert") << "insert" << 2
                            << QStringList{"441.00000", "", "442.00000", "443.00000", ""} << 2;
    QTest::newRow("move up") << "up" << 2
                             << QStringList{"442.00000", "441.00000", "443.00000", "", ""} << 0;
    QTest::newRow("move down") << "down" << 2
                               << QStringList{"441.00000", "443.00000", "442.00000", "", ""} << 2;
    QTest::newRow("move up at the top")
        << "up" << 1 << QStringList{"441.00000", "442.00000", "443.00000", "", ""} << 1;
}

void TestChannelTable::rowCommands() {
    QFETCH(QString, command);
    QFETCH(int, current);
    QFETCH(QStringList, rx);
    QFETCH(int, priority);
    Program p("Q7PLUS");
    QVERIFY(p.started);
    CChannelView* view = p.View();
    for (int n = 1; n <= 5; ++n)
        p.Set(n, ChannelData::Rx, n <= 3 ? QStringLiteral("44%1").arg(n) : QString());
    p.Bytes()[kPriorityChannelOffset] = 1;
    p.app.Editor().NoteChanged();
    const Image before = p.Bytes();
    const int steps = p.UndoCount();
    view->Grid()->setCurrentIndex(p.Model()->index(current - 1, 0));
    if (command == QLatin1String("clear"))
        view->ClearRows();
    else if (command == QLatin1String("insert"))
        view->InsertRow();
    else
        view->MoveRows(command == QLatin1String("up") ? -1 : 1);
    for (int n = 1; n <= 5; ++n)
        QCOMPARE(p.Text(n, ChannelData::Rx), rx[n - 1]);
    QCOMPARE(int(p.Bytes()[kPriorityChannelOffset]), priority);
    // Only a command that changed the image must be exactly one undo step; the top-row move
    // changes nothing. Either way the image must end equal to before.
    if (p.Bytes() != before) {
        QCOMPARE(p.UndoCount(), steps + 1);
        p.app.Editor().UndoStack().undo();
    }
    QCOMPARE(p.Bytes(), before);
}

void TestChannelTable::filterHidesRows() {
    Program p("Q7PLUS");
    QVERIFY(p.started);
    p.Set(7, ChannelData::Rx, QStringLiteral("446.5"));
    QVERIFY(p.Set(7, ChannelData::Name, QStringLiteral("REPEAT")));
    CChannelView* view = p.View();
    // Lower-case repeat still matches the name REPEAT, leaving only row 6 (channel 7) visible.
    view->SetFilter(QStringLiteral("repeat"));
    int shown = 0;
    for (int row = 0; row < p.Model()->rowCount(); ++row)
        shown += view->Grid()->isRowHidden(row) ? 0 : 1;
    QCOMPARE(shown, 1);
    QVERIFY(!view->Grid()->isRowHidden(6));
    view->SetFilter(QString());
    QVERIFY(!view->Grid()->isRowHidden(0));
}

void TestChannelTable::columnWidthsWrittenBack() {
    Program p("Q7PLUS");
    QVERIFY(p.started);
    p.View()->Grid()->horizontalHeader()->resizeSection(1, 123);
    // Closing the views writes their column widths into the language document, where the test
    // reads the width attribute it reaches from the CHINFO item entry.
    p.app.Frame()->CloseAllViews();
    XmlDocument& language = p.app.Language();
    FindKeyText(language, "CHINFO", "item");
    language.FindChild("item");
    language.FindChild("item");
    QCOMPARE(language.ChildAttribute("width"), std::string("123"));
}

void TestChannelTable::cellsExposedToAccessibility() {
    Program p("Q7PLUS");
    QVERIFY(p.started);
    QVERIFY(p.Set(2, ChannelData::Rx, QStringLiteral("446.5")));
    CChannelGrid* grid = p.View()->Grid();
    grid->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid->window()));
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    QVERIFY(table != nullptr && table->tableInterface() != nullptr);
    // The grid itself carries a non-empty accessible name.
    QVERIFY(!table->text(QAccessible::Name).isEmpty());
    const int column = p.Column(ChannelData::Rx);
    // Row 1 is channel 2, whose RX was set above; the cell reports the table's displayed text and
    // its model column.
    QAccessibleInterface* cell = table->tableInterface()->cellAt(1, column);
    QVERIFY(cell != nullptr);
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("446.50000"));
    QCOMPARE(cell->tableCellInterface()->columnIndex(), column);
    QCOMPARE(table->tableInterface()->columnDescription(column),
             p.Model()->headerData(column, Qt::Horizontal).toString());
}

QTEST_MAIN(TestChannelTable)
#include "channel_table.moc"
