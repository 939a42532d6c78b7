#pragma once
// CCodeBox: an editable drop-down list for tone codes, used in place in the channel
// table and as the tone lists of the channel dialog.

#include <QComboBox>
#include <QPointer>

namespace torvak {

class CCodeBox : public QComboBox {
    Q_OBJECT
public:
    explicit CCodeBox(QWidget* parent = nullptr);

    /// The text when editing began; Esc puts it back.
    void SetSavedText(const QString& text) { m_savedText = text; }
    QString SavedText() const { return m_savedText; }
    void SetOwner(QWidget* owner) { m_owner = owner; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_savedText;
    QPointer<QWidget> m_owner;
};

} // namespace torvak
