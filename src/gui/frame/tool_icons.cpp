#include "frame/tool_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace torvak {

namespace {

constexpr int kSize = 24;

struct Palette {
    QColor line;
    QColor paper;
    QColor accent;
    QColor accent2;
};

Palette PaletteFor(QIcon::Mode mode) {
    switch (mode) {
    case QIcon::Disabled:
        return {QColor(150, 150, 150), QColor(235, 235, 235), QColor(175, 175, 175),
                QColor(200, 200, 200)};
    case QIcon::Active:
        return {QColor(20, 40, 90), QColor(255, 255, 255), QColor(30, 140, 255),
                QColor(255, 200, 40)};
    default:
        return {QColor(40, 40, 40), QColor(250, 250, 250), QColor(25, 100, 200),
                QColor(230, 170, 30)};
    }
}

void DrawPage(QPainter& p, const Palette& c) {
    QPainterPath page;
    page.moveTo(5.5, 2.5);
    page.lineTo(14.5, 2.5);
    page.lineTo(19.5, 7.5);
    page.lineTo(19.5, 21.5);
    page.lineTo(5.5, 21.5);
    page.closeSubpath();
    p.setPen(QPen(c.line, 1));
    p.setBrush(c.paper);
    p.drawPath(page);
    p.drawPolyline(QPolygonF({{14.5, 2.5}, {14.5, 7.5}, {19.5, 7.5}}));
    p.setPen(QPen(c.accent, 1));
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
    p.drawPolygon(QPolygonF({{2.5, 19.5}, {6.5, 11.5}, {22.5, 11.5}, {19.5, 19.5}}));
}

void DrawDisk(QPainter& p, const Palette& c) {
    p.setPen(QPen(c.line, 1));
    p.setBrush(c.accent);
    p.drawPolygon(QPolygonF({{3.5, 3.5}, {18.5, 3.5}, {20.5, 5.5}, {20.5, 20.5}, {3.5, 20.5}}));
    p.setBrush(c.paper);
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
    for (int y = 15; y <= 19; y += 2) {
        p.drawLine(QPointF(5.5, y + 0.5), QPointF(10.5, y + 0.5));
    }
    QPainterPath arrow;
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
    p.setBrush(toRadio ? c.accent2 : QColor(c.accent2).darker(110));
    p.drawPath(arrow);
}

void DrawAbout(QPainter& p, const Palette& c) {
    p.setPen(QPen(c.line, 1));
    p.setBrush(c.accent);
    p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(15);
    p.setFont(font);
    p.setPen(c.paper);
    p.drawText(QRectF(2, 2, 20, 20), Qt::AlignCenter, QStringLiteral("?"));
}

} // namespace

QPixmap CToolIcons::Pixmap(Picture picture, QIcon::Mode mode) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette c = PaletteFor(mode);
    switch (picture) {
    case New:
        DrawPage(p, c);
        break;
    case Open:
        DrawFolder(p, c);
        break;
    case Save:
        DrawDisk(p, c);
        break;
    case Read:
        DrawRadio(p, c, false);
        break;
    case Write:
        DrawRadio(p, c, true);
        break;
    case About:
        DrawAbout(p, c);
        break;
    }
    return pixmap;
}

QIcon CToolIcons::ProgramIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 16.0, size / 16.0);
        const Palette c = PaletteFor(QIcon::Normal);
        p.translate(1.5, 0);
        p.setPen(QPen(c.line, 0.8));
        p.setBrush(c.line);
        p.drawRect(QRectF(3, 0.5, 1.5, 4.5));
        p.setBrush(c.accent);
        p.drawRoundedRect(QRectF(1.5, 4.5, 10, 11), 1.5, 1.5);
        p.setBrush(c.paper);
        p.drawRect(QRectF(3.5, 6, 6, 3.5));
        p.setBrush(c.accent2);
        p.drawEllipse(QRectF(5, 11, 3, 3));
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon CToolIcons::Icon(Picture picture) {
    QIcon icon;
    icon.addPixmap(Pixmap(picture, QIcon::Normal), QIcon::Normal);
    icon.addPixmap(Pixmap(picture, QIcon::Disabled), QIcon::Disabled);
    icon.addPixmap(Pixmap(picture, QIcon::Active), QIcon::Active);
    return icon;
}

} // namespace torvak
