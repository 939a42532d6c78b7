// Starts the program as a user would, then saves a picture of the main window and
// of each dialog into a folder. Used by scripts/screenshots under a virtual display.
//
//   torvak-cps-screenshots OUTDIR [--app-dir DIR]
//   torvak-cps-screenshots OUTDIR --settings-only [--app-dir DIR]
//   torvak-cps-screenshots OUTDIR --channels [--app-dir DIR]
//   torvak-cps-screenshots OUTDIR --safe-write [--app-dir DIR]
//
// --settings-only pictures just the settings windows of the run's model (named after the
// model), so that a second run with another model adds its windows. With --channels it
// saves only the channel table and the channel dialog of the settings' model and language,
// as channel_table_<model>[_<lang>].png. With --safe-write it saves the main window, the
// write dialog while a write with backup and verify runs, Compare with Radio, the port
// dialog, Detect Radio, Write to Several Radios after a write and the CSV import's report,
// as main_window[_<lang>][_200].png, write_safe[...].png, compare[...].png, port[...].png,
// detect[...].png, fleet[...].png and import[...].png.

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "app/about_dlg.h"
#include "app/dlg_input_pwd.h"
#include "app/exchange_files.h"
#include "app/new_password.h"
#include "app/program_app.h"
#include "channels/channel_table_model.h"
#include "channels/channel_view.h"
#include "channels/dlg_ch_edit.h"
#include "exchange/image_diff.h"
#include "frame/child_frame.h"
#include "frame/main_frame.h"
#include "link/compare_dlg.h"
#include "link/detect_dlg.h"
#include "link/fleet_dlg.h"
#include "link/port_dlg.h"
#include "link/transfer_job.h"
#include "link/wr_dlg.h"
#include "radio/field_codecs.h"
#include "radio/program_doc.h"
#include "settings/setting_access.h"
#include "settings/settings_table.h"
#include "testmode/battery_monitor.h"
#include "testmode/dlg_batt.h"
#include "testmode/dlg_power_adjust.h"
#include "testmode/dlg_test_rw.h"
#include "testmode/gui_alignment_operator.h"
#include "testmode/power_adjuster.h"
#include "testmode/test_mode_commands.h"
#include "text/dlg_lang.h"
#include "views/dlg_dis_stun.h"

using namespace torvak;

