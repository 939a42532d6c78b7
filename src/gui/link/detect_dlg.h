#pragma once
// CDetectDlg: Program/Detect Radio… asks the radio on the cable which model it is
// (on a worker thread, so the window stays responsive and Cancel works), shows what
// answered, and offers to switch the program to that model when it is another one.

#include <QDialog>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "link/radio_detect.h"

class QLabel;
class QPushButton;

namespace torvak {

class CProgramApp;
class CSerial;

class CDetectDlg : public QDialog {
    Q_OBJECT
public:
    /// Runs the command from the main window.
    static void Run(CProgramApp& app);
    /// After a read or write that failed at the radio's identification on `port`: when another
    /// known model answers there, offers to switch to it (with the save question first).
    static void OfferOtherModel(CProgramApp& app, int port);

    explicit CDetectDlg(CProgramApp& app, QWidget* parent = nullptr);
    ~CDetectDlg() override;

    /// Starts the detection on the configured port (or the port search).
    void Start();
    const DetectResult& Result() const { return m_result; }
    /// True once the result is shown.
    bool Finished() const { return m_finished; }
    /// The text shown for the result.
    QString ResultText() const;

private:
    void OnTick();
    void Finish();

    CProgramApp& m_app;
    QLabel* m_text = nullptr;
    QPushButton* m_button = nullptr;
    QTimer m_timer;
    /// Shared with the worker, which may outlive a cancelled dialog for a moment.
    struct Shared {
        std::atomic<std::int32_t> cancel{0};
        std::atomic<bool> done{false};
        DetectResult result;
    };
    std::shared_ptr<Shared> m_shared;
    std::thread m_worker;
    DetectResult m_result;
    bool m_finished = false;
};

} // namespace torvak
