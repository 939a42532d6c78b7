/*
 * Shows one channel frequency for a calibration step and, in transmit mode, takes the frequency
 * the operator measured. The mode chooses the title key and which rows are visible. OK in transmit
 * mode parses the measured field as a decimal with six fraction digits into `m_realHz`. Receive
 * mode and Cancel leave `m_realHz` at zero.
 */
#include "testmode/dlg_rx_tx.h"

#include <QRegularExpressionValidator>

#include "testmode/number_text.h"
#include "testmode/test_dialog_support.h"
#include "text/dialog_texts.h"
#include "text/text_catalogue.h"
#include "ui_form_dlg_rx_tx.h"

namespace torvak {

namespace {
// Six places turn megahertz text into hertz: "145.125" becomes 145125000.
constexpr int kMegahertzDecimals = 6;
} // namespace

CDlgRxTx::CDlgRxTx(XmlDocument& language, int mode, std::int64_t rxHz, std::int64_t txHz,
                   QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::FormDlgRxTx>()), m_mode(mode) {
    m_ui->setupUi(this);
    ApplyDialogTexts(language, "TESTMODE", this, 0);
    NameFieldsAfterLabels(this);
    // Any mode other than `kModeTransmit` is handled as receive.
    const bool transmit = mode == kModeTransmit;
    setWindowTitle(Q(LoadText(language, "TESTMODE", transmit ? "s_tx" : "s_rx",
                              transmit ? "TX Frequency" : "RX Frequency")));
    m_ui->rxFrequency->setText(HertzText(rxHz));
    m_ui->txFrequency->setText(HertzText(txHz));
    // Prefilled with the transmit frequency, so OK without typing returns the nominal value.
    m_ui->realFrequency->setText(HertzText(txHz));
    m_ui->realFrequency->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9.]{0,10}")), m_ui->realFrequency));
    // Transmit: the transmit line and the measured line; receive: the receive line only.
    m_ui->rxLabel->setVisible(!transmit);
    m_ui->rxFrequency->setVisible(!transmit);
    m_ui->txLabel->setVisible(transmit);
    m_ui->txFrequency->setVisible(transmit);
    m_ui->realLabel->setVisible(transmit);
    m_ui->realFrequency->setVisible(transmit);
    // Selecting all lets the operator overwrite the prefilled value by simply typing.
    if (transmit) {
        m_ui->realFrequency->selectAll();
        m_ui->realFrequency->setFocus();
    }
    connect(m_ui->okButton, &QPushButton::clicked, this, &CDlgRxTx::accept);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &CDlgRxTx::reject);
    // Called after rows are hidden, so the receive layout shrinks to its single line.
    adjustSize();
}

CDlgRxTx::~CDlgRxTx() = default;

QLineEdit* CDlgRxTx::RealField() const {
    return m_ui->realFrequency;
}

void CDlgRxTx::accept() {
    if (m_mode == kModeTransmit) {
        // Only transmit mode parses the field; the receive mode's hidden field is never read.
        m_realHz = ParseScaledDecimal(S(m_ui->realFrequency->text()), kMegahertzDecimals);
    }
    QDialog::accept();
}

} // namespace torvak
