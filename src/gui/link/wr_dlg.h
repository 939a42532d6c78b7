#pragma once
// CWRDlg: reads the radio into the document or writes the document to the radio.
// The clone protocol runs on a worker thread; the dialog polls the shared job every
// 20 ms, so the window stays responsive, and Exit never waits for the worker: the
// job is shared, so nothing the worker uses goes away with the dialog.

#include <QDialog>
#include <QTimer>

#include <cstdint>
#include <memory>

namespace Ui {
class FormWRDlg;
}

namespace torvak {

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

    CProgramApp& m_app;
    std::unique_ptr<Ui::FormWRDlg> m_ui;
    int m_direction;
    std::shared_ptr<CTransferJob> m_job;
    QTimer m_timer;
    int m_startPort = 0;  ///< the configured port handed to the worker
    int m_shownPort = -1; ///< the found port last shown in the status bar
    bool m_workerPending = false;
    bool m_ended = false;
};

} // namespace torvak
