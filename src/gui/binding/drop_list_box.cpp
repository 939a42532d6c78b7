/*
 * Signals before the popup opens, so receivers can refill the list first.
 */
#include "binding/drop_list_box.h"

namespace torvak {

void CDropListBox::showPopup() {
    emit AboutToDrop();
    QComboBox::showPopup();
}

} // namespace torvak
