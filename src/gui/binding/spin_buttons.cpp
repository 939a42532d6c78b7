/*
 * Builds two arrow buttons stacked with no gap between them. Each click emits Stepped with +1 or
 * -1, and the number edit's owner applies the step. SetCaption gives the buttons accessible names
 * once the caption is known.
 */
#include "binding/spin_buttons.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace torvak {

namespace {

QToolButton* ArrowButton(Qt::ArrowType arrow, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    // Holding a button repeats its click, giving one step per repeat.
    button->setAutoRepeat(true);
    // The edit keeps the focus; its Up and Down keys step the same way.
    button->setFocusPolicy(Qt::NoFocus);
    // Each button is 18 by 12 pixels, so the pair stands 24 pixels tall with zero margins and
    // spacing.
    button->setFixedSize(18, 12);
    return button;
}

} // namespace

CSpinButtons::CSpinButtons(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_up = ArrowButton(Qt::UpArrow, this);
    m_down = ArrowButton(Qt::DownArrow, this);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    connect(m_up, &QToolButton::clicked, this, [this] { emit Stepped(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { emit Stepped(-1); });
}

void CSpinButtons::SetCaption(const QString& caption) {
    // A caption of "Time-out" gives "Time-out up" and "Time-out down".
    m_up->setAccessibleName(caption + QStringLiteral(" up"));
    m_down->setAccessibleName(caption + QStringLiteral(" down"));
}

} // namespace torvak
