/*
 * Runs one read or write between the document and a radio and reports its progress. A plain
 * transfer fills a shared CTransferJob and hands it to the application's runner; a write with
 * backup or verify ticked runs instead through a one-radio CFleetTransfer. In both cases the timer
 * drives OnTick, which either routes to OnSafeTick or reads the job's status, shows progress and
 * the found port, and ends through Fail, FinishRead or Finish. Finish and Exit both set m_ended,
 * so the dialog ends only once. Finish waits for the worker and closes the shared port, while Exit
 * and the destructor only ask the worker to stop.
 */
#include "link/wr_dlg.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

#include "app/program_app.h"
#include "exchange/image_diff.h"
#include "frame/main_frame.h"
#include "link/fleet_transfer.h"
#include "link/image_compare.h"
#include "link/port_names.h"
#include "link/radio_backup.h"
#include "link/radio_detect.h"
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

/// Bytes a 9600-baud line moves in a second (ten bits a byte): the estimate until the
/// transfer has run long enough to measure its own pace.
constexpr int kLineBytesPerSecond = 960;

/// A text of the transfer dialog: the language file's, else the built-in English one.
QString Text(XmlDocument& language, const char* key, const char* english) {
    return LanguageText(language, "DLG_WR", key, english);
}

// Maps a fleet step to its label; the empty string after the switch is reached only by a value
// outside the four named steps.
QString StepText(XmlDocument& language, FleetStep step) {
    switch (step) {
    case FleetStep::Backup:
        return Text(language, "s_stepbackup", "backing up the radio");
    case FleetStep::Write:
        return Text(language, "s_stepwrite", "writing");
    case FleetStep::Verify:
        return Text(language, "s_stepverify", "verifying");
    case FleetStep::Read:
        return Text(language, "s_stepread", "reading");
    }
    return QString();
}

} // namespace

CWRDlg::CWRDlg(CProgramApp& app, int direction, QWidget* parent)
    : QDialog(parent), m_app(app), m_ui(std::make_unique<Ui::FormWRDlg>()), m_direction(direction) {
    m_ui->setupUi(this);
    XmlDocument& language = app.Language();
    ApplyDialogTexts(language, "DLG_WR", this, kDialogId);
    setWindowTitle(
        Q(LoadText(language, "DLG_WR", direction == kDirectionWrite ? "write" : "read", "")));
    m_ui->progressBar->setRange(0, 100);
    // The check boxes and the detail line are added only when the form's top layout is a
    // QVBoxLayout; otherwise m_backupBox stays null and Start always takes the plain path.
    auto* box = qobject_cast<QVBoxLayout*>(layout());
    if (direction == kDirectionWrite && box != nullptr) {
        m_backupBox = new QCheckBox(Text(language, "s_backup", "&Back up the radio first"), this);
        m_backupBox->setObjectName(QStringLiteral("backupFirst"));
        m_backupBox->setAccessibleName(m_backupBox->text().remove(QLatin1Char('&')));
        // Both boxes start ticked when the setting is missing, because the default passed is 1.
        m_backupBox->setChecked(LoadInt(app.Settings(), "CONFIG", kBackupBeforeWriteKey, 1) != 0);
        m_verifyBox = new QCheckBox(Text(language, "s_verify", "&Verify after writing"), this);
        m_verifyBox->setObjectName(QStringLiteral("verifyAfter"));
        m_verifyBox->setAccessibleName(m_verifyBox->text().remove(QLatin1Char('&')));
        m_verifyBox->setChecked(LoadInt(app.Settings(), "CONFIG", kVerifyAfterWriteKey, 1) != 0);
        // Inserting verify first and then backup at index 0 leaves the backup box on top.
        box->insertWidget(0, m_verifyBox);
        box->insertWidget(0, m_backupBox);
    }
    m_detail = new QLabel(this);
    m_detail->setObjectName(QStringLiteral("transferDetail"));
    m_detail->setAccessibleName(Text(language, "s_progress", "Transfer progress"));
    m_detail->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    if (box != nullptr) {
        // count() - 1 places the detail line just above the last item already in the layout.
        box->insertWidget(box->count() - 1, m_detail);
    }
    m_ui->progressBar->setAccessibleName(windowTitle());
    ShowProgress(0);
    m_timer.setInterval(kPollMs);
    connect(&m_timer, &QTimer::timeout, this, &CWRDlg::OnTick);
    connect(m_ui->startButton, &QPushButton::clicked, this, &CWRDlg::Start);
    connect(m_ui->exitButton, &QPushButton::clicked, this, &CWRDlg::Exit);
}