namespace {

void Settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool Save(QWidget* widget, const QString& dir, const QString& name) {
    widget->raise();
    widget->activateWindow();
    Settle(400);
    // The window with its frame when a window manager draws one, else the widget.
    QPixmap picture;
    if (QScreen* screen = widget->screen()) {
        const QRect frame = widget->frameGeometry();
        picture = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    }
    if (picture.isNull() || picture.toImage().allGray()) {
        picture = widget->grab();
    }
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    const bool ok = picture.save(path);
    std::fprintf(stderr, "%s %s\n", ok ? "saved" : "FAILED", qPrintable(path));
    return ok;
}

bool ShowAndSave(QDialog* dialog, const QString& dir, const QString& name) {
    dialog->show();
    const bool ok = Save(dialog, dir, name);
    dialog->close();
    return ok;
}

/// torvak-radiosim beside this program, or "" (with a note) when it is not there.
QString SimulatorPath(const char* skipped) {
    const QString simulator =
        QCoreApplication::applicationDirPath() + QStringLiteral("/torvak-radiosim");
    if (!QFileInfo::exists(simulator)) {
        std::fprintf(stderr, "no simulator: %s skipped\n", skipped);
        return QString();
    }
    return simulator;
}

/// Starts the simulated radio of the run's model on COM1 of `ports` at the real line speed
/// and sets the program to use that port only.
bool StartPacedRadio(CProgramApp& app, const QString& simulator, const QTemporaryDir& ports,
                     QProcess& sim) {
    qputenv("TORVAK_PORT_DIR", ports.path().toLocal8Bit());
    sim.start(simulator, {QStringLiteral("--model"), QString::number(app.State().ModelIndex()),
                          QStringLiteral("--pace"), QStringLiteral("--port-dir"), ports.path(),
                          QStringLiteral("--com"), QStringLiteral("1")});
    if (!sim.waitForStarted() || !sim.waitForReadyRead(5000)) {
        return false;
    }
    app.State().SetAutoPort(0);
    app.State().SetPort(1);
    return true;
}

/// A transfer dialog pictured once its bar reaches `percent`, then left.
bool SaveRunningTransfer(CProgramApp& app, int direction, int percent, const QString& dir,
                         const QString& name) {
    CWRDlg transfer(app, direction, app.Frame());
    transfer.show();
    transfer.Start();
    for (int i = 0; i < 1200 && transfer.isVisible() && transfer.Progress() < percent; ++i) {
        Settle(50);
    }
    const bool ok = Save(&transfer, dir, name);
    transfer.Exit();
    return ok;
}

/// A read from the simulated radio (when torvak-radiosim is beside the program),
/// pictured while the progress bar moves.
bool SaveLiveTransfer(CProgramApp& app, const QString& dir) {
    const QString simulator = SimulatorPath("live transfer");
    if (simulator.isEmpty()) {
        return true;
    }
    QTemporaryDir ports;
    QProcess sim;
    if (!StartPacedRadio(app, simulator, ports, sim)) {
        return false;
    }
    const bool ok =
        SaveRunningTransfer(app, kDirectionRead, 35, dir, QStringLiteral("transfer_running"));
    app.Runner().CancelAndWait();
    sim.terminate();
    sim.waitForFinished(3000);
    return ok;
}

/// The settings windows of the run's model, each in its frame inside the main window.
bool SaveSettingsViews(CProgramApp& app, const QString& dir) {
    QString model = QString::fromStdString(app.State().DisplayModel());
    if (app.State().LanguageCode() != "en") {
        model += QStringLiteral("_") + QString::fromStdString(app.State().LanguageCode());
    }
    const std::pair<ViewKind, const char*> kinds[] = {
        {ViewKind::OptionalView, "common"}, {ViewKind::OptQ7View, "common"},
        {ViewKind::KeyView, "keys"},        {ViewKind::DtmfView, "dtmf"},
        {ViewKind::OptMenuView, "menu"},    {ViewKind::RadioView, "fm"},
    };
    bool ok = true;
    const auto& views = app.State().Views();
    for (const auto& [kind, name] : kinds) {
        const auto it = std::find(views.begin(), views.end(), kind);
        if (it == views.end()) {
            continue;
        }
        const int index = static_cast<int>(it - views.begin());
        app.Frame()->ShowView(index);
        Settle(200);
        QWidget* frame = app.Frame()->OpenView(index);
        const QString path =
            dir + QStringLiteral("/settings_%1_%2.png").arg(QLatin1String(name), model);
        const bool saved = frame != nullptr && frame->grab().save(path);
        std::fprintf(stderr, "%s %s\n", saved ? "saved" : "FAILED", qPrintable(path));
        ok = saved && ok;
    }
    CDlgDisStun stun(app, app.Frame());
    ok = ShowAndSave(&stun, dir, QStringLiteral("settings_stun_") + model) && ok;
    return ok;
}

/// The test mode dialog on line with the simulated radio, and two calibration dialogs.
bool SaveTestMode(CProgramApp& app, const QString& dir) {
    const QString simulator = SimulatorPath("test mode");
    if (simulator.isEmpty()) {
        return true;
    }
    QTemporaryDir ports;
    qputenv("TORVAK_PORT_DIR", ports.path().toLocal8Bit());
    QProcess sim;
    sim.start(simulator,
              {QStringLiteral("--model"), QString::number(app.State().ModelIndex()),
               QStringLiteral("--pattern"), QStringLiteral("7"), QStringLiteral("--port-dir"),
               ports.path(), QStringLiteral("--com"), QStringLiteral("2")});
    if (!sim.waitForStarted() || !sim.waitForReadyRead(5000)) {
        return false;
    }
    app.State().SetAutoPort(0);
    app.State().SetPort(2);
    // The read's message box is answered as soon as it shows.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box->accept();
        }
    });
    answer.start(50);
    bool ok = false;
    {
        CDlgTestRW testMode(app, app.Frame());
        testMode.resize(testMode.sizeHint().expandedTo(QSize(760, 360)));
        testMode.show();
        testMode.SetOnline(true);
        ok = Save(&testMode, dir, QStringLiteral("test_mode"));
        TestLinkContext link = MakeTestLink(app);
        {
            TestCommand(TestCode::Connect, link);
            CBatteryMonitor monitor(link);
            monitor.Poll();
            CDlgBatt battery(app.Language(), monitor, &testMode);
            ok = ShowAndSave(&battery, dir, QStringLiteral("battery_calibration")) && ok;
        }
        {
            CGuiAlignmentOperator op(app.Language(), &testMode);
            CPowerAdjuster adjuster(link, op, "s_hipower", 20, 250, 132);
            CDlgPowerAdjust power(app.Language(), adjuster, &testMode);
            ok = ShowAndSave(&power, dir, QStringLiteral("power_adjust")) && ok;
        }
        testMode.reject();
    }
    sim.terminate();
    sim.waitForFinished(3000);
    return ok;
}

