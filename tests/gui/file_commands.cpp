// New, Open (menu, recent list, command line), the save question on close, and the
// Shift + right click that asks for the test mode.

#include <QMdiArea>
#include <QtTest>

#include "app/password.h"
#include "app/program_app.h"
#include "frame/child_frame.h"
#include "frame/command_ids.h"
#include "frame/main_frame.h"
#include "gui_test_support.h"
#include "radio/default_images.h"
#include "radio/program_doc.h"
#include "util/file_io.h"
#include "views/editor_view.h"
#include "widgets/r_button.h"

using namespace torvak;
using namespace torvak::test;

namespace {

// Index into the radio image where each test writes a marker byte and reads it back, either from
// the document's image or, shifted by kHeaderSize, from a saved file.
constexpr int kMarker = 0x123; // a byte inside the channel area

// The passwords text goes inside CONFIG, next to disp and lang, so the password keys are read with
// the rest of the configuration; the default adds nothing.
std::string Settings(const std::string& passwords = std::string()) {
    return "<?xml version=\"1.0\"?>\n<setting><CONFIG><disp>Q5PLUS</disp><lang>en</lang>" +
           passwords + "</CONFIG></setting>\n";
}

// --app-dir points the program at the temporary folder; a non-empty file is added as a further
// argument, which Start opens as shown in commandLineFile.
QStringList Args(const CAppFolder& folder, const QString& file = QString()) {
    QStringList args = {QStringLiteral("--app-dir"), folder.QPath()};
    if (!file.isEmpty()) {
        args << file;
    }
    return args;
}

/// A data file of model 1 whose image carries `marker` at kMarker.
std::string WriteDataFile(CAppFolder& folder, const std::string& name, std::uint8_t marker) {
    // Filling with 0xFF gives every byte except kMarker a known value, so the marker is the only
    // thing that tells two written files apart.
    Image image;
    image.fill(0xFF);
    image[kMarker] = marker;
    // The image is wrapped as a data file of model 1; the returned path joins the folder and name
    // with "/".
    const Bytes bytes = DataFileFromImage(1, image);
    folder.Write(name, std::string(bytes.begin(), bytes.end()));
    return folder.Path() + "/" + name;
}

} // namespace

// Each slot ending in _data supplies rows that QFETCH reads in the slot of the same name.
class TestFileCommands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void openReplacesOrKeeps();
    void commandLineFile_data();
    void commandLineFile();
    void saveQuestionOnClose_data();
    void saveQuestionOnClose();
    void newAsksOnceTheDocumentExists_data();
    void newAsksOnceTheDocumentExists();
    void shiftRightClickAsksForTestMode_data();
    void shiftRightClickAsksForTestMode();
};

// Static, so the directory lives for the whole run and XDG_CONFIG_HOME keeps naming a folder that
// exists in every test function.
void TestFileCommands::initTestCase() {
    static CTempDir config;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.Path()));
}

void TestFileCommands::openReplacesOrKeeps() {
    CAppFolder folder(Settings());
    folder.AddLanguage("lang_Q5PLUS_en.xml");
    const std::string good = WriteDataFile(folder, "radio.dat", 0x42);
    folder.Write("junk.dat", "not a radio file at all");
    // One watcher and one app serve the whole sequence, so boxes keeps growing from step to step.
    // The error box has no No button, so the watcher clicks that box's first button.
    CModalWatcher watcher(QMessageBox::No);
    CProgramApp app;
    QVERIFY(app.Start(Args(folder), "torvak-cps"));
    CProgramDoc* doc = app.Doc();
    // This direct change is enough for the document to ask about saving, as the first box shows.
    doc->RadioImage()[kMarker] = 0x99; // an unsaved change

    // The save question first (answered: discard); then a file that fails the checks gives
    // its message, and the document stays as it was.
    QVERIFY(!app.OpenDataFile(folder.QPath() + QStringLiteral("/junk.dat")));
    // Two boxes: the save question, then the error from the file checks.
    QCOMPARE(watcher.boxes.size(), 2u);
    QCOMPARE(watcher.boxes[0].text, QStringLiteral("Save changes to default1?"));
    QCOMPARE(watcher.boxes[1].text, QStringLiteral("This file is not a radio data file."));
    QCOMPARE(app.Doc(), doc);
    QCOMPARE(doc->RadioImage()[kMarker], 0x99);

    // Cancel at the save question keeps everything.
    watcher.SetBoxButton(QMessageBox::Cancel);
    QVERIFY(!app.OpenDataFile(QString::fromStdString(good)));
    // The count goes from 2 to 3: only the save question appeared, because Cancel stops before the
    // file is read.
    QCOMPARE(watcher.boxes.size(), 3u);
    QCOMPARE(app.Doc(), doc);

    // Discarding: a good file replaces the document.
    watcher.SetBoxButton(QMessageBox::No);
    QVERIFY(app.OpenDataFile(QString::fromStdString(good)));
    // From 3 to 4: the one new box is the save question answered No; a successful open adds no box
    // of its own.
    QCOMPARE(watcher.boxes.size(), 4u);
    QCOMPARE(app.Doc()->RadioImage()[kMarker], 0x42);
    // The title is the file name without its folder.
    QCOMPARE(app.Doc()->Title(), std::string("radio.dat"));
    QVERIFY(!app.Doc()->IsModified());
    CChildFrame* info = app.Frame()->OpenView(0);
    QVERIFY(info != nullptr && info->isVisible());
    // After the open, only the information window is shown; windows from the previous document do
    // not remain.
    QCOMPARE(app.Frame()->MdiArea()->subWindowList().size(), 1);
    // The file just opened is first in the recent list.
    QCOMPARE(app.RecentFiles().Files().value(0), QString::fromStdString(good));
}

