#pragma once
// The six 24 x 24 tool-bar pictures (New, Open, Save, Read, Write, About), drawn in
// code so that they scale with the screen and need no binary resources.

#include <QIcon>

namespace torvak {

class CToolIcons {
public:
    enum Picture { New, Open, Save, Read, Write, About };

    /// The picture in its three states: normal, disabled (grey) and hot (mouse over).
    static QIcon Icon(Picture picture);
    /// The program's window icon: a handheld radio.
    static QIcon ProgramIcon();
    /// One state of a picture; `hot` draws the brighter mouse-over variant.
    static QPixmap Pixmap(Picture picture, QIcon::Mode mode);
};

} // namespace torvak
