#pragma once
// CAddBox: the drop-down list that edits a choice cell of the channel table in place.

#include <QComboBox>
#include <QPointer>

namespace torvak {

class CAddBox : public QComboBox {
    Q_OBJECT
public:
    explicit CAddBox(QWidget* parent = nullptr);

    /// The value when editing began; Esc selects the item that begins with it again.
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
