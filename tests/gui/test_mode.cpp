// The test mode dialog, the calibration dialogs and the power commands against a
// simulated radio: Read, Write with its backup, going on line, the procedures with
// scripted operator input, the power dialog's scroll actions, and refusals.

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>

#include <csignal>
#include <memory>

#include "app/program_app.h"
#include "frame/command_ids.h"
#include "frame/main_frame.h"
#include "gui_test_support.h"
#include "port_dir.h"
#include "radio/field_codecs.h"
#include "radio/program_doc.h"
#include "sim_process.h"
#include "testmode/alignment_bench.h"
#include "testmode/alignment_file.h"
#include "testmode/alignment_map.h"
#include "testmode/alignment_rows.h"
#include "testmode/battery_monitor.h"
#include "testmode/dlg_batt.h"
#include "testmode/dlg_power_adjust.h"
#include "testmode/dlg_rx_tx.h"
#include "testmode/dlg_test_rw.h"
#include "testmode/test_grid_model.h"
#include "util/file_io.h"

using namespace torvak;
using namespace torvak::test;

namespace {

// The simulator gets this number through --com and the program through SetPort, so both sides meet
// on the same port.
constexpr int kCom = 7;

/// The started program (its watcher answers every modal window) and a simulated radio on
/// COM7, the port the program is set to.
class CBench {
public:
    // Turning auto-port off before setting kCom makes the program use COM7 only. The save and log
    // files sit in the program's data folder.
    CBench(int model, const std::string& disp) : m_model(model), m_program(disp) {
        m_saved = Path("radio.dat");
        m_log = Path("radio.log");
        m_program.app.State().SetAutoPort(0);
        m_program.app.State().SetPort(kCom);
    }

    bool Started() const { return m_program.started; }
    CProgramApp& App() { return m_program.app; }
    CModalWatcher& Watcher() { return m_program.watcher; }

    /// Starts the simulator with `args` added to the port, save and log options.
    bool StartRadio(std::vector<std::string> args) {
        // The port, save and log options always come first; the caller's args are appended after
        // them and add the pattern, faults or an image.
        std::vector<std::string> all = {"--model",    std::to_string(m_model),
                                        "--port-dir", m_ports.Path(),
                                        "--com",      std::to_string(kCom),
                                        "--save",     m_saved,
                                        "--log",      m_log};
        all.insert(all.end(), args.begin(), args.end());
        // Replacing the pointer destroys any simulator this bench started before.
        m_sim = std::make_unique<CSimProcess>(all);
        return m_sim->Started();
    }
    /// The radio goes away (switched off, cable pulled).
    void StopRadio() { m_sim->Stop(); }

    /// The radio's memory now (the simulator saves it on SIGUSR1).
    Image RadioMemory() {
        // The old save file is removed first, so the wait below can only end on the file written
        // for this signal and never on a stale one.
        std::remove(m_saved.c_str());
        m_sim->Signal(SIGUSR1);
        Image image{};
        // After 5 s without a file the zeroed image is returned, and the caller's comparisons then
        // fail.
        if (!QTest::qWaitFor([&] { return FileExists(m_saved); }, 5000)) {
            return image;
        }
        const auto bytes = ReadWholeFile(m_saved);
        // A short file leaves the image all zeros. Otherwise the header is skipped and the bytes
        // from kHeaderSize up to kDataFileSize fill the image from its start.
        if (bytes && bytes->size() >= kDataFileSize) {
            std::copy(bytes->begin() + kHeaderSize, bytes->begin() + kDataFileSize, image.begin());
        }
        return image;
    }

    /// The power values the radio was sent ('W' 03 F9|F8 01 value requests).
    std::vector<int> PowerWrites() const {
        std::vector<int> values;
        // Only five-byte requests match. For example, 'W' 03 F9 01 FA adds 250 to the list. Values
        // come out in the order the simulator logged them.
        for (const auto& request : ReadSimLog(m_log)) {
            if (request.size() == 5 && request[0] == 'W' && request[1] == 0x03 &&
                (request[2] == 0xF8 || request[2] == 0xF9) && request[3] == 0x01) {
                values.push_back(request[4]);
            }
        }
        return values;
    }

