#pragma once
// CWRDlg: reads the radio into the document or writes the document to the radio.
// The clone protocol runs on a worker thread; the dialog polls the shared job every
// 20 ms, so the window stays responsive, and Exit never waits for the worker: the
// job is shared, so nothing the worker uses goes away with the dialog.
//
// A write can be made safe: "Back up the radio first" reads the radio into a new
// file in the user's backup folder before anything is sent, and "Verify after
// writing" reads it back and compares every byte the write sent. Those runs go
// through the core's CFleetTransfer with one radio, the same steps the command
// line and Write to Several Radios take.

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "radio/image.h"

class QCheckBox;
class QLabel;

namespace Ui {
class FormWRDlg;
}

namespace torvak {

class CFleetTransfer;
class CProgramApp;
class CTransferJob;

class CWRDlg : public QDialog {
    Q_OBJECT
public:
    /// Dialog results.
    enum Result { kSuccess = 1, kExit = 2, kFailure = 5 };
    static constexpr int kPollMs = 20;
    static constexpr int kDoneDelayMs = 1000;

    /// `direction` is kDirectionRead or kDirectionWrite.
    CWRDlg(CProgramApp& app, int direction, QWidget* parent);
    ~CWRDlg() override;

    /// Start button: fills the job, prepares the document (write) and starts the worker.
    void Start();
    /// Exit button: asks the worker to stop and closes at once.
    void Exit();
    int Progress() const;
    /// The transfer's job once started (nullptr before Start).
    const CTransferJob* Job() const { return m_job.get(); }
    QString ProgressText() const;
    /// The line beside the bar: step, port, bytes moved and time left (safe writes).
    QString DetailText() const;

    /// Write only: the two safety steps (remembered in the settings when Start is pressed).
    void SetBackup(bool on);
    void SetVerify(bool on);
    /// The backup this write made ("" when none).
    QString BackupPath() const { return m_backupPath; }
    /// True when the write was read back and matched.
    bool Verified() const { return m_verified; }
    /// A write stopped part way (the radio holds old and new data): how far it came in
    /// percent; -1 when no write was stopped part way.
    int PartialWritePercent() const;
    /// The port of a transfer refused because the radio's identification did not match, when
    /// no search was made; -1 otherwise.
    int IdentificationFailurePort() const;
    /// Compare with Radio: a read that leaves the document alone; the image is kept here.
    void KeepReadImageOnly() { m_keepImageOnly = true; }
    const Image& ReadImage() const { return m_readImage; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void OnTick();
    bool TryStartWorker();
    void ShowProgress(int percent);
    void NoteFoundPort(std::int32_t status);
    void Fail(const char* section, const char* key);
    void Finish(int result);
    void FinishRead();
    bool StartSafeWrite();
    void OnSafeTick();
    void ShowSafeProgress();
    void FailSafe();
    void NoteSafePort();

    CProgramApp& m_app;
    std::unique_ptr<Ui::FormWRDlg> m_ui;
    int m_direction;
    std::shared_ptr<CTransferJob> m_job;
    QTimer m_timer;
    int m_startPort = 0;  ///< the configured port handed to the worker
    int m_shownPort = -1; ///< the found port last shown in the status bar
    bool m_workerPending = false;
    bool m_ended = false;
    QCheckBox* m_backupBox = nullptr;
    QCheckBox* m_verifyBox = nullptr;
    QLabel* m_detail = nullptr;
    std::unique_ptr<CFleetTransfer> m_safe; ///< a write with backup and/or verify
    std::vector<int> m_stepBytes;           ///< bytes each of its steps moves
    QElapsedTimer m_clock;
    QString m_backupPath;
    bool m_verified = false;
    bool m_keepImageOnly = false;
    Image m_readImage{};
};

} // namespace torvak