CWRDlg::~CWRDlg() {
    // Gone by any path: the worker is told to stop; it keeps the job alive itself.
    if (m_job) {
        m_job->m_cancel = 1;
    }
    if (m_safe) {
        m_safe->Cancel();
    }
    // Poll(nullptr) returns whether the worker is still busy; only a busy transfer is handed to a
    // reaper.
    if (m_safe && m_safe->Poll(nullptr)) {
        // The safe write's worker stops at its next block; a timer of the application
        // collects it, so closing the dialog never waits for the radio.
        std::shared_ptr<CFleetTransfer> rest(std::move(m_safe));
        auto* reaper = new QTimer(&m_app);
        connect(reaper, &QTimer::timeout, reaper, [reaper, rest] {
            if (!rest->Poll(nullptr)) {
                reaper->stop();
                reaper->deleteLater();
            }
        });
        reaper->start(kPollMs);
    }
}

QString CWRDlg::DetailText() const {
    return m_detail->text();
}

void CWRDlg::SetBackup(bool on) {
    if (m_backupBox != nullptr) {
        m_backupBox->setChecked(on);
    }
}

void CWRDlg::SetVerify(bool on) {
    if (m_verifyBox != nullptr) {
        m_verifyBox->setChecked(on);
    }
}

int CWRDlg::Progress() const {
    return m_ui->progressBar->value();
}

QString CWRDlg::ProgressText() const {
    return m_ui->percentLabel->text();
}

void CWRDlg::ShowProgress(int percent) {
    m_ui->progressBar->setValue(percent);
    m_ui->percentLabel->setText(QStringLiteral("%1%").arg(percent));
}

// Returns at once while a job or safe write exists, so pressing the button again cannot start a
// second transfer.
void CWRDlg::Start() {
    if (m_job || m_safe) {
        return;
    }
    CProgramDoc* doc = m_app.Doc();
    CApplicationState& state = m_app.State();
    const int factory = LoadInt(m_app.Settings(), "CONFIG", "factory", 0);
    // Only an open document with a model index of 0 to 4 is transferred. Otherwise no job is made
    // but the timer still starts, and OnTick returns at once because there is no job.
    if (doc != nullptr && state.ModelIndex() >= 0 && state.ModelIndex() <= 4 &&
        m_backupBox != nullptr) {
        // The ticks are saved and the boxes locked before the safe path is tried, so this happens
        // even when neither box is ticked and the plain write below runs.
        SaveInt(m_app.Settings(), "CONFIG", kBackupBeforeWriteKey,
                m_backupBox->isChecked() ? 1 : 0);
        SaveInt(m_app.Settings(), "CONFIG", kVerifyAfterWriteKey, m_verifyBox->isChecked() ? 1 : 0);
        m_backupBox->setEnabled(false);
        m_verifyBox->setEnabled(false);
        if ((m_backupBox->isChecked() || m_verifyBox->isChecked()) && StartSafeWrite()) {
            return;
        }
    }
    if (doc != nullptr && state.ModelIndex() >= 0 && state.ModelIndex() <= 4) {
        m_job = MakeTransferJob(*doc, m_app.SharedPort(), m_direction, factory != 0,
                                state.AutoPort() != 0, state.Port(), TodayLocalDate());
        m_startPort = state.Port();
        // m_workerPending lets OnTick retry the start on later ticks while the runner is still
        // busy.
        m_workerPending = true;
        TryStartWorker();
        m_ui->startButton->setEnabled(false);
    }
    m_timer.start();
}

// Returns true once this job's worker has been started, and false while the runner answers Busy;
// OnTick reads nothing from the job until then.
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

