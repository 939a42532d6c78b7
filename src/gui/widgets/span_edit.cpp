/*
 * Keeps a number edit on a span and a step grid. Typing is limited to digits. Step reads the text,
 * moves it up or down by one step or normalises it, and wraps past either end to the special value
 * or the opposite bound. SetValue shows either the number or the special text and records it as
 * the text that Esc restores.
 */
#include "widgets/span_edit.h"

#include <QKeyEvent>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "widgets/focus_return.h"

namespace torvak {

namespace {

// The text read the way the radio fields were always read: a leading decimal
// number with fractions, anything unreadable as 0.
double ReadNumber(const QString& text) {
    // strtod reads only a leading number and ignores the rest: "12abc" gives 12 and "abc" gives 0.
    const QByteArray bytes = text.toLatin1();
    const double v = std::strtod(bytes.constData(), nullptr);
    // An infinite or NaN result, such as from "inf", becomes 0.
    return std::isfinite(v) ? v : 0.0;
}

// Converts without the undefined behaviour of an out-of-range double-to-int cast.
std::int32_t ToInt32(double v) {
    // Both bounds convert exactly to double, so the comparisons below do not round.
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    if (v <= lo) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (v >= hi) {
        return std::numeric_limits<std::int32_t>::max();
    }
    // Inside the range, the cast truncates toward zero.
    return static_cast<std::int32_t>(v);
}

std::int32_t OnGrid(double v, std::int32_t step) {
    // trunc rounds toward zero: 95 by 10 gives 90, and -95 gives -90.
    return ToInt32(static_cast<double>(step) * std::trunc(v / step));
}

} // namespace

CSpanEdit::CSpanEdit(QWidget* parent) : QLineEdit(parent) {}

void CSpanEdit::SetRange(std::int32_t minimum, std::int32_t maximum, int limit, std::int32_t step) {
    m_minimum = minimum;
    m_maximum = maximum;
    SetStep(step);
    // SetRange always turns wrap on, so a caller that wants clamping must call SetWrap(false)
    // afterwards.
    m_wrap = true;
    if (limit > 0) {
        setMaxLength(limit);
    }
}

void CSpanEdit::SetValue(bool useSpecial, std::int32_t value) {
    m_useSpecial = useSpecial;
    if (useSpecial && value == m_specialValue) {
        setText(m_specialText);
    } else {
        setText(QString::number(value));
    }
    m_savedText = text();
}

std::int32_t CSpanEdit::Step(int direction) {
    const QString current = text();
    const bool onSpecial = m_useSpecial && current == m_specialText;
    const double v = ReadNumber(current);
    const double step = m_step;
    std::int32_t result = 0;
    if (direction > 0) {
        // On the special text, up wraps to the minimum and down wraps to the maximum. With wrap
        // off, the text is read as a number instead. For example, 45 in 30..300 by 30 steps up to
        // OnGrid(75) = 60, not 75.
        if (onSpecial && m_wrap) {
            result = m_minimum;
        } else if (m_maximum >= v + step) {
            // The end test uses v + step, not the rounded value: 290 in 30..300 by 30 wraps.
            result = OnGrid(v + step, m_step);
        } else if (m_wrap) {
            // Past the top with wrap on, the special value, when it is in use, comes before the
            // minimum.
            result = m_useSpecial ? m_specialValue : m_minimum;
        } else {
            result = m_maximum;
        }
    } else if (direction < 0) {
        if (onSpecial && m_wrap) {
            result = m_maximum;
        } else if (m_minimum <= v - step) {
            result = OnGrid(v - step, m_step);
        } else if (m_wrap) {
            result = m_useSpecial ? m_specialValue : m_maximum;
        } else {
            result = m_minimum;
        }
    } else {
        // An empty text or the special text gives the special value when it is in use. Otherwise a
        // value outside the span is clamped without snapping, and a value inside it is snapped
        // toward zero onto the grid.
        if (m_useSpecial && (onSpecial || current.isEmpty())) {
            result = m_specialValue;
        } else if (v < m_minimum) {
            result = m_minimum;
        } else if (v > m_maximum) {
            result = m_maximum;
        } else {
            result = OnGrid(v, m_step);
        }
    }
    // The result also becomes the saved text, so Esc after a step returns to the stepped value.
    SetValue(m_useSpecial, result);
    return result;
}

bool CSpanEdit::event(QEvent* event) {
    // Claiming Enter and Esc in the shortcut-override event stops a dialog's default button or
    // reject from taking them first.
    return ClaimEndEditKeys(event) || QLineEdit::event(event);
}

void CSpanEdit::keyPressEvent(QKeyEvent* event) {
    if (EndEditOnKey(this, event, m_savedText, m_owner, false)) {
        return;
    }
    const int key = event->key();
    const QString typed = event->text();
    // Keys without text, and Delete, pass unchanged. Any typed character other than a digit or
    // backspace is swallowed, so minus signs and decimal points cannot be entered.
    if (!typed.isEmpty() && key != Qt::Key_Delete) {
        if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) {
            event->accept(); // a control character, such as Ctrl+V
            return;
        }
        for (const QChar c : typed) {
            if (c != QLatin1Char('\b') && (c < QLatin1Char('0') || c > QLatin1Char('9'))) {
                event->accept();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace torvak