    std::string Path(const std::string& name) const { return m_program.folder.Path() + "/" + name; }
    int Model() const { return m_model; }

private:
    int m_model;
    CStartedProgram m_program;
    CPortDir m_ports;
    std::string m_saved;
    std::string m_log;
    std::unique_ptr<CSimProcess> m_sim;
};

/// Backup files written so far (a fresh data folder per test).
QStringList Backups() {
    // init gives each test a fresh XDG_DATA_HOME, so this count starts at zero in every test.
    return QDir(QString::fromStdString(qEnvironmentVariable("XDG_DATA_HOME").toStdString() +
                                       "/torvak-cps/alignment-backups"))
        .entryList(QDir::Files);
}

// The block starts zero-initialised and the reader's result is ignored, so an unreadable file
// yields zeros, which fail the comparisons.
TestModeBlock FileBlock(const QString& path) {
    TestModeBlock block{};
    ReadAlignmentFile(path.toStdString(), block);
    return block;
}

// Returns the first row of the given type, or -1 when no row has it; index(-1, ...) is then an
// invalid index.
int RowOfType(CTestGridModel& model, int type) {
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.RowType(row) == type) {
            return row;
        }
    }
    return -1;
}

} // namespace

class TestTestMode : public QObject {
    Q_OBJECT
private slots:
    void init();
    void readFillsTheGrid_data();
    void readFillsTheGrid();
    void writeSendsTheBlockAfterABackup_data();
    void writeSendsTheBlockAfterABackup();
    void failedReadChangesNothing();
    void goingOnline_data();
    void goingOnline();
    void batteryCalibration();
    void frequencyCalibration();
    void powerDialogScrollTable();
    void highPowerWithSilentRadio();
    void radioStopsAnsweringInPowerDialog();
    void alignmentFiles();

private:
    std::unique_ptr<CTempDir> m_data;
};

// Qt runs init before every test function. The config directory is shared across the run, but the
// data directory is replaced each time, so backups never carry over from one test into the next.
void TestTestMode::init() {
    static CTempDir config;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.Path()));
    m_data = std::make_unique<CTempDir>();
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(m_data->Path()));
}

void TestTestMode::readFillsTheGrid_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("disp");
    QTest::newRow("1 KB family") << 1 << "Q5PLUS";
    QTest::newRow("8 KB family") << 3 << "Q7PLUS";
}

void TestTestMode::readFillsTheGrid() {
    QFETCH(int, model);
    QFETCH(QString, disp);
    CBench bench(model, disp.toStdString());
    QVERIFY(bench.StartRadio({"--pattern", "9"}));
    QVERIFY(bench.Started());
    // The radio's memory is captured before the read; the block decoded from it is the expected
    // result.
    const Image radio = bench.RadioMemory();
    CModalWatcher& watcher = bench.Watcher();
    CDlgTestRW dialog(bench.App(), bench.App().Frame());
    dialog.show();

    dialog.Read();
    QCOMPARE(watcher.boxes.size(), 1u);
    QCOMPARE(watcher.boxes[0].text, QStringLiteral("The alignment data were read successfully."));
    const TestModeBlock expected = ImageToBlock(radio, model);
    QVERIFY(bench.App().Doc()->TestMode() == expected);
    CTestGridModel& grid = dialog.Model();
    // Column 0 is skipped because it holds the row label. A cell for which RowCellText gives no
    // text must be shown empty.
    QVERIFY(grid.rowCount() >= 4);
    for (int row = 0; row < grid.rowCount(); ++row) {
        for (int column = 1; column < grid.columnCount(); ++column) {
            const auto text = RowCellText(expected, grid.RowType(row), column);
            QCOMPARE(grid.index(row, column).data().toString(),
                     QString::fromStdString(text.value_or("")));
        }
    }
    QVERIFY(dialog.InfoText().startsWith(QStringLiteral("FW:")));
    QCOMPARE(dialog.SerialText(), QString::fromStdString(SerialNumberText(radio, model)));
    // Only the models numbered 3 and up show an empty serial number.
    QCOMPARE(dialog.SerialText().isEmpty(), model >= 3);
    QVERIFY(Backups().isEmpty()); // reading writes nothing, so it keeps no backup
}

