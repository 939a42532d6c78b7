#pragma once
// CFleetDlg: Program/Write to Several Radios… writes the document to every ticked port
// at once (one link and one worker per radio, the core's CFleetTransfer), optionally
// backing up each radio first and reading it back after, and shows a result per radio.
// Write can be pressed again for the next batch of radios on the same ports.

#include <QDialog>
#include <QTimer>

#include <memory>
#include <vector>

class QCheckBox;
class QListWidget;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace torvak {

class CFleetTransfer;
class CProgramApp;

class CFleetDlg : public QDialog {
    Q_OBJECT
public:
    /// Runs the command from the main window.
    static void Run(CProgramApp& app);

    explicit CFleetDlg(CProgramApp& app, QWidget* parent = nullptr);
    ~CFleetDlg() override;

    /// Ticks the port of that number in the list (false when it is not offered).
    bool TickPort(int port);
    void SetBackup(bool on);
    void SetVerify(bool on);
    /// Writes every ticked radio; false when no port is ticked.
    bool StartWrite();
    /// True while radios are being written.
    bool Running() const { return m_fleet != nullptr && m_running; }
    /// The result column of radio row `row` ("written", "verified", "failed: ...").
    QString ResultText(int row) const;
    /// The backup file of radio row `row`, empty when none.
    QString BackupPath(int row) const;

protected:
    void reject() override;

private:
    void FillPorts();
    void OnTick();
    void ShowStates();

    CProgramApp& m_app;
    QListWidget* m_ports = nullptr;
    QCheckBox* m_backup = nullptr;
    QCheckBox* m_verify = nullptr;
    QPushButton* m_write = nullptr;
    QPushButton* m_close = nullptr;
    QStandardItemModel* m_results = nullptr;
    QTableView* m_table = nullptr;
    QTimer m_timer;
    std::unique_ptr<CFleetTransfer> m_fleet;
    std::vector<int> m_radioPorts;
    std::vector<QString> m_backups;
    bool m_running = false;
};

} // namespace torvak
