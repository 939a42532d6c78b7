// Program/Write with "Back up the radio first" and "Verify after writing", and
// Program/Compare with Radio, against the simulated radio: the backup holds what the
// radio held before the write, a byte the radio does not take makes the verify fail
// with its address and field named, and Compare lists exactly the fields a write
// would change.

#include <QCheckBox>
#include <QDir>
#include <QStatusBar>
#include <QtTest>

#include "app/program_app.h"
#include "frame/command_ids.h"
#include "frame/main_frame.h"
#include "gui_test_support.h"
#include "link/compare_dlg.h"
#include "link/transfer_job.h"
#include "link/wr_dlg.h"
#include "port_dir.h"
#include "radio/channel.h"
#include "radio/program_doc.h"
#include "settings/setting_access.h"
#include "settings/settings_table.h"
#include "sim_process.h"
#include "testmode/alignment_map.h"
#include "text/text_catalogue.h"
#include "util/file_io.h"

using namespace torvak;
using namespace torvak::test;

namespace {

constexpr int kCom = 3;

/// Runs one transfer dialog to its end; `prepare` sets it up before Start.
template <typename Prepare> int RunDialog(CWRDlg& dialog, Prepare prepare) {
    dialog.show();
    prepare(dialog);
    dialog.Start();
    if (!QTest::qWaitFor([&] { return !dialog.isVisible(); }, 90000)) {
        return -1;
    }
    return dialog.result();
}

/// The radio's memory as a read brings it, the document left alone.
Image ReadRadio(CProgramApp& app) {
    CWRDlg reader(app, kDirectionRead, app.Frame());
    reader.KeepReadImageOnly();
    RunDialog(reader, [](CWRDlg&) {});
    return reader.ReadImage();
}

Image ImageOfDataFile(const QString& path) {
    Image image{};
    const auto bytes = ReadWholeFile(path.toStdString());
    if (bytes && bytes->size() >= kDataFileSize) {
        std::copy(bytes->begin() + kHeaderSize, bytes->begin() + kDataFileSize, image.begin());
    }
    return image;
}

/// Changes a setting of the document through the editor, as a view does.
bool SetSetting(CProgramApp& app, const std::string& name, const std::string& value) {
    const int model = app.Doc()->ModelIndex();
    const std::optional<SettingInfo> info = FindSetting(model, name);
    return info &&
           app.Editor().Edit(QString::fromStdString(name), [&](Image& image, std::string* error) {
               return SetSettingText(image, app.Language(), model, *info, value, error);
           });
}

/// The windowed program as a Q7PLUS, set to talk to COM<kCom> only.
struct CProgramOnPort : CStartedProgram {
    CProgramOnPort() : CStartedProgram("Q7PLUS") {
        app.State().SetAutoPort(0);
        app.State().SetPort(kCom);
    }
};

} // namespace

class TestSafeWrite : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void writeBacksUpAndVerifies_data();
    void writeBacksUpAndVerifies();
    void verifyNamesTheByteTheRadioDidNotTake();
    void compareListsExactlyTheChangedFields();
    void exitDuringTheBackupLeavesTheRadioAlone();

private:
    std::unique_ptr<CTempDir> m_data;
};

void TestSafeWrite::initTestCase() {
    static CTempDir config;
    m_data = std::make_unique<CTempDir>();
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.Path()));
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(m_data->Path()));
}

void TestSafeWrite::writeBacksUpAndVerifies_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("disp");
    QTest::newRow("1 KB family") << 1 << "Q5PLUS";
    QTest::newRow("8 KB family") << 3 << "Q7PLUS";
}

