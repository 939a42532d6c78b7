#pragma once
// CDropListBox: a drop-down list that says when it is about to open, so that
// lists computed from the image (channels in use) are filled afresh each time.

#include <QComboBox>

namespace torvak {

class CDropListBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    void showPopup() override;

signals:
    /// Emitted before the list opens; a receiver may refill it.
    void AboutToDrop();
};

} // namespace torvak
