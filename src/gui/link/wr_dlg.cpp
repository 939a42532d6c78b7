#include "link/wr_dlg.h"

#include <QCloseEvent>
#include <QMessageBox>

#include "app/program_app.h"
#include "frame/main_frame.h"
#include "link/port_names.h"
#include "link/transfer_job.h"
#include "link/transfer_runner.h"
#include "link/transfer_steps.h"
#include "text/dialog_texts.h"
#include "text/text_catalogue.h"
#include "ui_form_wr_dlg.h"

namespace torvak {

namespace {

/// The transfer dialog has no number of its own in the language files.
constexpr int kDialogId = 0;

} // namespace

CWRDlg::CWRDlg(CProgramApp& app, int direction, QWidget* parent)
    : QDialog(parent), m_app(app), m_ui(std::make_unique<Ui::FormWRDlg>()), m_direction(direction) {
    m_ui->setupUi(this);
    XmlDocument& language = app.Language();
    ApplyDialogTexts(language, "DLG_WR", this, kDialogId);
    setWindowTitle(
        Q(LoadText(language, "DLG_WR", direction == kDirectionWrite ? "write" : "read", "")));
    m_ui->progress_1021->setRange(0, 100);
    ShowProgress(0);
    m_timer.setInterval(kPollMs);
    connect(&m_timer, &QTimer::timeout, this, &CWRDlg::OnTick);
    connect(m_ui->button_1020, &QPushButton::clicked, this, &CWRDlg::Start);
    connect(m_ui->button_1019, &QPushButton::clicked, this, &CWRDlg::Exit);
}

CWRDlg::~CWRDlg() {
    // Gone by any path: the worker is told to stop; it keeps the job alive itself.
    if (m_job) {
        m_job->m_cancel = 1;
    }
}

int CWRDlg::Progress() const {
    return m_ui->progress_1021->value();
}

QString CWRDlg::ProgressText() const {
    return m_ui->label_1022->text();
}

void CWRDlg::ShowProgress(int percent) {
    m_ui->progress_1021->setValue(percent);
    m_ui->label_1022->setText(QStringLiteral("%1%").arg(percent));
}

void CWRDlg::Start() {
    if (m_job) {
        return;
    }
    CProgramDoc* doc = m_app.Doc();
    CApplicationState& state = m_app.State();
    const int factory = LoadInt(m_app.Settings(), "CONFIG", "factory", 0);
    if (doc != nullptr && state.ModelIndex() >= 0 && state.ModelIndex() <= 4) {
        m_job = MakeTransferJob(*doc, m_app.SharedPort(), m_direction, factory != 0,
                                state.AutoPort() != 0, state.Port(), TodayLocalDate());
        m_startPort = state.Port();
        m_workerPending = true;
        TryStartWorker();
        m_ui->button_1020->setEnabled(false);
    }
    m_timer.start();
}

bool CWRDlg::TryStartWorker() {
    if (!m_workerPending) {
        return true;
    }
    // A cancelled worker of an earlier transfer may still be finishing its block;
    // this one starts on a later tick once that worker has returned.
    const auto result = m_app.Runner().Start(m_job);
    if (result == CTransferRunner::StartResult::Busy) {
        return false;
    }
    m_workerPending = false;
    return true;
}

void CWRDlg::OnTick() {
    if (!m_job || !TryStartWorker()) {
        return;
    }
    const std::int32_t status = m_job->m_status.load();
    NoteFoundPort(status);
    switch (status) {
    case kStatusIdle:
        break;
    case kStatusReadBlock:
    case kStatusWriteBlock:
        ShowProgress(m_job->m_progress.load());
        break;
    case kStatusPortFound:
        break; // taken care of above
    case kStatusPortError:
        Fail("DLG_WR", "s_porterr");
        break;
    case kStatusCommError:
        Fail("DLG_WR", "s_commerr");
        break;
    case kStatusReadIdError:
        Fail("VIEW_MODEL", "modelerr");
        break;
    case kStatusWriteIdError:
        Fail("VIEW_MODEL", "banderr2");
        break;
    case kStatusReadDone:
        FinishRead();
        break;
    case kStatusWriteDone:
        m_timer.stop();
        ShowProgress(m_job->m_progress.load());
        // Stay a moment at 100 % so the user sees the write complete.
        QTimer::singleShot(kDoneDelayMs, this, [this] { Finish(kSuccess); });
        break;
    default:
        m_timer.stop();
        Finish(kFailure);
        break;
    }
}

void CWRDlg::NoteFoundPort(std::int32_t status) {
    // "Found" is a passing state that a tick can miss when the worker moves on
    // quickly; the port number the worker left in the job says the same and stays.
    const int found = m_job->m_portNumber.load();
    const bool moved = m_job->m_autoSearch.load() != 0 && found != m_startPort;
    if ((status != kStatusPortFound && !moved) || found == m_shownPort) {
        return;
    }
    m_shownPort = found;
    m_app.State().SetPort(found);
    if (CMainFrame* frame = m_app.Frame()) {
        frame->ShowPortStatus(found);
    }
}

void CWRDlg::Fail(const char* section, const char* key) {
    m_timer.stop();
    // The worker has returned and the port is closed before the ports are examined.
    m_app.Runner().Wait();
    m_app.SharedPort().Close();
    XmlDocument& language = m_app.Language();
    QString text = Q(LoadText(language, section, key, ""));
    const std::int32_t status = m_job ? m_job->m_status.load() : 0;
    if (status == kStatusPortError || status == kStatusCommError) {
        // Name the device and the cause (permissions, another program, no cable) with its fix.
        const std::string why =
            PortDiagnosis(m_job->m_autoSearch.load() != 0, m_job->m_portNumber.load());
        if (!why.empty()) {
            text += QStringLiteral("\n\n") + Q(why);
        }
    }
    QMessageBox::critical(this, Q(LoadText(language, "DLG_WR", "s_err", "")), text);
    Finish(kFailure);
}

void CWRDlg::FinishRead() {
    m_timer.stop();
    ShowProgress(m_job->m_progress.load());
    // The worker set its final status as its last act; the copy is ours now.
    m_app.Runner().Wait();
    if (CProgramDoc* doc = m_app.Doc()) {
        const Image before = doc->RadioImage();
        TakeReadImage(*doc, m_job->m_image);
        m_app.Editor().Replaced(windowTitle(), before); // one undoable step
    }
    Finish(kSuccess);
}

void CWRDlg::Finish(int result) {
    if (m_ended) {
        return;
    }
    m_ended = true;
    m_timer.stop();
    // After a final status the worker is returning; wait for that before the port
    // it used is closed.
    m_app.Runner().Wait();
    m_app.SharedPort().Close();
    if (m_direction == kDirectionWrite && m_job) {
        m_app.Editor().NoteChanged(); // the views show the date the write stamped
    }
    done(result);
}

void CWRDlg::Exit() {
    if (m_ended) {
        return;
    }
    m_ended = true;
    if (m_job) {
        m_job->m_cancel = 1;
    }
    m_timer.stop();
    done(kExit); // never waits: the worker stops after its current block
}

void CWRDlg::reject() {
    Exit();
}

void CWRDlg::closeEvent(QCloseEvent* event) {
    Exit();
    event->accept();
}

} // namespace torvak