void TestFileCommands::commandLineFile_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("opened");
    QTest::newRow("good file") << "radio.dat" << true;
    QTest::newRow("file failing the checks: reported, new document") << "junk.dat" << false;
    // Both failing rows expect the same outcome: one box and a new document.
    QTest::newRow("missing file: reported, new document") << "none.dat" << false;
}

void TestFileCommands::commandLineFile() {
    QFETCH(QString, file);
    QFETCH(bool, opened);
    CAppFolder folder(Settings());
    folder.AddLanguage("lang_Q5PLUS_en.xml");
    WriteDataFile(folder, "radio.dat", 0x42);
    folder.Write("junk.dat", "junk");
    // The default watcher answers Ok, which closes the single error box.
    CModalWatcher watcher;
    CProgramApp app;
    const QString path = folder.QPath() + QLatin1Char('/') + file;
    // The program always starts: a file it cannot open is named with the reason, and a new
    // document takes its place.
    QVERIFY(app.Start(Args(folder, path), "torvak-cps"));
    QVERIFY(app.Doc() != nullptr);
    if (opened) {
        QCOMPARE(app.Doc()->RadioImage()[kMarker], 0x42);
        // A good file on the command line raises no box at all.
        QVERIFY(watcher.boxes.empty());
    } else {
        QCOMPARE(watcher.boxes.size(), 1u);
        // The replacement document carries the same default title as a start without a file.
        QCOMPARE(app.Doc()->Title(), std::string("default1"));
        // Only the missing-file text is checked here; openReplacesOrKeeps checks the text for a
        // file that fails the checks.
        if (file == QStringLiteral("none.dat")) {
            QCOMPARE(watcher.boxes[0].text,
                     QStringLiteral("Cannot open %1: there is no such file.").arg(path));
        }
    }
}

void TestFileCommands::saveQuestionOnClose_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("savedMarker");
    // savedMarker is what the file on disk holds afterwards: 0x77 only when Yes saves; otherwise
    // it keeps the 0x42 that WriteDataFile wrote.
    QTest::newRow("Yes saves and closes") << int(QMessageBox::Yes) << true << 0x77;
    QTest::newRow("No closes without saving") << int(QMessageBox::No) << true << 0x42;
    QTest::newRow("Cancel keeps the window") << int(QMessageBox::Cancel) << false << 0x42;
}

void TestFileCommands::saveQuestionOnClose() {
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(int, savedMarker);
    CAppFolder folder(Settings());
    folder.AddLanguage("lang_Q5PLUS_en.xml");
    const std::string path = WriteDataFile(folder, "radio.dat", 0x42);
    // The answer is stored in the row as an int and cast back to the button type.
    CModalWatcher watcher(static_cast<QMessageBox::StandardButton>(answer));
    CProgramApp app;
    QVERIFY(app.Start(Args(folder, QString::fromStdString(path)), "torvak-cps"));
    app.Doc()->RadioImage()[kMarker] = 0x77;
    // close() returns false when Cancel keeps the window open.
    QCOMPARE(app.Frame()->close(), closes);
    QCOMPARE(watcher.boxes.size(), 1u);
    QCOMPARE(watcher.boxes[0].text, QStringLiteral("Save changes to radio.dat?"));
    const auto bytes = ReadWholeFile(path);
    QVERIFY(bytes && bytes->size() == kDataFileSize);
    // The image follows a header in the file. With Yes, the byte at kHeaderSize + kMarker reads
    // 0x77.
    QCOMPARE(int((*bytes)[kHeaderSize + kMarker]), savedMarker);
}