void TestTestMode::writeSendsTheBlockAfterABackup_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("disp");
    QTest::newRow("1 KB family") << 1 << "Q5PLUS";
    QTest::newRow("8 KB family") << 3 << "Q7PLUS";
}

void TestTestMode::writeSendsTheBlockAfterABackup() {
    QFETCH(int, model);
    QFETCH(QString, disp);
    CBench bench(model, disp.toStdString());
    QVERIFY(bench.StartRadio({"--pattern", "5"}));
    QVERIFY(bench.Started());
    const Image original = bench.RadioMemory();
    CModalWatcher& watcher = bench.Watcher();
    CDlgTestRW dialog(bench.App(), bench.App().Frame());
    dialog.show();
    CTestGridModel& grid = dialog.Model();
    const int high = RowOfType(grid, kRowHighPower);
    const int battery = RowOfType(grid, kRowBattery);

    // Off line the cells are edited in place, each value one undo step; out of range refused.
    QVERIFY(grid.flags(grid.index(high, 1)) & Qt::ItemIsEditable);
    QVERIFY(!(grid.flags(grid.index(high, 0)) & Qt::ItemIsEditable));
    // 300 is above both models' ranges, so the edit is refused and no undo step is pushed.
    QVERIFY(!grid.setData(grid.index(high, 1), 300, Qt::EditRole));
    QVERIFY(grid.setData(grid.index(high, 1), 100, Qt::EditRole));
    // Writing column 2 of the battery row also shows 10000 in column 5. Undo holds 2 steps: the
    // high-power edit and this one, because the refused edit added nothing.
    QVERIFY(grid.setData(grid.index(battery, 2), 10000, Qt::EditRole));
    QCOMPARE(grid.index(battery, 5).data().toString(), QStringLiteral("10000"));
    QCOMPARE(bench.App().Editor().UndoStack().count(), 2);
    QCOMPARE(bench.App().Editor().UndoStack().undoText(), QStringLiteral("Battery P2"));

    // The in-place editor gets the row's range.
    QVERIFY(grid.setData(grid.index(high, 3), 100, Qt::EditRole));
    dialog.CellClicked(grid.index(high, 3));
    auto* editor = dialog.Grid()->findChild<QSpinBox*>();
    QVERIFY(editor != nullptr);
    QCOMPARE(editor->minimum(), model >= 3 ? 20 : 0);
    QCOMPARE(editor->maximum(), model >= 3 ? 250 : 255);
    QCOMPARE(editor->accessibleName(), QStringLiteral("TX High Power P3"));
    editor->stepUp(); // a spin step is stored at once
    QCOMPARE(int(bench.App().Doc()->TestMode().txPwrHi[2]), 101);
    // Focus moves back to the grid before Write is called.
    dialog.Grid()->setFocus();

    QVERIFY(Backups().isEmpty());
    dialog.Write();
    QCOMPARE(watcher.boxes.size(), 1u);
    QCOMPARE(watcher.boxes[0].text,
             QStringLiteral("The alignment data were written successfully."));

    // The backup holds what the radio had before the write.
    QCOMPARE(Backups().size(), 1);
    QVERIFY(!dialog.BackupPath().isEmpty());
    // The backup is taken from the radio before anything is sent, so it matches the original
    // memory and not the edited block.
    QVERIFY(FileBlock(dialog.BackupPath()) == ImageToBlock(original, model));

    const Image radio = bench.RadioMemory();
    const TestModeBlock sent = ImageToBlock(radio, model);
    QCOMPARE(int(sent.txPwrHi[0]), 100);
    QCOMPARE(int(sent.bttAdj), 10000);
    QVERIFY(ImageToBlock(radio, model) == ImageToBlock(bench.App().Doc()->RadioImage(), model));
    // The models below 3 send only eight points per power row. The test checks that offsets 8 up
    // to kAlignPoints-1 repeat the value at offset 7.
    if (model < 3) {
        // Eight point columns: the radio's points 9..16 repeat point 8.
        for (int point = 8; point < kAlignPoints; ++point) {
            QCOMPARE(radio[kSmallHighPowerOffset + point], radio[kSmallHighPowerOffset + 7]);
            QCOMPARE(radio[kSmallLowPowerOffset + point], radio[kSmallLowPowerOffset + 7]);
        }
    }

    // The same radio again: no second backup.
    dialog.Write();
    QCOMPARE(Backups().size(), 1);
}

