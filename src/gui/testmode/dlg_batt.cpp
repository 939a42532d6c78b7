/*
 * Runs the battery calibration dialog: the radio's reported voltage refreshes on a timer beside a
 * field where the operator types the measured battery voltage. The constructor loads the texts,
 * fills both fields and starts the timer, whose ticks call Poll. Poll asks the shared
 * CBatteryMonitor for a reading, guarded against re-entry. accept stops the timer and converts
 * both fields' texts to millivolts, which the caller then reads through RadioMillivolts and
 * BatteryMillivolts; reject only stops the timer. The monitor is held by reference and must
 * outlive the dialog.
 */
#include "testmode/dlg_batt.h"

#include <QRegularExpressionValidator>

#include "testmode/battery_monitor.h"
#include "testmode/test_dialog_support.h"
#include "text/dialog_texts.h"
#include "ui_form_dlg_batt.h"

namespace torvak {

CDlgBatt::CDlgBatt(XmlDocument& language, CBatteryMonitor& monitor, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::FormDlgBatt>()), m_monitor(monitor) {
    m_ui->setupUi(this);
    ApplyDialogTexts(language, "TESTMODE", this, 0);
    NameFieldsAfterLabels(this);
    // Volts as the operator reads them off the meter: digits and one decimal point.
    m_ui->batteryVolts->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9.]{0,5}")), m_ui->batteryVolts));
    m_ui->batteryVolts->setText(QString::fromLatin1(CBatteryMonitor::kDefaultBatteryText));
    // Shows the last reading at once, so the radio field is not blank until the first tick,
    // `kPollMs` later.
    if (const auto last = m_monitor.LastMillivolts()) {
        m_ui->radioVolts->setText(Q(CBatteryMonitor::VoltsText(*last)));
    }
    connect(m_ui->okButton, &QPushButton::clicked, this, &CDlgBatt::accept);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &CDlgBatt::reject);
    m_timer.setInterval(CBatteryMonitor::kPollMs);
    connect(&m_timer, &QTimer::timeout, this, &CDlgBatt::Poll);
    // Both accept and reject stop the timer, so no poll reaches the radio after the dialog closes.
    m_timer.start();
}

CDlgBatt::~CDlgBatt() = default;

QLineEdit* CDlgBatt::RadioField() const {
    return m_ui->radioVolts;
}

QLineEdit* CDlgBatt::BatteryField() const {
    return m_ui->batteryVolts;
}

void CDlgBatt::Poll() {
    // A poll of a radio that stopped answering waits out its time-out; a second tick must
    // not start another one meanwhile.
    if (m_polling) {
        return;
    }
    m_polling = true;
    // A poll that returns no value leaves the field showing its previous text.
    if (const auto millivolts = m_monitor.Poll()) {
        m_ui->radioVolts->setText(Q(CBatteryMonitor::VoltsText(*millivolts)));
    }
    m_polling = false;
}

void CDlgBatt::accept() {
    m_timer.stop();
    // Converted from the displayed text, so the confirmed radio value is whatever the field last
    // showed.
    m_radioMillivolts = CBatteryMonitor::MillivoltsFromText(S(m_ui->radioVolts->text()));
    m_batteryMillivolts = CBatteryMonitor::MillivoltsFromText(S(m_ui->batteryVolts->text()));
    QDialog::accept();
}

void CDlgBatt::reject() {
    m_timer.stop();
    QDialog::reject();
}

} // namespace torvak
