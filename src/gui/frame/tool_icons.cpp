/*
 * Draws the tool-bar pictures and the program picture with QPainter shapes on a square of design
 * units (24 for the tool pictures, 128 for the program). Each public function wraps a drawing
 * callback in CToolIconEngine, so Qt asks for the picture at whatever size it needs. The colours
 * are picked from the icon mode and from the desktop palette each time a picture is drawn. Pixmap
 * goes through Icon, so both routes produce the same drawing.
 */
#include "frame/tool_icons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

#include "frame/tool_icon_engine.h"

namespace torvak {

namespace {

// Side of the design square: every coordinate in the tool drawings is in these units, and Pixmap
// asks for this many logical pixels.
constexpr int kSize = 24;

// line is for outlines and strokes, paper for light fills such as the page, screen and labels,
// accent for the main body colour, and accent2 for the folder and the arrows.
struct Palette {
    QColor line;
    QColor paper;
    QColor accent;
    QColor accent2;
};

// The pictures' own colours, with outlines that stand out from the tool bar: dark on a light
// desktop palette, light on a dark one (the palette is read when the picture is drawn, so a
// change of the desktop's scheme reaches the next repaint).
Palette PaletteFor(QIcon::Mode mode) {
    // A window colour with lightness below 128 (on the 0 to 255 scale) counts as a dark desktop,
    // which switches the outline colour to a light one.
    const bool darkDesktop = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
    switch (mode) {
    case QIcon::Disabled:
        return {darkDesktop ? QColor(120, 120, 120) : QColor(150, 150, 150), QColor(235, 235, 235),
                QColor(175, 175, 175), QColor(200, 200, 200)};
    case QIcon::Active:
        return {darkDesktop ? QColor(235, 240, 255) : QColor(20, 40, 90), QColor(255, 255, 255),
                QColor(30, 140, 255), QColor(255, 200, 40)};
    // Covers Normal and any other mode, including Selected.
    default:
        return {darkDesktop ? QColor(215, 215, 215) : QColor(40, 40, 40), QColor(250, 250, 250),
                QColor(25, 100, 200), QColor(230, 170, 30)};
    }
}

void DrawPage(QPainter& p, const Palette& c) {
    QPainterPath page;
    // Half-unit coordinates put 1-unit pens on pixel centres at a 1:1 scale, so the outlines stay
    // crisp at 24 px.
    page.moveTo(5.5, 2.5);
    page.lineTo(14.5, 2.5);
    page.lineTo(19.5, 7.5);
    page.lineTo(19.5, 21.5);
    page.lineTo(5.5, 21.5);
    page.closeSubpath();
    p.setPen(QPen(c.line, 1));
    p.setBrush(c.paper);
    p.drawPath(page);
    // The folded corner of the page.
    p.drawPolyline(QPolygonF({{14.5, 2.5}, {14.5, 7.5}, {19.5, 7.5}}));
    p.setPen(QPen(c.accent, 1));
    // y = 11, 14 and 17 give three text lines at 11.5, 14.5 and 17.5.
    for (int y = 11; y <= 18; y += 3) {
        p.drawLine(QPointF(8, y + 0.5), QPointF(17, y + 0.5));
    }
}

void DrawFolder(QPainter& p, const Palette& c) {
    p.setPen(QPen(c.line, 1));
    p.setBrush(c.accent2);
    p.drawPolygon(
        QPolygonF({{2.5, 6.5}, {8.5, 6.5}, {10.5, 8.5}, {19.5, 8.5}, {19.5, 19.5}, {2.5, 19.5}}));
    p.setBrush(c.accent2.lighter(125));
    // The lighter front flap reaches out to 22.5, past the back's right edge at 19.5, so the
    // folder looks open.
    p.drawPolygon(QPolygonF({{2.5, 19.5}, {6.5, 11.5}, {22.5, 11.5}, {19.5, 19.5}}));
}

void DrawDisk(QPainter& p, const Palette& c) {
    p.setPen(QPen(c.line, 1));
    p.setBrush(c.accent);
    p.drawPolygon(QPolygonF({{3.5, 3.5}, {18.5, 3.5}, {20.5, 5.5}, {20.5, 20.5}, {3.5, 20.5}}));
    p.setBrush(c.paper);
    // Shutter at the top, with the dark slot inside it; the second paper rectangle is the label at
    // the bottom.
    p.drawRect(QRectF(6.5, 3.5, 11, 7));
    p.setBrush(c.line);
    p.drawRect(QRectF(13.5, 4.5, 2, 5));
    p.setBrush(c.paper);
    p.drawRect(QRectF(6.5, 13.5, 11, 7));
}

// A handheld radio with an arrow: into the computer (Read) or into the radio (Write).
void DrawRadio(QPainter& p, const Palette& c, bool toRadio) {
    p.setPen(QPen(c.line, 1));
    p.setBrush(c.line);
    p.drawRect(QRectF(5.5, 1.5, 2, 6)); // antenna
    p.setBrush(c.accent);
    p.drawRoundedRect(QRectF(3.5, 7.5, 9, 14), 2, 2);
    p.setBrush(c.paper);
    p.drawRect(QRectF(5.5, 9.5, 5, 4)); // display
    p.setPen(QPen(c.line, 1));
    // y = 15, 17 and 19 give three key rows under the display.
    for (int y = 15; y <= 19; y += 2) {
        p.drawLine(QPointF(5.5, y + 0.5), QPointF(10.5, y + 0.5));
    }
    QPainterPath arrow;
    // Toward the radio the arrow's tip is at 13.5, next to the body; otherwise the tip is at 22.5,
    // pointing away from it.
    if (toRadio) {
        arrow.moveTo(22.5, 12.5);
        arrow.lineTo(17.5, 12.5);
        arrow.lineTo(17.5, 9.5);
        arrow.lineTo(13.5, 14.5);
        arrow.lineTo(17.5, 19.5);
        arrow.lineTo(17.5, 16.5);
        arrow.lineTo(22.5, 16.5);
    } else {
        arrow.moveTo(13.5, 12.5);
        arrow.lineTo(18.5, 12.5);
        arrow.lineTo(18.5, 9.5);
        arrow.lineTo(22.5, 14.5);
        arrow.lineTo(18.5, 19.5);
        arrow.lineTo(18.5, 16.5);
        arrow.lineTo(13.5, 16.5);
    }
    arrow.closeSubpath();
    // The Read arrow is slightly darker, so Read and Write differ in colour as well as in
    // direction.
    p.setBrush(toRadio ? c.accent2 : QColor(c.accent2).darker(110));
    p.drawPath(arrow);
}

void DrawAbout(QPainter& p, const Palette& c) {
    p.setPen(QPen(c.line, 1));
    p.setBrush(c.accent);
    p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
    QFont font = p.font();
    font.setBold(true);
    // The pixel size is in design units, so after the engine's scaling the question mark grows
    // with the icon.
    font.setPixelSize(15);
    p.setFont(font);
    p.setPen(c.paper);
    p.drawText(QRectF(2, 2, 20, 20), Qt::AlignCenter, QStringLiteral("?"));
}

void DrawPicture(QPainter& p, CToolIcons::Picture picture, QIcon::Mode mode) {
    const Palette c = PaletteFor(mode);
    // The six enum values each have a case; no default is needed.
    switch (picture) {
    case CToolIcons::New:
        DrawPage(p, c);
        break;
    case CToolIcons::Open:
        DrawFolder(p, c);
        break;
    case CToolIcons::Save:
        DrawDisk(p, c);
        break;
    case CToolIcons::Read:
        DrawRadio(p, c, false);
        break;
    case CToolIcons::Write:
        DrawRadio(p, c, true);
        break;
    case CToolIcons::About:
        DrawAbout(p, c);
        break;
    }
}

// The program's picture on a 128-unit square: the same handheld radio as the desktop icon.
void DrawProgramPicture(QPainter& p, QIcon::Mode /*mode*/) {
    // The mode is ignored, so the program picture looks the same in every state.
    const QColor dark(0x26, 0x2b, 0x33);
    const QColor body(0x1f, 0x5f, 0xb4);
    const QColor edge(0x14, 0x32, 0x5e);
    const QColor screen(0xee, 0xf4, 0xfb);
    const QColor key(0xf0, 0xb4, 0x29);
    p.setPen(QPen(QColor(0x8d, 0x99, 0xab), 2)); // edged so they show on dark panels too
    p.setBrush(dark);
    p.drawRoundedRect(QRectF(34, 4, 12, 42), 5, 5);  // antenna
    p.drawRoundedRect(QRectF(74, 22, 16, 18), 3, 3); // knob
    p.setPen(QPen(edge, 3));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(26, 34, 76, 90), 14, 14);
    p.setPen(QPen(edge, 2));
    p.setBrush(screen);
    p.drawRoundedRect(QRectF(38, 46, 52, 26), 4, 4);
    p.setPen(QPen(body, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(44, 54), QPointF(68, 54));
    p.drawLine(QPointF(44, 62), QPointF(80, 62));
    p.setPen(QPen(edge, 5, Qt::SolidLine, Qt::RoundCap));
    for (const qreal y : {84.0, 94.0, 104.0}) {
        p.drawLine(QPointF(40, y), QPointF(88, y)); // speaker grille
    }
    p.setPen(QPen(edge, 2));
    p.setBrush(key);
    p.drawRoundedRect(QRectF(20, 58, 8, 28), 3, 3); // push-to-talk key
}

} // namespace

QPixmap CToolIcons::Pixmap(Picture picture, QIcon::Mode mode, qreal devicePixelRatio) {
    // The size is logical. QIcon multiplies it by the ratio before calling the engine, so 1.5 asks
    // for 36 x 36 device pixels.
    return Icon(picture).pixmap(QSize(kSize, kSize), devicePixelRatio, mode);
}

QIcon CToolIcons::ProgramIcon() {
    return QIcon(new CToolIconEngine(&DrawProgramPicture, 128));
}

QIcon CToolIcons::Icon(Picture picture) {
    // The picture is captured by value, so each icon keeps its own picture for as long as it or
    // its clones exist.
    return QIcon(new CToolIconEngine(
        [picture](QPainter& p, QIcon::Mode mode) { DrawPicture(p, picture, mode); }, kSize));
}

} // namespace torvak