// The radio stops answering in the middle of the alignment area.
void TestTestMode::failedReadChangesNothing() {
    CBench bench(1, "Q5PLUS");
    // The short-reply fault makes the read fail partway. The image and block captured before Read
    // must both come through unchanged.
    QVERIFY(bench.StartRadio({"--pattern", "6", "--fault", "short-reply:3"}));
    QVERIFY(bench.Started());
    CModalWatcher& watcher = bench.Watcher();
    CDlgTestRW dialog(bench.App(), bench.App().Frame());
    dialog.show();
    const Image image = bench.App().Doc()->RadioImage();
    const TestModeBlock block = bench.App().Doc()->TestMode();
    dialog.Read();
    QCOMPARE(watcher.boxes.size(), 1u);
    QVERIFY(watcher.boxes[0].text.startsWith(QStringLiteral("The radio does not answer.")));
    QVERIFY(bench.App().Doc()->RadioImage() == image);
    QVERIFY(bench.App().Doc()->TestMode() == block);
}

void TestTestMode::goingOnline_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("message");
    // An empty fault string adds no --fault option. The second column is whether going on line is
    // expected to stick.
    QTest::newRow("radio with firmware field")
        << "" << true << "The alignment data were read successfully.";
    QTest::newRow("radio without firmware field")
        << "no-firmware" << false << "The alignment data were read successfully.";
    QTest::newRow("silent radio") << "silence" << false << "The radio does not answer.";
}

void TestTestMode::goingOnline() {
    QFETCH(QString, fault);
    QFETCH(bool, online);
    QFETCH(QString, message);
    CBench bench(3, "Q7PLUS");
    std::vector<std::string> args = {"--pattern", "2"};
    if (!fault.isEmpty()) {
        args.insert(args.end(), {"--fault", fault.toStdString()});
    }
    QVERIFY(bench.StartRadio(args));
    QVERIFY(bench.Started());
    CModalWatcher& watcher = bench.Watcher();
    CDlgTestRW dialog(bench.App(), bench.App().Frame());
    dialog.show();
    const TestModeBlock before = bench.App().Doc()->TestMode();

    // The message box comes from the read done when going on line. Without a firmware field the
    // read succeeds but the box stays unchecked.
    dialog.OnlineBox()->click();
    QCOMPARE(dialog.OnlineBox()->isChecked(), online);
    QCOMPARE(dialog.Bench().IsOnline(), online);
    QCOMPARE(watcher.boxes.size(), 1u);
    QVERIFY2(watcher.boxes[0].text.startsWith(message), qPrintable(watcher.boxes[0].text));
    // Only the silent radio is checked to leave the block exactly as it was.
    if (fault == QStringLiteral("silence")) {
        QVERIFY(bench.App().Doc()->TestMode() == before);
    }
    // On line a cell is not edited in place.
    CTestGridModel& grid = dialog.Model();
    // Cells can be edited in place only while off line.
    QCOMPARE(bool(grid.flags(grid.index(RowOfType(grid, kRowHighPower), 1)) & Qt::ItemIsEditable),
             !online);
    if (online) {
        // Clicking again goes off line and returns the bench to its kRead state.
        dialog.OnlineBox()->click();
        QVERIFY(!dialog.OnlineBox()->isChecked());
        QCOMPARE(dialog.Bench().State(), int(CAlignmentBench::kRead));
    }
}