void TestFileCommands::newAsksOnceTheDocumentExists_data() {
    QTest::addColumn<bool>("unsaved");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("reset");
    // An unsaved document gets the save question; a saved one gets a confirmation that begins with
    // "Start a new data set", so only the prefix is compared.
    const QString save = QStringLiteral("Save changes to default1?");
    const QString fresh = QStringLiteral("Start a new data set");
    QTest::newRow("saved: OK resets to the defaults")
        << false << int(QMessageBox::Ok) << fresh << true;
    QTest::newRow("saved: Cancel keeps the image")
        << false << int(QMessageBox::Cancel) << fresh << false;
    QTest::newRow("unsaved: discard resets") << true << int(QMessageBox::No) << save << true;
    QTest::newRow("unsaved: Cancel keeps the image")
        << true << int(QMessageBox::Cancel) << save << false;
}

void TestFileCommands::newAsksOnceTheDocumentExists() {
    QFETCH(bool, unsaved);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(bool, reset);
    CAppFolder folder(Settings());
    folder.AddLanguage("lang_Q5PLUS_en.xml");
    CModalWatcher watcher(static_cast<QMessageBox::StandardButton>(answer));
    CProgramApp app;
    QVERIFY(app.Start(Args(folder), "torvak-cps"));
    QVERIFY(watcher.boxes.empty()); // the first New of a run asks nothing
    CProgramDoc* doc = app.Doc();
    const Image defaults = doc->RadioImage();
    // XOR with 0xFF flips every bit, so the byte differs from its default whatever that is. For
    // example, 0xFF becomes 0x00.
    doc->RadioImage()[kMarker] ^= 0xFF;
    if (!unsaved) {
        // Taking the snapshot makes the flipped image count as saved; this is what the "saved"
        // rows depend on.
        doc->TakeSnapshot();
    }
    // Ctrl+N, the accelerator of New.
    app.Frame()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(app.Frame()));
    QTest::keyClick(app.Frame(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(watcher.boxes.size(), 1u);
    QVERIFY(watcher.boxes[0].text.startsWith(question));
    // New resets the existing document in place.
    QCOMPARE(app.Doc(), doc); // never a second document
    // reset is true only when the answer lets New go ahead: Ok for a saved document, No (discard)
    // for an unsaved one.
    QCOMPARE(doc->RadioImage() == defaults, reset);
}

void TestFileCommands::shiftRightClickAsksForTestMode_data() {
    QTest::addColumn<QString>("freq");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("endState");
    QTest::addColumn<int>("boxes");
    // The test mode dialog is not part of this program yet: reaching it reports a
    // failed command, after the gate has opened without a prompt.
    QTest::newRow("Shift: gate opens, no prompt")
        << "abc" << Qt::KeyboardModifiers(Qt::ShiftModifier) << 2 << 1;
    QTest::newRow("no Shift: nothing") << "abc" << Qt::KeyboardModifiers() << 0 << 0;
}

void TestFileCommands::shiftRightClickAsksForTestMode() {
    QFETCH(QString, freq);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, endState);
    QFETCH(int, boxes);
    // Both password keys are written scrambled: freq from the row, and align from an empty string.
    CAppFolder folder(Settings("<pwd_freq>" + ScramblePassword(freq.toStdString()) +
                               "</pwd_freq><pwd_align>" + ScramblePassword("") + "</pwd_align>"));
    folder.AddLanguage("lang_Q5PLUS_en.xml");
    CModalWatcher watcher;
    CProgramApp app;
    QVERIFY(app.Start(Args(folder), "torvak-cps"));
    // State 0 at start, because a frequency password is set.
    QCOMPARE(app.PasswordState(), 0);
    // The button is created with the information window's view as its parent.
    CRButton button(app.Frame()->OpenView(0)->View());
    button.show();
    QTest::mouseClick(&button, Qt::RightButton, modifiers);
    // The wait gives queued work from the click time to run before the state is read.
    QTest::qWait(50);
    QCOMPARE(app.PasswordState(), endState);
    QCOMPARE(watcher.dialogsSeen, 0);
    // With Shift, the one box is the report of the failed command; without Shift, there is none.
    QCOMPARE(int(watcher.boxes.size()), boxes);
}

QTEST_MAIN(TestFileCommands)
#include "file_commands.moc"
