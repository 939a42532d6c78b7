/*
 * Draws an icon through a stored drawing callback rather than from bitmaps. paint centres a square
 * in the requested rectangle, scales the callback's design units onto it and runs the callback
 * with the icon mode. pixmap renders through paint onto a transparent pixmap, and scaledPixmap
 * builds on pixmap and only tags the device pixel ratio. clone copies the callback and design
 * size, so a copy draws the same picture.
 */
#include "frame/tool_icon_engine.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <utility>

namespace torvak {

CToolIconEngine::CToolIconEngine(Drawing drawing, qreal designSize)
    : m_drawing(std::move(drawing)), m_designSize(designSize) {}

void CToolIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                            QIcon::State /*state*/) {
    // A square in the middle of the rectangle, so the picture keeps its proportions.
    const qreal side = std::min(rect.width(), rect.height());
    // An empty or negative rectangle draws nothing, which also keeps the scale below from being
    // zero.
    if (side <= 0) {
        return;
    }
    // Saved and restored so the translation, scale and antialiasing do not stay on the caller's
    // painter.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // For example, a 40 x 24 rectangle at the origin gives a side of 24, a shift of 8 to the right
    // and no vertical shift.
    painter->translate(rect.x() + (rect.width() - side) / 2.0,
                       rect.y() + (rect.height() - side) / 2.0);
    painter->scale(side / m_designSize, side / m_designSize);
    // Selected gets no colours of its own, so it is drawn like Normal.
    m_drawing(*painter, mode == QIcon::Selected ? QIcon::Normal : mode);
    painter->restore();
}

QPixmap CToolIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    // For an empty size, no painter is opened and the empty transparent pixmap is returned.
    if (!size.isEmpty()) {
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    }
    return pixmap;
}

QPixmap CToolIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                                      qreal scale) {
    QPixmap result = pixmap(size, mode, state);
    // For example, 48 x 48 device pixels at scale 2.0 reports a logical size of 24 x 24.
    result.setDevicePixelRatio(scale);
    return result;
}

QIconEngine* CToolIconEngine::clone() const {
    return new CToolIconEngine(m_drawing, m_designSize);
}

QString CToolIconEngine::key() const {
    return QStringLiteral("torvak-drawn");
}

} // namespace torvak