void TestTestMode::batteryCalibration() {
    CBench bench(1, "Q5PLUS");
    QVERIFY(bench.StartRadio({"--pattern", "4"}));
    QVERIFY(bench.Started());
    CModalWatcher& watcher = bench.Watcher();
    CDlgTestRW dialog(bench.App(), bench.App().Frame());
    dialog.show();
    dialog.OnlineBox()->click();
    QVERIFY(dialog.Bench().IsOnline());
    const TestModeBlock atOnline = bench.App().Doc()->TestMode();

    QString radioVolts;
    bool sawBatteryDialog = false;
    // The watcher calls this for each modal dialog. Any dialog other than the battery one is
    // rejected; the reject is queued so it runs inside that dialog's own event loop, after this
    // callback returns.
    watcher.onDialog = [&](QDialog* shown) {
        auto* battery = qobject_cast<CDlgBatt*>(shown);
        if (battery == nullptr) {
            QMetaObject::invokeMethod(shown, "reject", Qt::QueuedConnection);
            return;
        }
        sawBatteryDialog = true;
        // The dialog asks the radio every second.
        (void)QTest::qWaitFor([&] { return !battery->RadioField()->text().isEmpty(); }, 5000);
        radioVolts = battery->RadioField()->text();
        QCOMPARE(battery->BatteryField()->text(), QStringLiteral("7.400"));
        // The typed 7.500 becomes 7500 in the expected value computed below.
        battery->BatteryField()->setText(QStringLiteral("7.500"));
        QMetaObject::invokeMethod(battery, "accept", Qt::QueuedConnection);
    };
    CTestGridModel& grid = dialog.Model();
    // Clicking column 3 of the battery row opens the calibration and also makes 3 the test
    // channel.
    dialog.CellClicked(grid.index(RowOfType(grid, kRowBattery), 3));
    QVERIFY(sawBatteryDialog);
    QCOMPARE(dialog.TestChannel(), 3);
    QVERIFY(!radioVolts.isEmpty());
    // The expected word is computed with the same function, from the bttAdj read when going on
    // line, 7500 and the radio's reported volts. Checking that it differs from the old word shows
    // that the calibration really changed something.
    const std::uint16_t expected = CalibratedBttAdj(
        atOnline.bttAdj, 7500, CBatteryMonitor::MillivoltsFromText(radioVolts.toStdString()), 1);
    QVERIFY(expected != atOnline.bttAdj);
    QCOMPARE(bench.App().Doc()->TestMode().bttAdj, expected);
    const Image radio = bench.RadioMemory();
    QCOMPARE(ImageToBlock(radio, 1).bttAdj, expected);
    QCOMPARE(grid.index(RowOfType(grid, kRowBattery), 1).data().toString(),
             QString::number(expected));
    // Before the word went to the radio, its values as read at going on line were kept.
    QCOMPARE(Backups().size(), 1);
    QVERIFY(FileBlock(dialog.BackupPath()) == atOnline);
    QVERIFY(Backups()[0].startsWith(QStringLiteral("SN_")));
    QCOMPARE(watcher.boxes.size(), 1u); // the read at going on line, nothing else
}