bool CWRDlg::StartSafeWrite() {
    CProgramDoc& doc = *m_app.Doc();
    CApplicationState& state = m_app.State();
    // A transfer left running by an earlier Exit must not hold the port.
    m_app.Runner().CancelAndWait();
    m_app.SharedPort().Close();
    PrepareDocumentForWrite(doc, TodayLocalDate());
    const int model = doc.ModelIndex();
    // Backup and verify each read a whole image, while the write sends only CloneWriteRanges, so
    // the steps carry different byte weights. For example, backup, write and verify on a large
    // model weigh kImageSize, the sum of the write ranges, and kImageSize again.
    const int readBytes = static_cast<int>(IsLargeModel(model) ? kImageSize : kSmallImageSize);
    int writeBytes = 0;
    for (const ByteRange& range : CloneWriteRanges(model)) {
        writeBytes += range.end - range.begin;
    }
    // steps and m_stepBytes are filled in step with each other, so index i of one matches index i
    // of the other; ShowSafeProgress relies on this.
    std::vector<FleetStep> steps;
    m_stepBytes.clear();
    if (m_backupBox->isChecked()) {
        steps.push_back(FleetStep::Backup);
        m_stepBytes.push_back(readBytes);
    }
    steps.push_back(FleetStep::Write);
    m_stepBytes.push_back(writeBytes);
    if (m_verifyBox->isChecked()) {
        steps.push_back(FleetStep::Verify);
        m_stepBytes.push_back(readBytes);
    }
    const bool factory = LoadInt(m_app.Settings(), "CONFIG", "factory", 0) != 0;
    // The transfer is given the document's image after PrepareDocumentForWrite has stamped it with
    // today's date.
    m_safe = std::make_unique<CFleetTransfer>(steps, doc.RadioImage(), factory);
    // A read checks the identification that a fresh document of the model carries.
    CProgramDoc fresh(state.ProgramDir(), model, m_app.Language());
    fresh.SetUserDir(state.UserDir());
    fresh.InitNewImage(nullptr);
    m_startPort = state.Port();
    // Exactly one radio is added, so every State(0) in this file refers to it.
    m_safe->AddRadio(state.Port(), model, fresh.RadioImage(), state.AutoPort() != 0);
    m_safe->Start();
    // m_clock starts here, so the time-left estimate measures only this run.
    m_clock.start();
    m_ui->startButton->setEnabled(false);
    ShowSafeProgress();
    m_timer.start();
    return true;
}

// Shows a port found by auto search once. The configured port and a port already shown are
// skipped, so the settings and the status bar change only for a newly found port.
void CWRDlg::NoteSafePort() {
    const int found = m_safe->State(0).portNumber;
    if (found == m_startPort || found == m_shownPort) {
        return;
    }
    m_shownPort = found;
    m_app.State().SetPort(found);
    if (CMainFrame* frame = m_app.Frame()) {
        frame->ShowPortStatus(found);
    }
}

// Weights each step by its bytes: finished steps count fully and the current one by its own
// progress. Example: backup 1024, write 512 and verify 1024 bytes, now in the write at 50 %: moved
// = 1024 + 256 = 1280 of 2560, so the bar shows 50 %.
void CWRDlg::ShowSafeProgress() {
    const FleetRadioState& radio = m_safe->State(0);
    const std::size_t steps = m_stepBytes.size();
    // Clamping keeps index inside m_stepBytes even if stepIndex reports a value past the last
    // step.
    const std::size_t index = std::min(radio.stepIndex, steps - 1);
    const bool done = radio.outcome == FleetOutcome::Succeeded;
    long long total = 0;
    long long moved = 0;
    for (std::size_t i = 0; i < steps; ++i) {
        total += m_stepBytes[i];
        if (i < index || done) {
            moved += m_stepBytes[i];
        }
    }
    const long long stepMoved = done ? m_stepBytes[index]
                                     : static_cast<long long>(m_stepBytes[index]) *
                                           std::clamp(radio.progress, 0, 100) / 100;
    if (!done) {
        moved += stepMoved;
    }
    ShowProgress(total > 0 ? static_cast<int>(moved * 100 / total) : 0);
    // The port is described as being searched only while auto search is on and the first step has
    // reported no progress yet.
    const bool searching =
        m_app.State().AutoPort() != 0 && radio.stepIndex == 0 && radio.progress == 0;
    XmlDocument& language = m_app.Language();
    const QString port = searching ? Text(language, "s_searching", "searching the ports")
                                   : Q(PortName(radio.portNumber));
    const long long elapsed = m_clock.isValid() ? m_clock.elapsed() : 0;
    // Until a second of the transfer has run, the line speed predicts the pace.
    const long long perSecond =
        elapsed >= 1000 && moved > 0 ? std::max(1LL, moved * 1000 / elapsed) : kLineBytesPerSecond;
    // Rounds up. Example: 2048 bytes moved in 2000 ms gives 1024 bytes/s, and 1500 bytes left give
    // 2 s; the max with 1 keeps the divisor above zero.
    const long long secondsLeft = (total - moved + perSecond - 1) / perSecond;
    const QString step = Text(language, "s_step", "Step %1 of %2: %3")
                             .arg(index + 1)
                             .arg(steps)
                             .arg(StepText(language, radio.step));
    const QString bytes =
        Text(language, "s_bytes", "%1 of %2 bytes").arg(stepMoved).arg(m_stepBytes[index]);
    const QString left = done ? Text(language, "s_done", "done")
                              : Text(language, "s_left", "about %1 s left").arg(secondsLeft);
    m_detail->setText(step + QStringLiteral(" · ") + port + QStringLiteral(" · ") + bytes +
                      QStringLiteral(" · ") + left);
}

