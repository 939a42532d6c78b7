// The pictures drawn in code: sharp at high device pixel ratios, outlines readable on light
// and dark desktop palettes.

#include <QApplication>
#include <QPalette>
#include <QtTest>

#include "frame/tool_icons.h"

using namespace torvak;

namespace {

// The six pictures that the size and paint checks walk through, one after another.
const QList<CToolIcons::Picture> kPictures = {CToolIcons::New,   CToolIcons::Open,
                                              CToolIcons::Save,  CToolIcons::Read,
                                              CToolIcons::Write, CToolIcons::About};

// Stops at the first pixel with any alpha, so a fully transparent image, or one of size 0×0, gives
// false.
bool HasPaint(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                return true;
            }
        }
    }
    return false;
}

// Starts from the application's current palette and overrides only Window and WindowText, so every
// other role keeps its current value.
QPalette WithWindow(const QColor& window, const QColor& text) {
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    return palette;
}

} // namespace

class TestToolIcons : public QObject {
    Q_OBJECT
private slots:
    void drawnAtDevicePixels_data();
    void drawnAtDevicePixels();
    void outlineStandsOutFromToolBar_data();
    void outlineStandsOutFromToolBar();
    void programIconAtLargeSizes();
};

void TestToolIcons::drawnAtDevicePixels_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("mode");
    // 4 ratios × 3 modes give 12 rows, named like "x1.5 mode 1".
    for (const qreal ratio : {1.0, 1.5, 2.0, 3.0}) {
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
            QTest::addRow("x%g mode %d", ratio, int(mode)) << ratio << int(mode);
        }
    }
}

// At 200 % a 24-pixel tool button needs 48 device pixels; a picture scaled up from 24 would
// come out blurred.
void TestToolIcons::drawnAtDevicePixels() {
    QFETCH(qreal, ratio);
    QFETCH(int, mode);
    // qRound covers fractional ratios: 24 × 1.5 = 36 device pixels.
    const int expected = qRound(24 * ratio);
    for (const CToolIcons::Picture picture : kPictures) {
        const QPixmap pixmap = CToolIcons::Pixmap(picture, static_cast<QIcon::Mode>(mode), ratio);
        QCOMPARE(pixmap.size(), QSize(expected, expected));
        QCOMPARE(pixmap.devicePixelRatio(), ratio);
        QVERIFY2(HasPaint(pixmap.toImage()), "the picture is empty");
    }
}

void TestToolIcons::outlineStandsOutFromToolBar_data() {
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("text");
    QTest::addRow("light") << QColor(239, 239, 239) << QColor(0, 0, 0);
    QTest::addRow("dark") << QColor(42, 46, 50) << QColor(252, 252, 252);
}

// The left edge of the New page is a one-pixel outline at x = 5; it must not vanish into the
// tool bar behind it, whatever the desktop's scheme.
void TestToolIcons::outlineStandsOutFromToolBar() {
    QFETCH(QColor, window);
    QFETCH(QColor, text);
    const QPalette saved = QApplication::palette();
    QApplication::setPalette(WithWindow(window, text));
    const QImage image = CToolIcons::Pixmap(CToolIcons::New, QIcon::Normal).toImage();
    // The palette is restored before any check, because a failing QCOMPARE returns at once and
    // would otherwise leave the altered palette for later tests.
    QApplication::setPalette(saved);
    const QColor outline = image.pixelColor(5, 12);
    // A fully opaque pixel keeps its colour from being blended with the tool bar behind it.
    QCOMPARE(outline.alpha(), 255);
    // On the light bar, lightness 239, the outline must be at most 139. On the dark bar, (50 + 42)
    // / 2 = 46, it must be at least 146.
    QVERIFY2(
        qAbs(outline.lightness() - window.lightness()) >= 100,
        qPrintable(QStringLiteral("outline %1 on tool bar %2").arg(outline.name(), window.name())));
}

void TestToolIcons::programIconAtLargeSizes() {
    const QIcon icon = CToolIcons::ProgramIcon();
    for (const int size : {16, 48, 256}) {
        // Each size must come back exactly as asked, not as a smaller pixmap.
        const QPixmap pixmap = icon.pixmap(QSize(size, size), 1.0);
        QCOMPARE(pixmap.size(), QSize(size, size));
        QVERIFY(HasPaint(pixmap.toImage()));
    }
}

QTEST_MAIN(TestToolIcons)
#include "tool_icons.moc"
