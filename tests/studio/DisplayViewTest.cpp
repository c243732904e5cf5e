#include "studio/DisplayView.h"

#include <QImage>
#include <QPixmap>
#include <QTest>

namespace {

// Each pixel a colour of its own, so that a pixel drawn in another's place
// shows.
QImage numberedPixels(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, qRgb(40 * x, 60 * y, 200));
        }
    }
    return image;
}

} // namespace

// The display draws each pixel of a picture as a square of its zoom, the
// whole picture or only the part a window exposes.
class DisplayViewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachPixelIsDrawnAtItsZoom_data();
    void eachPixelIsDrawnAtItsZoom();
};

void DisplayViewTest::eachPixelIsDrawnAtItsZoom_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QRect>("exposedPixels");
    QTest::newRow("1x, whole") << 1 << QRect(0, 0, 6, 4);
    QTest::newRow("3x, whole, no grid") << 3 << QRect(0, 0, 6, 4);
    QTest::newRow("4x, whole, with its grid") << 4 << QRect(0, 0, 6, 4);
    QTest::newRow("4x, the middle exposed") << 4 << QRect(2, 1, 3, 2);
    QTest::newRow("16x, the last corner exposed") << 16 << QRect(5, 3, 1, 1);
}

void DisplayViewTest::eachPixelIsDrawnAtItsZoom() {
    QFETCH(int, zoom);
    QFETCH(QRect, exposedPixels);
    const QImage picture = numberedPixels(6, 4);
    DisplayView view;
    view.showPictures({DisplayPicture{QStringLiteral("numbered"), {picture}, {0}, {}}});
    view.setZoom(zoom);
    const QPoint origin = view.originOf(0);
    const QRect exposed(origin + exposedPixels.topLeft() * zoom, exposedPixels.size() * zoom);
    const QImage drawn = view.grab(exposed).toImage();
    for (int y = exposedPixels.top(); y <= exposedPixels.bottom(); ++y) {
        for (int x = exposedPixels.left(); x <= exposedPixels.right(); ++x) {
            // The middle of the pixel's square, off its grid lines.
            const QPoint middle = QPoint(x - exposedPixels.left(), y - exposedPixels.top()) * zoom +
                                  QPoint(zoom / 2, zoom / 2);
            QCOMPARE(QColor(drawn.pixel(middle)), QColor(picture.pixel(x, y)));
            if (zoom >= 4) {
                // The grid line at the square's left edge dims the pixel.
                const QColor line(drawn.pixel(middle.x() - zoom / 2, middle.y()));
                QVERIFY(line != QColor(picture.pixel(x, y)));
            }
        }
    }
}

QTEST_MAIN(DisplayViewTest)
#include "DisplayViewTest.moc"