void CWRDlg::OnSafeTick() {
    // Poll's callback receives the image a backup step read and saves it. KeepRadioBackup's result
    // is passed back: empty on success, otherwise the reason.
    const bool busy = m_safe->Poll([this](std::size_t, FleetStep, const Image& image) {
        return KeepRadioBackup(m_app, m_safe->State(0), image, m_backupPath);
    });
    NoteSafePort();
    ShowSafeProgress();
    if (busy) {
        return;
    }
    // Once Poll reports idle, the timer stops and Wait collects the worker before its state is
    // read for the outcome.
    m_timer.stop();
    m_safe->Wait();
    const FleetRadioState& radio = m_safe->State(0);
    if (radio.outcome == FleetOutcome::Succeeded) {
        // Verified is true only when the run succeeded with the verify box ticked.
        m_verified = m_verifyBox->isChecked();
        // Stay a moment at 100 % so the user sees the write complete.
        QTimer::singleShot(kDoneDelayMs, this, [this] { Finish(kSuccess); });
    } else if (radio.outcome == FleetOutcome::Failed) {
        FailSafe();
    }
}

// Builds the message from two parts: the step that failed picks the headline and the fail status
// picks the reason. Port and communication errors also get a port diagnosis.
void CWRDlg::FailSafe() {
    const FleetRadioState& radio = m_safe->State(0);
    XmlDocument& language = m_app.Language();
    QString reason;
    switch (radio.failStatus) {
    case kStatusPortError:
        reason = Q(LoadText(language, "DLG_WR", "s_porterr", ""));
        break;
    case kStatusCommError:
        reason = Q(LoadText(language, "DLG_WR", "s_commerr", ""));
        break;
    case kStatusReadIdError:
        reason = Q(LoadText(language, "VIEW_MODEL", "modelerr", ""));
        break;
    case kStatusWriteIdError:
        reason = Q(LoadText(language, "VIEW_MODEL", "banderr2", ""));
        break;
    default:
        reason = Q(FleetFailureText(radio));
        break;
    }
    if (radio.failStatus == kStatusPortError || radio.failStatus == kStatusCommError) {
        const bool searched = m_app.State().AutoPort() != 0 && radio.stepIndex == 0;
        const std::string why = PortDiagnosis(searched, radio.portNumber);
        if (!why.empty()) {
            reason += QStringLiteral("\n\n") + Q(why);
        }
    }
    QString text;
    switch (radio.step) {
    case FleetStep::Backup:
        text = Text(language, "s_backupfail",
                    "Backing up the radio failed; the radio was not changed.");
        break;
    case FleetStep::Verify:
        // A verify failure with differences means the radio holds other data than was sent;
        // without differences, the read-back itself failed.
        text = radio.differences > 0
                   ? Text(language, "s_verifydiff",
                          "Verify after writing failed: the radio does not hold what was "
                          "written.")
                   : Text(language, "s_verifyfail",
                          "Verify after writing failed; the write itself was complete.");
        break;
    default:
        text = Text(language, "s_writefail", "Writing failed.");
        break;
    }
    text += QStringLiteral("\n\n") + reason;
    // The backup's path is offered after any failure that comes after the backup step, so the user
    // can put the radio back from it.
    if (!m_backupPath.isEmpty() && radio.step != FleetStep::Backup) {
        text += QStringLiteral("\n\n") +
                Text(language, "s_keptin",
                     "The radio's memory before this write is kept in\n%1\nOpen that file "
                     "and write it to put the radio back as it was.")
                    .arg(m_backupPath);
    }
    QMessageBox::critical(this, Q(LoadText(language, "DLG_WR", "s_err", "")), text);
    Finish(kFailure);
}

