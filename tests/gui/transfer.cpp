// Reading and writing a simulated radio through the transfer dialog, and leaving
// the dialog while the worker is still busy.

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QUndoStack>
#include <QtTest>

#include "app/program_app.h"
#include "frame/command_ids.h"
#include "frame/main_frame.h"
#include "gui_test_support.h"
#include "link/transfer_job.h"
#include "link/transfer_steps.h"
#include "link/wr_dlg.h"
#include "port_dir.h"
#include "radio/field_codecs.h"
#include "radio/program_doc.h"
#include "sim_process.h"
#include "util/file_io.h"
#include "views/editor_view.h"

using namespace torvak;
using namespace torvak::test;

namespace {

constexpr int kCom = 7;

std::string Settings(const std::string& disp, int autoport, int factory) {
    return "<?xml version=\"1.0\"?>\n<setting><CONFIG><autoport>" + std::to_string(autoport) +
           "</autoport><port>" + std::to_string(kCom) + "</port><disp>" + disp +
           "</disp><lang>en</lang><factory>" + std::to_string(factory) +
           "</factory></CONFIG></setting>\n";
}

/// Runs one transfer dialog to its end and returns its result.
int RunDialog(CProgramApp& app, int direction) {
    CWRDlg dialog(app, direction, app.Frame());
    dialog.show();
    dialog.Start();
    if (!QTest::qWaitFor([&] { return !dialog.isVisible(); }, 90000)) {
        return -1;
    }
    return dialog.result();
}

Image SavedImage(const std::string& path) {
    Image image{};
    const auto bytes = ReadWholeFile(path);
    if (bytes && bytes->size() >= kDataFileSize) {
        std::copy(bytes->begin() + kHeaderSize, bytes->begin() + kDataFileSize, image.begin());
    }
    return image;
}

} // namespace

class TestTransfer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void readThenWrite_data();
    void readThenWrite();
    void exitWhileBusy_data();
    void exitWhileBusy();
    void failuresReported();
    void searchFindsTheRadio();
};

void TestTransfer::initTestCase() {
    static CTempDir config;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.Path()));
}

void TestTransfer::readThenWrite_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("disp");
    QTest::addColumn<int>("channelEnd"); // the channel area both protocols carry
    QTest::newRow("1 KB family") << 1 << "Q5PLUS" << 0x300;
    QTest::newRow("8 KB family") << 3 << "Q7PLUS" << 0x1000;
}

void TestTransfer::readThenWrite() {
    QFETCH(int, model);
    QFETCH(QString, disp);
    QFETCH(int, channelEnd);

    CAppFolder folder(Settings(disp.toStdString(), 0, 0));
    folder.AddLanguage("lang_" + disp.toStdString() + "_en.xml");
    CPortDir ports;
    const std::string saved = folder.Path() + "/radio-saved.dat";
    CSimProcess sim({"--model", std::to_string(model), "--pattern", "9", "--port-dir", ports.Path(),
                     "--com", std::to_string(kCom), "--save", saved});
    QVERIFY(sim.Started());

    CModalWatcher watcher;
    CProgramApp app;
    QVERIFY(app.Start({QStringLiteral("--app-dir"), folder.QPath()}, "torvak-cps"));
    CProgramDoc* doc = app.Doc();
    const Image before = doc->RadioImage();
    QVERIFY(!doc->IsModified());

    // Read: the radio's image replaces the document's, which is now an unsaved "default1".
    QCOMPARE(RunDialog(app, kDirectionRead), int(CWRDlg::kSuccess));
    QVERIFY2(watcher.boxes.empty(), watcher.boxes.empty() ? "" : qPrintable(watcher.boxes[0].text));
    QCOMPARE(QString::fromStdString(doc->Title()), QStringLiteral("default1"));
    QVERIFY(doc->Path().empty());
    QVERIFY(doc->IsModified());
    QVERIFY(doc->RadioImage() != before);
    if (model < 3) {
        // Above the first kilobyte the document keeps its own bytes.
        QVERIFY(
            std::equal(before.begin() + 0x400, before.end(), doc->RadioImage().begin() + 0x400));
    }
    // The read is one step that Undo takes back, and Redo brings again.
    const Image read = doc->RadioImage();
    app.Editor().UndoStack().undo();
    QVERIFY(doc->RadioImage() == before);
    app.Editor().UndoStack().redo();
    QVERIFY(doc->RadioImage() == read);

    // Write: the date stamp alone is no change.
    doc->RadioImage()[0x20] = 0x5A;
    doc->TakeSnapshot();
    QCOMPARE(RunDialog(app, kDirectionWrite), int(CWRDlg::kSuccess));
    QVERIFY(watcher.boxes.empty());
    QVERIFY(!doc->IsModified());
    const auto today = DateStampBytes(TodayLocalDate());
    const int dateOffset = model < 3 ? kSmallDateOffset : kLargeDateOffset;
    for (int i = 0; i < kDateLength; ++i) {
        QCOMPARE(doc->RadioImage()[dateOffset + i], today[i]);
    }
    // The open radio information view shows the date the write stamped at once.
    auto* date = app.Frame()->OpenView(0)->View()->findChild<QLineEdit*>(
        QStringLiteral("lastProgramDateEdit"));
    QCOMPARE(date->text(), QString::fromStdString(FormatDate(doc->RadioImage(), dateOffset)));
    QVERIFY(!date->text().isEmpty());

    QCOMPARE(sim.Stop() != -1, true);
    const Image radio = SavedImage(saved);
    QVERIFY(std::equal(radio.begin() + 0x10, radio.begin() + channelEnd,
                       doc->RadioImage().begin() + 0x10));
}

