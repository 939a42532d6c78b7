#pragma once
// CSpanEdit: a number edit with a span, a step grid, wrap-around and one special
// value shown as a word (for example the word for "off").

#include <QLineEdit>
#include <QPointer>

#include <cstdint>

namespace torvak {

class CSpanEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CSpanEdit(QWidget* parent = nullptr);

    /// Span and step; wrap on; text limit `limit` characters. A step below 1 counts as 1.
    void SetRange(std::int32_t minimum, std::int32_t maximum, int limit, std::int32_t step);
    /// Shows the special text when `useSpecial` and `value` is the special value, else
    /// the number; the text shown becomes the saved text.
    void SetValue(bool useSpecial, std::int32_t value);
    /// direction > 0: next value up; < 0: next value down; 0: the typed value normalised.
    /// The result is shown and returned.
    std::int32_t Step(int direction);
    std::int32_t Check() { return Step(0); }

    void SetMinimum(std::int32_t v) { m_minimum = v; }
    void SetMaximum(std::int32_t v) { m_maximum = v; }
    void SetStep(std::int32_t v) { m_step = v < 1 ? 1 : v; }
    void SetWrap(bool wrap) { m_wrap = wrap; }
    void SetSpecial(std::int32_t value, const QString& text) {
        m_specialValue = value;
        m_specialText = text;
    }
    void SetOwner(QWidget* owner) { m_owner = owner; }

    std::int32_t Minimum() const { return m_minimum; }
    std::int32_t Maximum() const { return m_maximum; }
    bool SpecialInUse() const { return m_useSpecial; }
    QString SavedText() const { return m_savedText; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::int32_t m_minimum = 0;
    std::int32_t m_maximum = 0;
    std::int32_t m_step = 1;
    bool m_wrap = false;
    std::int32_t m_specialValue = 0;
    QString m_specialText;
    bool m_useSpecial = false;
    QString m_savedText;
    QPointer<QWidget> m_owner;
};

} // namespace torvak
