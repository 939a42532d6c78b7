// Starts the program as a user would, then saves a picture of the main window and
// of each dialog into a folder. Used by scripts/screenshots under a virtual display.
//
//   torvak-cps-screenshots OUTDIR [--app-dir DIR]
//   torvak-cps-screenshots OUTDIR --channels [--app-dir DIR]
//
// With --channels it saves only the channel table and the channel dialog of the
// settings' model and language, as channel_table_<model>[_<lang>].png.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

#include "app/about_dlg.h"
#include "app/dlg_input_pwd.h"
#include "app/new_password.h"
#include "app/program_app.h"
#include "channels/channel_table_model.h"
#include "channels/channel_view.h"
#include "channels/dlg_ch_edit.h"
#include "frame/child_frame.h"
#include "frame/main_frame.h"
#include "link/port_dlg.h"
#include "link/transfer_job.h"
#include "link/wr_dlg.h"
#include "radio/field_codecs.h"
#include "radio/program_doc.h"
#include "text/dlg_lang.h"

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

/// A read from the simulated radio (when torvak-radiosim is beside the program),
/// pictured while the progress bar moves.
bool SaveLiveTransfer(CProgramApp& app, const QString& dir) {
    const QString simulator =
        QCoreApplication::applicationDirPath() + QStringLiteral("/torvak-radiosim");
    if (!QFileInfo::exists(simulator)) {
        std::fprintf(stderr, "no simulator: live transfer skipped\n");
        return true;
    }
    QTemporaryDir ports;
    qputenv("TORVAK_PORT_DIR", ports.path().toLocal8Bit());
    QProcess sim;
    sim.start(simulator, {QStringLiteral("--model"), QString::number(app.State().ModelIndex()),
                          QStringLiteral("--pace"), QStringLiteral("--port-dir"), ports.path(),
                          QStringLiteral("--com"), QStringLiteral("1")});
    if (!sim.waitForStarted() || !sim.waitForReadyRead(5000)) {
        return false;
    }
    app.State().SetAutoPort(0);
    app.State().SetPort(1);
    bool ok = false;
    {
        CWRDlg transfer(app, kDirectionRead, app.Frame());
        transfer.show();
        transfer.Start();
        for (int i = 0; i < 600 && transfer.Progress() < 35 && transfer.isVisible(); ++i) {
            Settle(50);
        }
        ok = Save(&transfer, dir, QStringLiteral("transfer_running"));
        transfer.Exit();
    }
    app.Runner().CancelAndWait();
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
    const bool channelsOnly = arguments.removeAll(QStringLiteral("--channels")) > 0;

    CProgramApp app;
    if (!app.Start(arguments, argv[0])) {
        return 1;
    }
    CMainFrame* frame = app.Frame();
    frame->showNormal();
    frame->setGeometry(40, 40, 1000, 640);
    Settle(300);
    if (channelsOnly)
        return SaveChannels(app, outDir) ? 0 : 1;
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
    return ok ? 0 : 1;
}