/// A few channels with names and tones, the channel table and the channel dialog.
bool SaveChannels(CProgramApp& app, const QString& dir) {
    app.State().RaisePasswordState(kPasswordFrequency);
    CMainFrame* frame = app.Frame();
    frame->ShowView(3);
    CChildFrame* child = frame->OpenView(3);
    auto* view = child != nullptr ? qobject_cast<CChannelView*>(child->View()) : nullptr;
    if (view == nullptr)
        return false;
    const CChannelTable& table = view->Model()->Table();
    Image& image = app.Doc()->RadioImage();
    const ModelLimits& limits = app.Doc()->Limits();
    const char* names[] = {"HOME", "PMR1", "REPT", "SIMPLX", "CLUB", "EMERG"};
    // Two passes: the RX cells create the channels, then their other cells can be set.
    for (int pass = 0; pass < 2; ++pass) {
        for (int n = 1; n <= 6; ++n) {
            for (int c = 1; c < table.ColumnCount(); ++c) {
                if ((table.DataOf(c) == ChannelData::Rx) != (pass == 0))
                    continue;
                const ChannelData data = table.DataOf(c);
                if (data == ChannelData::Rx)
                    table.SetCell(image, limits, n, c,
                                  FrequencyValueText(limits.bandLower + n * 62500), nullptr);
                else if (data == ChannelData::Name)
                    table.SetCell(image, limits, n, c, names[n - 1], nullptr);
                else if (data == ChannelData::Decode && n % 2 == 0)
                    table.SetCellItem(image, limits, n, c, 8 + n, nullptr);
                else if (data == ChannelData::Power && n == 3)
                    table.SetCellItem(image, limits, n, c, 0, nullptr);
            }
        }
    }
    app.Editor().NoteChanged();
    child->showMaximized();
    Settle(300);
    const QString suffix =
        QString::fromStdString(app.State().DisplayModel()).toLower() +
        (app.State().LanguageCode() == "en"
             ? QString()
             : QStringLiteral("_") + QString::fromStdString(app.State().LanguageCode()));
    bool ok = Save(frame, dir, QStringLiteral("channel_table_") + suffix);
    CDlgChEdit dialog(app, 2, frame);
    ok = ShowAndSave(&dialog, dir, QStringLiteral("channel_dialog_") + suffix) && ok;
    return ok;
}

/// "_de" for a language other than English, "_200" on a doubled screen.
QString PictureSuffix(CProgramApp& app, QWidget* window) {
    QString suffix;
    if (app.State().LanguageCode() != "en") {
        suffix += QStringLiteral("_") + QString::fromStdString(app.State().LanguageCode());
    }
    if (window->devicePixelRatioF() > 1.5) {
        suffix += QStringLiteral("_200");
    }
    return suffix;
}

/// Detect Radio's answer from the simulated radio on COM1, and Write to Several Radios
/// after it wrote (and verified) that radio.
bool SaveDetectAndFleet(CProgramApp& app, const QString& dir, const QString& suffix) {
    bool ok = true;
    {
        CDetectDlg detect(app, app.Frame());
        detect.show();
        detect.Start();
        for (int i = 0; i < 100 && !detect.Finished(); ++i) {
            Settle(100);
        }
        ok = Save(&detect, dir, QStringLiteral("detect") + suffix);
        detect.close();
    }
    CFleetDlg fleet(app, app.Frame());
    fleet.show();
    fleet.SetBackup(false); // the verify still shows a full result; the backup only costs time
    if (!fleet.TickPort(1) || !fleet.StartWrite()) {
        return false;
    }
    for (int i = 0; i < 600 && fleet.Running(); ++i) {
        Settle(100);
    }
    ok = Save(&fleet, dir, QStringLiteral("fleet") + suffix) && ok;
    fleet.close();
    return ok;
}

/// The report of a CSV import with one row that fits and two that do not.
bool SaveImportReport(CProgramApp& app, const QString& dir, const QString& suffix) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("channels.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write("Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq\n"
               "1,CALLING,446.00625,,0,,88.5,88.5\n"
               "2,LOW,52.525,,0,,88.5,88.5\n"
               "999,FAR,446.1,,0,,88.5,88.5\n");
    file.close();
    bool saved = false;
    QTimer grab;
    QObject::connect(&grab, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || saved) {
            return;
        }
        saved = true;
        grab.stop();
        // The report's rows are in the details: open them for the picture.
        for (QAbstractButton* button : box->buttons()) {
            if (box->buttonRole(button) == QMessageBox::ActionRole) {
                button->click();
            }
        }
        saved = Save(box, dir, QStringLiteral("import") + suffix);
        box->reject();
    });
    grab.start(100);
    CExchangeFiles::ImportCsvFile(app, path);
    return saved;
}