void TestTestMode::frequencyCalibration() {
    CBench bench(3, "Q7PLUS");
    // The program is checked before the radio starts, because the radio here runs from an image
    // file built out of the program's own image.
    QVERIFY(bench.Started());
    // The radio's channel 2 (the channel it reports) transmits on 446.00625 MHz.
    Image image = bench.App().Doc()->RadioImage();
    FrequencyField field{};
    QVERIFY(ParseFrequency("446.00625", ByteOrderOf(3), field));
    WriteFrequencyField(image, 16, field);
    WriteFrequencyField(image, 20, field);
    const std::string imagePath = bench.Path("radio.img");
    QVERIFY(WriteFileAtomic(imagePath, Bytes(image.begin(), image.end())));
    QVERIFY(bench.StartRadio({"--image", imagePath}));

    CModalWatcher& watcher = bench.Watcher();
    CDlgTestRW dialog(bench.App(), bench.App().Frame());
    dialog.show();
    dialog.OnlineBox()->click();
    QVERIFY(dialog.Bench().IsOnline());
    const TestModeBlock atOnline = bench.App().Doc()->TestMode();

    QString shownTx;
    watcher.onDialog = [&](QDialog* shown) {
        auto* frequency = qobject_cast<CDlgRxTx*>(shown);
        if (frequency == nullptr) {
            QMetaObject::invokeMethod(shown, "reject", Qt::QueuedConnection);
            return;
        }
        shownTx = frequency->RealField()->text();
        // 446.006410 minus 446.00625 is 0.00016 MHz, so the reading is 160 Hz high; the test
        // expects freqAdj to rise by exactly 2.
        frequency->RealField()->setText(QStringLiteral("446.006410")); // 160 Hz high
        QMetaObject::invokeMethod(frequency, "accept", Qt::QueuedConnection);
    };
    CTestGridModel& grid = dialog.Model();
    dialog.CellClicked(grid.index(RowOfType(grid, kRowFrequency), 1));
    QCOMPARE(shownTx, QStringLiteral("446.00625"));
    const std::uint16_t expected = static_cast<std::uint16_t>(atOnline.freqAdj + 2);
    QCOMPARE(bench.App().Doc()->TestMode().freqAdj, expected);
    QCOMPARE(ImageToBlock(bench.RadioMemory(), 3).freqAdj, expected);
    // As with the battery, going on line led to one backup of the block read at that moment.
    QCOMPARE(Backups().size(), 1);
    QVERIFY(FileBlock(dialog.BackupPath()) == atOnline);
}

