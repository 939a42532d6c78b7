#pragma once
// The six 24 x 24 tool-bar pictures (New, Open, Save, Read, Write, About), drawn in
// code at whatever size and device pixel ratio the screen asks for, so they stay sharp at
// 200 % and need no binary resources.

#include <QIcon>

namespace torvak {

class CToolIcons {
public:
    enum Picture { New, Open, Save, Read, Write, About };

    /// The picture in its three states: normal, disabled (grey) and hot (mouse over, Active).
    static QIcon Icon(Picture picture);
    /// The program's window icon: a handheld radio, the same as the desktop icon.
    static QIcon ProgramIcon();
    /// One state of a picture at 24 x 24 device-independent pixels.
    static QPixmap Pixmap(Picture picture, QIcon::Mode mode, qreal devicePixelRatio = 1.0);
};

} // namespace torvak