/// A write with backup and verify to a simulated radio at the real line speed, pictured
/// during its second step; then Compare with Radio after two edits; then the port dialog.
bool SaveSafeWrite(CProgramApp& app, const QString& dir) {
    const QString simulator = SimulatorPath("safe write");
    if (simulator.isEmpty()) {
        return true;
    }
    const QString suffix = PictureSuffix(app, app.Frame());
    bool ok = Save(app.Frame(), dir, QStringLiteral("main_window") + suffix);
    QTemporaryDir ports;
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    QProcess sim;
    if (!StartPacedRadio(app, simulator, ports, sim)) {
        return false;
    }
    // Well into the second of the three steps.
    ok =
        SaveRunningTransfer(app, kDirectionWrite, 45, dir, QStringLiteral("write_safe") + suffix) &&
        ok;
    // What a write would change after two edits, read from the radio just written.
    const Image radio = app.Doc()->RadioImage();
    const int model = app.State().ModelIndex();
    if (const auto squelch = FindSetting(model, "squelch")) {
        app.Editor().Edit(QStringLiteral("Squelch"), [&](Image& image, std::string* error) {
            return SetSettingText(image, app.Language(), model, *squelch, "7", error);
        });
    }
    if (const auto tot = FindSetting(model, "tot")) {
        app.Editor().Edit(QStringLiteral("TOT"), [&](Image& image, std::string* error) {
            return SetSettingText(image, app.Language(), model, *tot, "60", error);
        });
    }
    {
        CCompareDlg compare(app.Language(),
                            DiffImages(radio, app.Doc()->RadioImage(), model, app.Language()),
                            QStringLiteral("COM1"), app.Frame());
        ok = ShowAndSave(&compare, dir, QStringLiteral("compare") + suffix) && ok;
    }
    {
        PortDlg port(app.Language(), false, 1, app.Frame());
        ok = ShowAndSave(&port, dir, QStringLiteral("port") + suffix) && ok;
    }
    ok = SaveDetectAndFleet(app, dir, suffix) && ok;
    ok = SaveImportReport(app, dir, suffix) && ok;
    sim.terminate();
    sim.waitForFinished(3000);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (arguments.isEmpty()) {
        std::fprintf(stderr, "usage: torvak-cps-screenshots OUTDIR [--app-dir DIR]\n");
        return 2;
    }
    const QString outDir = arguments.takeFirst();
    QDir().mkpath(outDir);
    const bool settingsOnly = arguments.removeAll(QStringLiteral("--settings-only")) > 0;
    const bool channelsOnly = arguments.removeAll(QStringLiteral("--channels")) > 0;
    const bool safeWriteOnly = arguments.removeAll(QStringLiteral("--safe-write")) > 0;

    CProgramApp app;
    if (!app.Start(arguments, argv[0])) {
        return 1;
    }
    CMainFrame* frame = app.Frame();
    frame->showNormal();
    frame->setGeometry(40, 40, 1000, 640);
    Settle(300);
    if (settingsOnly) {
        return SaveSettingsViews(app, outDir) ? 0 : 1;
    }
    if (channelsOnly)
        return SaveChannels(app, outDir) ? 0 : 1;
    if (safeWriteOnly) {
        return SaveSafeWrite(app, outDir) ? 0 : 1;
    }
    bool ok = Save(frame, outDir, QStringLiteral("main_window"));

    XmlDocument& language = app.Language();
    {
        CAboutDlg about(language, frame);
        ok = ShowAndSave(&about, outDir, QStringLiteral("about")) && ok;
    }
    {
        PortDlg port(language, app.State().AutoPort() != 0, app.State().Port(), frame);
        ok = ShowAndSave(&port, outDir, QStringLiteral("port")) && ok;
    }
    {
        CDlgLang lang(language, app.State().ProgramDir(), app.State().DisplayModel(),
                      app.State().LanguageCode(), frame);
        ok = ShowAndSave(&lang, outDir, QStringLiteral("language")) && ok;
    }
    {
        CDlgInputPwd prompt(language, frame);
        ok = ShowAndSave(&prompt, outDir, QStringLiteral("password_prompt")) && ok;
    }
    {
        CNewPassword change(app.State(), frame);
        ok = ShowAndSave(&change, outDir, QStringLiteral("data_password")) && ok;
    }
    {
        CWRDlg transfer(app, kDirectionRead, frame);
        ok = ShowAndSave(&transfer, outDir, QStringLiteral("transfer")) && ok;
    }
    ok = SaveLiveTransfer(app, outDir) && ok;
    ok = SaveTestMode(app, outDir) && ok;
    return ok ? 0 : 1;
}
