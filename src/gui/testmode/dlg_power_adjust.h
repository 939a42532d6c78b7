#pragma once
// CDlgPowerAdjust: the power adjustment dialog. Every move of its scroll bar sends
// the new power value to the radio at once (CPowerAdjuster); closing it takes the
// radio out of its test state. A radio that stops answering closes the dialog after
// the one error message, so dragging on cannot pile up more of them.

#include <QDialog>

#include <memory>

namespace Ui {
class FormDlgPowerAdjust;
}

class QScrollBar;

namespace torvak {

class CPowerAdjuster;
class XmlDocument;

class CDlgPowerAdjust : public QDialog {
    Q_OBJECT
public:
    CDlgPowerAdjust(XmlDocument& language, CPowerAdjuster& adjuster, QWidget* parent);
    ~CDlgPowerAdjust() override;

    QScrollBar* Bar() const;
    /// The value field's text.
    QString CurrentText() const;

public slots:
    void reject() override;

private:
    void OnAction(int action);
    void ShowValue();

    std::unique_ptr<Ui::FormDlgPowerAdjust> m_ui;
    CPowerAdjuster& m_adjuster;
    bool m_inAction = false;
};

} // namespace torvak
