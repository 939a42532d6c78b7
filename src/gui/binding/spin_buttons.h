#pragma once
// CSpinButtons: the pair of small arrow buttons beside a number edit. A click
// reports one step up or down; the edit beside it does the arithmetic.

#include <QWidget>

class QToolButton;

namespace torvak {

class CSpinButtons : public QWidget {
    Q_OBJECT
public:
    explicit CSpinButtons(QWidget* parent = nullptr);

    /// Names the buttons after the edit they step ("<caption> up", "<caption> down").
    void SetCaption(const QString& caption);
    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

signals:
    /// +1 for the upper arrow, -1 for the lower one.
    void Stepped(int direction);

private:
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
};

} // namespace torvak
