#include "widgets/radio_edit.h"

#include <QKeyEvent>

#include "widgets/focus_return.h"

namespace torvak {

namespace {

// Characters that arrive as typed text. Keys without text (arrows, Home, End) and
// Delete are editing keys, not characters, and always pass.
bool IsTypedCharacter(const QKeyEvent* event) {
    if (event->text().isEmpty() || event->key() == Qt::Key_Delete) {
        return false;
    }
    return true;
}

} // namespace

CRadioEdit::CRadioEdit(QWidget* parent) : QLineEdit(parent) {}

QString CRadioEdit::AcceptedCharacters(int mode) {
    switch (mode) {
    case 0:
        return QStringLiteral("0123456789");
    case 1:
        return QStringLiteral("0123456789*#ABCDabcd");
    case 2:
        return QStringLiteral("0123456789ABCDEFabcdef");
    case 3:
        return QStringLiteral("0123456789ABCDEabcde");
    case 4:
        return QStringLiteral(".0123456789");
    case 6:
        return QStringLiteral("0123456789*");
    case 7:
        return QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+-*");
    default:
        return QString();
    }
}

void CRadioEdit::SetMode(int limit, int mode, const QString& text) {
    if (limit > 0) {
        setMaxLength(limit);
    }
    m_mode = mode;
    m_accepted = AcceptedCharacters(mode);
    setText(text);
    m_savedText = this->text();
}

bool CRadioEdit::Accepts(const QKeyEvent* event) const {
    if (m_accepted.isEmpty()) {
        return true;
    }
    // With Ctrl held a key types a control character (Ctrl+V is 0x16), never one of
    // the set, whatever text the platform reports with it.
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) {
        return false;
    }
    const QString typed = event->text();
    for (const QChar c : typed) {
        if (c != QLatin1Char('\b') && !m_accepted.contains(c)) {
            return false;
        }
    }
    return true;
}

bool CRadioEdit::event(QEvent* event) {
    return ClaimEndEditKeys(event) || QLineEdit::event(event);
}

void CRadioEdit::keyPressEvent(QKeyEvent* event) {
    if (EndEditOnKey(this, event, m_savedText, m_owner, true)) {
        return;
    }
    const int key = event->key();
    if (IsTypedCharacter(event)) {
        if (!Accepts(event)) {
            event->accept();
            return;
        }
        if (m_upperCase && event->text() != event->text().toUpper()) {
            QKeyEvent upper(event->type(), key, event->modifiers(), event->text().toUpper(),
                            event->isAutoRepeat(), static_cast<ushort>(event->count()));
            QLineEdit::keyPressEvent(&upper);
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace torvak