void TestTestMode::powerDialogScrollTable() {
    CBench bench(1, "Q5PLUS");
    QVERIFY(bench.StartRadio({}));
    QVERIFY(bench.Started());
    CModalWatcher& watcher = bench.Watcher();

    struct Step {
        int action; // QAbstractSlider action, or -1: drag the thumb to `position`
        int position;
        int expected;
        bool sent;
    };
    // The values sent are 5, 1, 1, 2, 244, 245, 250, 250. Repeated values at a limit are still
    // sent; only the last row expects no write.
    const std::vector<Step> steps = {
        {-1, 5, 5, true},
        {QAbstractSlider::SliderPageStepSub, 0, 1, true}, // not below the minimum 1
        {QAbstractSlider::SliderSingleStepSub, 0, 1, true},
        {QAbstractSlider::SliderSingleStepAdd, 0, 2, true},
        {-1, 244, 244, true},
        {-1, 245, 245, true},                               // every step of a drag is sent
        {QAbstractSlider::SliderPageStepAdd, 0, 250, true}, // not above the maximum 250
        {QAbstractSlider::SliderSingleStepAdd, 0, 250, true},
        {QAbstractSlider::SliderToMinimum, 0, 250, false}, // no change, nothing sent
    };
    std::vector<QString> shown;
    QString title;
    watcher.onDialog = [&](QDialog* dialog) {
        auto* power = qobject_cast<CDlgPowerAdjust*>(dialog);
        if (power == nullptr) {
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            return;
        }
        title = power->windowTitle();
        QScrollBar* bar = power->Bar();
        // A negative action means a thumb drag: the slider is pressed, moved and released. Every
        // other step is a triggered action. The dialog's displayed value is recorded after each
        // step.
        for (const Step& step : steps) {
            if (step.action < 0) {
                bar->setSliderDown(true);
                bar->setSliderPosition(step.position);
                bar->setSliderDown(false);
            } else {
                bar->triggerAction(static_cast<QAbstractSlider::SliderAction>(step.action));
            }
            shown.push_back(power->CurrentText());
        }
        QMetaObject::invokeMethod(power, "reject", Qt::QueuedConnection);
    };
    // The frequency password is raised first; without it the command sends nothing, as
    // highPowerWithSilentRadio shows.
    bench.App().State().RaisePasswordState(kPasswordFrequency);
    bench.App().OnCommand(cmd::kHighPower);
    QCOMPARE(watcher.dialogsSeen, 1);
    QCOMPARE(title, QStringLiteral("High Power Adjustment"));
    QCOMPARE(shown.size(), steps.size());
    std::vector<int> sent;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        QCOMPARE(shown[i], QString::number(steps[i].expected));
        if (steps[i].sent) {
            sent.push_back(steps[i].expected);
        }
    }
    QCOMPARE(bench.PowerWrites(), sent);
    // The last value sent, 250, must appear at byte 0x3F9 of the radio's memory.
    QCOMPARE(int(bench.RadioMemory()[0x3F9]), 250);
    QVERIFY(watcher.boxes.empty());
}

void TestTestMode::highPowerWithSilentRadio() {
    CBench bench(1, "Q5PLUS");
    QVERIFY(bench.StartRadio({"--fault", "silence"}));
    QVERIFY(bench.Started());
    CModalWatcher& watcher = bench.Watcher();
    // Without the frequency password nothing is sent.
    bench.App().OnCommand(cmd::kHighPower);
    QCOMPARE(watcher.dialogsSeen, 1);
    QVERIFY(watcher.boxes.empty());
    bench.App().State().RaisePasswordState(kPasswordFrequency);
    // The count is reset so the next check sees only what this second command opens.
    watcher.dialogsSeen = 0;
    bench.App().OnCommand(cmd::kHighPower);
    // With the password raised, a silent radio gets one Error box and no dialog at all.
    QCOMPARE(watcher.dialogsSeen, 0);
    QCOMPARE(watcher.boxes.size(), 1u);
    QCOMPARE(watcher.boxes[0].caption, QStringLiteral("Error"));
    QVERIFY(watcher.boxes[0].text.startsWith(QStringLiteral("The radio does not answer.")));

    // Test Mode opens the dialog (the main window asked for the password before).
    bool sawTestMode = false;
    watcher.onDialog = [&](QDialog* dialog) {
        sawTestMode = qobject_cast<CDlgTestRW*>(dialog) != nullptr;
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
    };
    bench.App().OnCommand(cmd::kTestMode);
    QVERIFY(sawTestMode);
}

// Every further step would fail the same way: one message, and the dialog closes.
void TestTestMode::radioStopsAnsweringInPowerDialog() {
    CBench bench(3, "Q7PLUS");
    QVERIFY(bench.StartRadio({"--pattern", "1"}));
    QVERIFY(bench.Started());
    bench.App().State().RaisePasswordState(kPasswordFrequency);
    CModalWatcher& watcher = bench.Watcher();
    bool closedByItself = false;
    // The QPointer clears itself if the dialog is deleted. When the same dialog becomes active
    // again after the message box, the callback returns early so it is not handled twice.
    QPointer<CDlgPowerAdjust> seen;
    watcher.onDialog = [&](QDialog* dialog) {
        auto* power = qobject_cast<CDlgPowerAdjust*>(dialog);
        if (power == seen) {
            return; // active again after the message box
        }
        seen = power;
        if (power == nullptr) {
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            return;
        }
        // Outside the watcher's own tick, so that it can answer the message box.
        QTimer::singleShot(0, power, [&, power] {
            bench.StopRadio();
            for (int i = 0; i < 3; ++i) {
                power->Bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            }
            closedByItself = !power->isVisible();
            if (!closedByItself) {
                power->reject();
            }
        });
    };
    bench.App().OnCommand(cmd::kLowPower);
    QVERIFY(closedByItself);
    QCOMPARE(watcher.boxes.size(), 1u);
    QVERIFY(watcher.boxes[0].text.startsWith(QStringLiteral("The radio does not answer.")));
}

