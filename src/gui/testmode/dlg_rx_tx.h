#pragma once
// CDlgRxTx: the frequency dialog of the calibration procedures. For the transmitter
// it shows the channel's transmit frequency and takes the frequency the operator
// measured; for the receiver it only shows the receive frequency.

#include <QDialog>

#include <cstdint>
#include <memory>

namespace Ui {
class FormDlgRxTx;
}

class QLineEdit;

namespace torvak {

class XmlDocument;

class CDlgRxTx : public QDialog {
    Q_OBJECT
public:
    static constexpr int kModeReceive = 0;
    static constexpr int kModeTransmit = 1;

    CDlgRxTx(XmlDocument& language, int mode, std::int64_t rxHz, std::int64_t txHz,
             QWidget* parent);
    ~CDlgRxTx() override;

    /// The measured frequency in Hz after OK (transmit mode): the field's megahertz times
    /// 1 000 000, fraction dropped.
    std::int64_t RealHertz() const { return m_realHz; }
    QLineEdit* RealField() const;

public slots:
    void accept() override;

private:
    std::unique_ptr<Ui::FormDlgRxTx> m_ui;
    int m_mode;
    std::int64_t m_realHz = 0;
};

} // namespace torvak
