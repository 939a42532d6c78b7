/*
 * Forwards each action on the power scroll bar to CPowerAdjuster and keeps the bar showing the
 * adjuster's value. The bar's range and start come from the adjuster. Every `actionTriggered`
 * signal passes through ActionOf to Scroll, then the bar and the value label are reset from the
 * adjuster's Value. `m_inAction` drops the nested actions that this reset itself triggers. A
 * mapped action the adjuster could not send closes the dialog through reject, which closes the
 * adjuster unless it is closed already.
 */
#include "testmode/dlg_power_adjust.h"

#include <QScrollBar>

#include "testmode/power_adjuster.h"
#include "testmode/test_dialog_support.h"
#include "text/dialog_texts.h"
#include "text/text_catalogue.h"
#include "ui_form_dlg_power_adjust.h"

namespace torvak {

namespace {

// Qt's other codes, such as SliderToMinimum, SliderToMaximum and SliderNoAction, become Other, and
// a failed send of Other never closes the dialog.
ScrollAction ActionOf(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        return ScrollAction::LineLeft;
    case QAbstractSlider::SliderSingleStepAdd:
        return ScrollAction::LineRight;
    case QAbstractSlider::SliderPageStepSub:
        return ScrollAction::PageLeft;
    case QAbstractSlider::SliderPageStepAdd:
        return ScrollAction::PageRight;
    case QAbstractSlider::SliderMove:
        return ScrollAction::ThumbTrack;
    default:
        return ScrollAction::Other;
    }
}

} // namespace

CDlgPowerAdjust::CDlgPowerAdjust(XmlDocument& language, CPowerAdjuster& adjuster, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::FormDlgPowerAdjust>()), m_adjuster(adjuster) {
    m_ui->setupUi(this);
    ApplyDialogTexts(language, "DLG_WR", this, 0);
    NameFieldsAfterLabels(this);
    // An empty text keeps the title set by the form; the key is chosen by the adjuster.
    const QString title = Q(LoadText(language, "DLG_WR", adjuster.TitleKey(), ""));
    if (!title.isEmpty()) {
        setWindowTitle(title);
    }
    QScrollBar* bar = m_ui->powerBar;
    bar->setAccessibleName(windowTitle());
    bar->setRange(adjuster.Minimum(), adjuster.Maximum());
    bar->setSingleStep(1);
    // With `actionTriggered` the position has already moved when OnAction runs: a page-add at 40
    // passes 50 to Scroll, within the range.
    bar->setPageStep(10);
    // Tracking makes a drag trigger SliderMove at each step, so each step is sent as it happens.
    bar->setTracking(true);
    bar->setValue(adjuster.Value());
    bar->setFocusPolicy(Qt::StrongFocus);
    m_ui->minimumValue->setText(QString::number(adjuster.Minimum()));
    m_ui->maximumValue->setText(QString::number(adjuster.Maximum()));
    ShowValue();
    connect(bar, &QScrollBar::actionTriggered, this, &CDlgPowerAdjust::OnAction);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &CDlgPowerAdjust::reject);
    bar->setFocus();
}

CDlgPowerAdjust::~CDlgPowerAdjust() = default;

QScrollBar* CDlgPowerAdjust::Bar() const {
    return m_ui->powerBar;
}

QString CDlgPowerAdjust::CurrentText() const {
    return m_ui->currentValue->text();
}

void CDlgPowerAdjust::ShowValue() {
    m_ui->currentValue->setText(QString::number(m_adjuster.Value()));
}

void CDlgPowerAdjust::OnAction(int action) {
    QScrollBar* bar = m_ui->powerBar;
    // Moving the bar below triggers another action, and so may a repeat timer while a
    // write waits for the radio: only the action being handled counts.
    if (m_inAction || m_adjuster.Closed()) {
        return;
    }
    m_inAction = true;
    const ScrollAction scroll = ActionOf(action);
    // The bar's position is the requested value; the adjuster decides what it keeps and reports
    // whether anything was sent.
    const bool sent = m_adjuster.Scroll(scroll, bar->sliderPosition());
    // The bar shows the adjuster's value, not its own idea of the step.
    bar->setSliderPosition(m_adjuster.Value());
    ShowValue();
    m_inAction = false;
    if (scroll != ScrollAction::Other && !sent) {
        reject(); // the error has been shown once; the radio is not answering
    }
}

void CDlgPowerAdjust::reject() {
    if (!m_adjuster.Closed()) {
        // The guard keeps a second reject, after a failed send has already closed the adjuster,
        // from closing it again.
        m_adjuster.Close();
    }
    QDialog::reject();
}

} // namespace torvak