// Reports a write that was cut short. For a safe write this means the write step with progress
// above zero but not marked written; for a plain job, progress strictly between 0 and 100 without
// the write-done status. Example: a job stopped at 40 % returns 40, and one that reached 100 %
// returns -1.
int CWRDlg::PartialWritePercent() const {
    if (m_direction != kDirectionWrite) {
        return -1;
    }
    if (m_safe) {
        const FleetRadioState& radio = m_safe->State(0);
        const bool cut = radio.step == FleetStep::Write && !radio.written && radio.progress > 0;
        return cut ? radio.progress : -1;
    }
    if (!m_job) {
        return -1;
    }
    const int percent = m_job->m_progress.load();
    return percent > 0 && percent < 100 && m_job->m_status.load() != kStatusWriteDone ? percent
                                                                                      : -1;
}

int CWRDlg::IdentificationFailurePort() const {
    if (m_safe) {
        const FleetRadioState& radio = m_safe->State(0);
        const bool refused =
            radio.outcome == FleetOutcome::Failed &&
            (radio.failStatus == kStatusReadIdError || radio.failStatus == kStatusWriteIdError);
        // With auto search on, -1 is returned even for an identification failure.
        return refused && m_app.State().AutoPort() == 0 ? radio.portNumber : -1;
    }
    if (m_job && m_job->m_autoSearch.load() == 0 && TransferFailedAtIdentification(*m_job)) {
        return m_job->m_portNumber.load();
    }
    return -1;
}

void CWRDlg::OnTick() {
    if (m_safe) {
        OnSafeTick();
        return;
    }
    // Nothing is read from the job until its worker has actually been started.
    if (!m_job || !TryStartWorker()) {
        return;
    }
    const std::int32_t status = m_job->m_status.load();
    // Runs on every tick before the switch, whatever the status.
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
    // Any status not listed above ends the dialog as a failure, without a message box.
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
    // moved means auto search settled on a port other than the configured one. Together with the
    // found == m_shownPort check, the status bar is updated once per newly found port.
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

// Reads the message from the given language section and key. For port and communication errors it
// appends PortDiagnosis, using the search flag and the port number the worker left in the job.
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
    // With KeepReadImageOnly the read image is only copied aside. Otherwise it replaces the
    // document's image, and the old image is given to the editor so the read can be undone.
    if (m_keepImageOnly) {
        m_readImage = m_job->m_image; // Compare with Radio: the document stays as it is
    } else if (CProgramDoc* doc = m_app.Doc()) {
        const Image before = doc->RadioImage();
        TakeReadImage(*doc, m_job->m_image);
        m_app.Editor().Replaced(windowTitle(), before); // one undoable step
    }
    Finish(kSuccess);
}

// Guarded by m_ended, so the delayed success after the 100 % pause cannot end the dialog a second
// time after an Exit or a failure.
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
    // NoteChanged runs after any write that created a job or a safe transfer, whether it succeeded
    // or failed.
    if (m_direction == kDirectionWrite && (m_job || m_safe)) {
        m_app.Editor().NoteChanged(); // the views show the date the write stamped
    }
    done(result);
}

// Sets m_ended first, so a pending delayed Finish does nothing. It only flags the worker to stop:
// a later safe write waits for that worker in StartSafeWrite, and TryStartWorker retries while the
// runner is busy.
void CWRDlg::Exit() {
    if (m_ended) {
        return;
    }
    m_ended = true;
    if (m_job) {
        m_job->m_cancel = 1;
    }
    if (m_safe) {
        m_safe->Cancel();
    }
    m_timer.stop();
    done(kExit); // never waits: the worker stops after its current block
}

// Escape and the window's close box both go through Exit, so every way of closing the window asks
// the worker to stop.
void CWRDlg::reject() {
    Exit();
}

void CWRDlg::closeEvent(QCloseEvent* event) {
    Exit();
    event->accept();
}

} // namespace torvak
