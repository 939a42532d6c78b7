#pragma once
// CDlgBatt: the battery calibration dialog. It shows the voltage the radio reports,
// asked for every second, next to the voltage the operator measured at the battery.

#include <QDialog>
#include <QTimer>

#include <memory>

namespace Ui {
class FormDlgBatt;
}

class QLineEdit;

namespace torvak {

class CBatteryMonitor;
class XmlDocument;

class CDlgBatt : public QDialog {
    Q_OBJECT
public:
    CDlgBatt(XmlDocument& language, CBatteryMonitor& monitor, QWidget* parent);
    ~CDlgBatt() override;

    /// What the operator confirmed with OK, in millivolts.
    int RadioMillivolts() const { return m_radioMillivolts; }
    int BatteryMillivolts() const { return m_batteryMillivolts; }

    /// One poll of the radio (the timer's tick).
    void Poll();
    QLineEdit* RadioField() const;
    QLineEdit* BatteryField() const;

public slots:
    void accept() override;
    void reject() override;

private:
    std::unique_ptr<Ui::FormDlgBatt> m_ui;
    CBatteryMonitor& m_monitor;
    QTimer m_timer;
    bool m_polling = false;
    int m_radioMillivolts = 0;
    int m_batteryMillivolts = 0;
};

} // namespace torvak
