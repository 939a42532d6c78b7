#pragma once
// CRButton: a push button that opens the factory test mode on Shift + right click.

#include <QPushButton>

namespace torvak {

class CRButton : public QPushButton {
    Q_OBJECT
public:
    explicit CRButton(QWidget* parent = nullptr);

    /// The command a Shift + right click posts to the main window.
    static constexpr int kTestModeCommand = 32788;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace torvak