void TestSafeWrite::writeBacksUpAndVerifies() {
    QFETCH(int, model);
    QFETCH(QString, disp);
    CPortDir ports;
    CSimProcess sim({"--model", std::to_string(model), "--pattern", "9", "--port-dir", ports.Path(),
                     "--com", std::to_string(kCom)});
    QVERIFY(sim.Started());
    CStartedProgram program(disp.toStdString());
    QVERIFY(program.started);
    CProgramApp& app = program.app;
    app.State().SetAutoPort(1); // the radio is found by the search; later steps stay on it
    app.State().SetPort(1);

    const Image radioBefore = ReadRadio(app);
    QVERIFY(SetSetting(app, "squelch", "2"));
    CWRDlg dialog(app, kDirectionWrite, app.Frame());
    QStringList details;
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] {
        if (details.isEmpty() || details.last() != dialog.DetailText()) {
            details << dialog.DetailText();
        }
    });
    watch.start(5);
    // Both steps are offered and on by default (the settings file has no keys for them).
    auto* backup = dialog.findChild<QCheckBox*>(QStringLiteral("backupFirst"));
    auto* verify = dialog.findChild<QCheckBox*>(QStringLiteral("verifyAfter"));
    QVERIFY(backup != nullptr && verify != nullptr);
    QVERIFY(backup->isChecked() && verify->isChecked());
    QCOMPARE(RunDialog(dialog, [](CWRDlg&) {}), int(CWRDlg::kSuccess));
    QVERIFY2(program.watcher.boxes.empty(),
             program.watcher.boxes.empty() ? "" : qPrintable(program.watcher.boxes[0].text));
    QVERIFY(dialog.Verified());

    // The backup is a new file in the user's backup folder holding the radio's memory from
    // before the write, named with the model and the time.
    const QString path = dialog.BackupPath();
    QVERIFY(path.startsWith(QString::fromStdString(m_data->Path()) +
                            QStringLiteral("/torvak-cps/backups/") + disp + QLatin1Char('-')));
    QVERIFY(path.endsWith(QStringLiteral(".dat")));
    const Image kept = ImageOfDataFile(path);
    const int size = static_cast<int>(IsLargeModel(model) ? kImageSize : kSmallImageSize);
    QVERIFY(std::equal(kept.begin(), kept.begin() + size, radioBefore.begin()));

    // The radio now holds the document.
    const Image radioAfter = ReadRadio(app);
    const std::optional<SettingInfo> squelch = FindSetting(model, "squelch");
    QCOMPARE(GetSettingText(radioAfter, app.Language(), model, *squelch), std::string("2"));

    // Beside the bar: the three steps, the port the search found, bytes and time left.
    const QString all = details.join(QLatin1Char('\n'));
    QVERIFY2(all.contains(QStringLiteral("Step 1 of 3: backing up the radio")), qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral("Step 2 of 3: writing · COM3 · ")), qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral("Step 3 of 3: verifying · COM3 · ")), qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral(" s left")), qPrintable(all));

    // A second write keeps its own backup, and the choices are remembered.
    CWRDlg again(app, kDirectionWrite, app.Frame());
    QCOMPARE(RunDialog(again, [](CWRDlg& d) { d.SetVerify(false); }), int(CWRDlg::kSuccess));
    QVERIFY(!again.Verified());
    QVERIFY(!again.BackupPath().isEmpty() && again.BackupPath() != path);
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(LoadInt(app.Settings(), "CONFIG", "verify_after_write", 1), 0);
    QCOMPARE(LoadInt(app.Settings(), "CONFIG", "backup_before_write", 0), 1);

    // From the menu: the dialog comes with the remembered choices, and the status bar names
    // the backup.
    bool verifyOffered = true;
    program.watcher.onDialog = [&](QDialog* shown) {
        if (auto* transfer = qobject_cast<CWRDlg*>(shown)) {
            verifyOffered =
                transfer->findChild<QCheckBox*>(QStringLiteral("verifyAfter"))->isChecked();
            QMetaObject::invokeMethod(
                transfer, [transfer] { transfer->Start(); }, Qt::QueuedConnection);
        }
    };
    app.OnCommand(cmd::kWrite);
    QVERIFY(!verifyOffered);
    const QString message = app.Frame()->statusBar()->currentMessage();
    QVERIFY2(message.startsWith(QStringLiteral("Wrote ")) &&
                 message.contains(QStringLiteral("kept in ")) &&
                 !message.contains(QStringLiteral("verified")),
             qPrintable(message));
}

void TestSafeWrite::verifyNamesTheByteTheRadioDidNotTake() {
    // Channel 1's RX frequency begins at 0x0000 on the 8 KB family; that cell keeps the
    // pattern's value whatever is written.
    CPortDir ports;
    CSimProcess sim({"--model", "3", "--pattern", "3", "--fault", "stuck-byte:0x0000", "--port-dir",
                     ports.Path(), "--com", std::to_string(kCom)});
    QVERIFY(sim.Started());
    CProgramOnPort program;
    QVERIFY(program.started);
    CWRDlg dialog(program.app, kDirectionWrite, program.app.Frame());
    QCOMPARE(RunDialog(dialog, [](CWRDlg&) {}), int(CWRDlg::kFailure));
    QVERIFY(!dialog.Verified());
    QCOMPARE(program.watcher.boxes.size(), std::size_t(1));
    const QString text = program.watcher.boxes[0].text;
    QVERIFY2(text.contains(QStringLiteral("Verify after writing failed")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("the first at 0x0000 (channel 1 RX)")), qPrintable(text));
    // The backup's path is named so the user can write it back.
    QVERIFY(!dialog.BackupPath().isEmpty());
    QVERIFY2(text.contains(dialog.BackupPath()), qPrintable(text));
}