void TestTestMode::alignmentFiles() {
    CBench bench(1, "Q5PLUS");
    QVERIFY(bench.StartRadio({"--pattern", "3"}));
    QVERIFY(bench.Started());
    CModalWatcher& watcher = bench.Watcher();
    CDlgTestRW dialog(bench.App(), bench.App().Frame());
    dialog.show();
    CProgramDoc& doc = *bench.App().Doc();
    const TestModeBlock opened = doc.TestMode();

    // Save and load give the block back exactly.
    const QString saved = QString::fromStdString(bench.Path("saved.ini"));
    QVERIFY(dialog.SaveFile(saved));
    CTestGridModel& grid = dialog.Model();
    QVERIFY(grid.setData(grid.index(RowOfType(grid, kRowLowPower), 4), 77, Qt::EditRole));
    // Loading the saved file undoes the low-power edit of 77 and restores the block as it was
    // opened, as one undo step named after the file.
    QVERIFY(dialog.LoadFile(saved));
    QVERIFY(doc.TestMode() == opened);
    QCOMPARE(bench.App().Editor().UndoStack().undoText(), QStringLiteral("Load saved.ini"));

    // Junk is refused with the key named, and nothing changes.
    bench.App().Editor().UndoStack().undo();
    const TestModeBlock edited = doc.TestMode();
    for (const char* junk : {"[TX_PWR_HI]\nP3=256\n", "[Common]\nbtt_adj=abc\n", "no keys\n"}) {
        const std::string path = bench.Path("junk.ini");
        QVERIFY(WriteFileAtomic(path, std::string(junk)));
        // The boxes are cleared on every pass, so after the loop boxes[0] belongs to the last
        // file, "no keys".
        watcher.boxes.clear();
        QVERIFY(!dialog.LoadFile(QString::fromStdString(path)));
        QCOMPARE(watcher.boxes.size(), 1u);
        QVERIFY(doc.TestMode() == edited);
    }
    QVERIFY(watcher.boxes[0].text.contains(QStringLiteral("holds no alignment values")));

    // Values of another radio: Write asks first; No writes nothing.
    const Image radioBefore = bench.RadioMemory();
    TestModeBlock other = opened;
    // Adding 1 changes the value even at 255, where the uint8 wraps to 0. The serial number in the
    // file does not match this radio's.
    other.txPwrHi[0] = static_cast<std::uint8_t>(opened.txPwrHi[0] + 1);
    const std::string otherPath = bench.Path("other.ini");
    QVERIFY(WriteFileAtomic(otherPath, AlignmentFileText(other, "SN 0102030405060708")));
    QVERIFY(dialog.LoadFile(QString::fromStdString(otherPath)));
    watcher.boxes.clear();
    watcher.SetBoxButton(QMessageBox::No);
    dialog.Write();
    QCOMPARE(watcher.boxes.size(), 1u);
    QVERIFY(watcher.boxes[0].text.contains(QStringLiteral("SN 0102030405060708")));
    // Answering No leaves the radio's memory unchanged and creates no backup.
    QVERIFY(bench.RadioMemory() == radioBefore);
    QVERIFY(Backups().isEmpty());
}

QTEST_MAIN(TestTestMode)
#include "test_mode.moc"
