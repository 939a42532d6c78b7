#pragma once
// An icon engine that draws its picture on demand at the size and device pixel ratio asked
// for, so the pictures drawn in code stay sharp on a high-DPI screen (200 % and beyond)
// instead of being scaled up from a small bitmap.

#include <QIconEngine>

#include <functional>

namespace torvak {

class CToolIconEngine : public QIconEngine {
public:
    /// Draws the picture for one mode into a square of `designSize` x `designSize` units.
    using Drawing = std::function<void(QPainter& painter, QIcon::Mode mode)>;

    CToolIconEngine(Drawing drawing, qreal designSize);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    /// `size` is already in device pixels (the icon multiplies it by `scale` before asking).
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override;
    QIconEngine* clone() const override;
    QString key() const override;

private:
    Drawing m_drawing;
    qreal m_designSize;
};

} // namespace torvak