void TestTransfer::exitWhileBusy_data() {
    QTest::addColumn<int>("autoport");
    QTest::newRow("waiting for the configured port") << 0;
    QTest::newRow("searching the ports") << 1;
}

// The radio never answers; Exit closes the dialog at once, without a message, and
// the next transfer starts only once the cancelled worker has returned.
void TestTransfer::exitWhileBusy() {
    QFETCH(int, autoport);
    CAppFolder folder(Settings("Q5PLUS", autoport, 0));
    folder.AddLanguage("lang_Q5PLUS_en.xml");
    CPortDir ports;
    CSimProcess sim({"--model", "1", "--fault", "silence", "--port-dir", ports.Path(), "--com",
                     std::to_string(kCom)});
    QVERIFY(sim.Started());
    // Every other port number leads nowhere, so a search only meets the silent radio.
    for (int n = 1; n <= 255; ++n) {
        if (n != kCom) {
            ports.MapMissing(n);
        }
    }

    CModalWatcher watcher;
    CProgramApp app;
    QVERIFY(app.Start({QStringLiteral("--app-dir"), folder.QPath()}, "torvak-cps"));
    const Image before = app.Doc()->RadioImage();
    {
        CWRDlg dialog(app, kDirectionRead, app.Frame());
        dialog.show();
        dialog.Start();
        QTest::qWait(150);
        QVERIFY(app.Runner().IsRunning());
        auto* exitButton = dialog.findChild<QPushButton*>(QStringLiteral("exitButton"));
        QTest::mouseClick(exitButton, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(CWRDlg::kExit));
    } // the dialog is gone while the worker may still run
    QCOMPARE(app.Doc()->RadioImage(), before);

    // A second dialog waits for the first worker before it starts its own.
    {
        CWRDlg dialog(app, kDirectionRead, app.Frame());
        dialog.show();
        dialog.Start();
        QTest::qWait(100);
        dialog.Exit();
    }
    // The port dialog closes the shared port for its probe: the worker left behind by
    // Exit must have returned by then, never be cut off mid-read.
    QVERIFY(app.Runner().IsRunning());
    const int dialogsBefore = watcher.dialogsSeen;
    app.OnCommand(cmd::kPort);
    QCOMPARE(watcher.dialogsSeen, dialogsBefore + 1);
    QVERIFY(!app.Runner().IsRunning());
    QVERIFY(watcher.boxes.empty());
}

void TestTransfer::failuresReported() {
    // Search off and the configured port leads nowhere: the port error message.
    CAppFolder folder(Settings("Q5PLUS", 0, 0));
    folder.AddLanguage("lang_Q5PLUS_en.xml");
    CPortDir ports;
    ports.MapMissing(kCom);
    CModalWatcher watcher;
    CProgramApp app;
    QVERIFY(app.Start({QStringLiteral("--app-dir"), folder.QPath()}, "torvak-cps"));
    const Image before = app.Doc()->RadioImage();
    QCOMPARE(RunDialog(app, kDirectionRead), int(CWRDlg::kFailure));
    QCOMPARE(watcher.boxes.size(), 1u);
    QCOMPARE(watcher.boxes[0].caption, QStringLiteral("Error"));
    QVERIFY(watcher.boxes[0].text.startsWith(QStringLiteral("The serial port cannot be opened.")));
    QCOMPARE(app.Doc()->RadioImage(), before);
}

// With search on, the port where the radio answered becomes the configured port
// and the status bar shows it.
void TestTransfer::searchFindsTheRadio() {
    CAppFolder folder("<?xml version=\"1.0\"?>\n<setting><CONFIG><autoport>1</autoport>"
                      "<port>3</port><disp>Q5PLUS</disp><lang>en</lang></CONFIG></setting>\n");
    folder.AddLanguage("lang_Q5PLUS_en.xml");
    CPortDir ports;
    CSimProcess sim({"--model", "1", "--port-dir", ports.Path(), "--com", std::to_string(kCom)});
    QVERIFY(sim.Started());
    for (int n = 1; n <= 255; ++n) {
        if (n != kCom) {
            ports.MapMissing(n);
        }
    }
    CModalWatcher watcher;
    CProgramApp app;
    QVERIFY(app.Start({QStringLiteral("--app-dir"), folder.QPath()}, "torvak-cps"));
    QCOMPARE(RunDialog(app, kDirectionRead), int(CWRDlg::kSuccess));
    QVERIFY(watcher.boxes.empty());
    QCOMPARE(app.State().Port(), kCom);
    QCOMPARE(app.Frame()->StatusText(), QStringLiteral("Auto search port : COM%1").arg(kCom));
}

QTEST_MAIN(TestTransfer)
#include "transfer.moc"
