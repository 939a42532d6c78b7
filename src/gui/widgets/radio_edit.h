#pragma once
// CRadioEdit: a single-line edit that accepts only the characters of its mode,
// keeps a saved text for Esc, and hands the focus back to its owner on Enter/Esc.

#include <QLineEdit>
#include <QPointer>

namespace torvak {

class CRadioEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CRadioEdit(QWidget* parent = nullptr);

    /// Text limit, character mode (0..7, others accept everything) and text; the text
    /// becomes the saved text that Esc restores.
    void SetMode(int limit, int mode, const QString& text);
    int Mode() const { return m_mode; }
    /// Where the focus goes on Enter/Esc; nullptr = the parent window.
    void SetOwner(QWidget* owner) { m_owner = owner; }
    /// Typed letters are turned into capitals (the style of the channel name fields).
    void SetUpperCase(bool upper) { m_upperCase = upper; }
    QString SavedText() const { return m_savedText; }

    /// The characters mode `mode` accepts besides backspace; empty = every character.
    static QString AcceptedCharacters(int mode);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool Accepts(const QKeyEvent* event) const;

    int m_mode = 5;
    QString m_accepted;
    QString m_savedText;
    QPointer<QWidget> m_owner;
    bool m_upperCase = false;
};

} // namespace torvak