void TestSafeWrite::compareListsExactlyTheChangedFields() {
    CPortDir ports;
    CSimProcess sim({"--model", "3", "--pattern", "5", "--port-dir", ports.Path(), "--com",
                     std::to_string(kCom)});
    QVERIFY(sim.Started());
    CProgramOnPort program;
    QVERIFY(program.started);
    CProgramApp& app = program.app;
    // The document starts as the radio; then two fields change.
    CWRDlg read(app, kDirectionRead, app.Frame());
    QCOMPARE(RunDialog(read, [](CWRDlg&) {}), int(CWRDlg::kSuccess));
    const Image radio = app.Doc()->RadioImage();
    QVERIFY(SetSetting(
        app, "squelch",
        GetSettingText(radio, app.Language(), 3, *FindSetting(3, "squelch")) == "4" ? "6" : "4"));
    int channel = 1;
    while (!CChannel::Read(radio, 3, channel).InUse() && channel < 128) {
        ++channel;
    }
    CChannel changed = CChannel::Read(radio, 3, channel);
    QVERIFY(changed.InUse());
    changed.SetName(changed.Name() == "ABC" ? "XYZ" : "ABC");
    QVERIFY(app.Editor().Edit(QStringLiteral("Name"), [&](Image& image, std::string*) {
        return changed.Write(image, 3, channel);
    }));
    // The alignment area differs too, but a write never sends it: not listed.
    QVERIFY(app.Editor().Edit(QStringLiteral("Alignment"), [](Image& image, std::string*) {
        image[kLargeFreqAdjOffset] = static_cast<std::uint8_t>(image[kLargeFreqAdjOffset] ^ 0x01);
        return true;
    }));
    const Image document = app.Doc()->RadioImage();

    std::vector<QStringList> rows;
    program.watcher.onDialog = [&](QDialog* dialog) {
        if (auto* compare = qobject_cast<CCompareDlg*>(dialog)) {
            for (int r = 0; r < compare->RowCount(); ++r) {
                rows.push_back({compare->Cell(r, 0), compare->Cell(r, 1), compare->Cell(r, 2)});
            }
            QMetaObject::invokeMethod(compare, "reject", Qt::QueuedConnection);
        } else if (auto* transfer = qobject_cast<CWRDlg*>(dialog)) {
            QMetaObject::invokeMethod(
                transfer, [transfer] { transfer->Start(); }, Qt::QueuedConnection);
        }
    };
    CCompareDlg::Run(app);
    QCOMPARE(int(rows.size()), 2);
    QCOMPARE(rows[0][0], QStringLiteral("channel %1 Name").arg(channel));
    QCOMPARE(rows[0][2], QString::fromStdString(changed.Name()));
    // A setting shows with the caption its form gives it.
    QVERIFY2(rows[1][0].endsWith(QStringLiteral(" (setting squelch)")) &&
                 !rows[1][0].startsWith(QStringLiteral(" (")),
             qPrintable(rows[1][0]));
    // Comparing changed neither the document nor the radio.
    QVERIFY(app.Doc()->RadioImage() == document);
    QVERIFY(ReadRadio(app) == radio);
}

void TestSafeWrite::exitDuringTheBackupLeavesTheRadioAlone() {
    CTempDir dir;
    CPortDir ports;
    CSimProcess sim({"--model", "3", "--pattern", "4", "--fault", "slow:30", "--port-dir",
                     ports.Path(), "--com", std::to_string(kCom), "--save", dir.File("radio.dat")});
    QVERIFY(sim.Started());
    CProgramOnPort program;
    QVERIFY(program.started);
    CProgramApp& app = program.app;
    int partial = 0;
    {
        CWRDlg dialog(app, kDirectionWrite, app.Frame());
        dialog.show();
        dialog.Start();
        QTRY_VERIFY_WITH_TIMEOUT(dialog.Progress() > 0, 30000);
        QVERIFY(dialog.DetailText().startsWith(QStringLiteral("Step 1 of 3")));
        dialog.Exit();
        QCOMPARE(dialog.result(), int(CWRDlg::kExit));
        partial = dialog.PartialWritePercent();
    }
    // Stopped before anything was sent: no part-written warning, and the radio keeps its memory.
    QCOMPARE(partial, -1);
    QTest::qWait(300); // the worker has long stopped at its block boundary
    QVERIFY(sim.Stop() != -1);
    QVERIFY(ImageOfDataFile(QString::fromStdString(dir.File("radio.dat"))) !=
            app.Doc()->RadioImage());
    QVERIFY(program.watcher.boxes.empty());
}

QTEST_MAIN(TestSafeWrite)
#include "safe_write.moc"
