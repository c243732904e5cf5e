#include "studio/GlyphCanvas.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

// A cell of any size is shown about this wide.
constexpr int kSide = 384;
constexpr int kLeastZoom = 4;
constexpr int kMostZoom = 24;

void setPixel(PixelGrid &grid, QPoint pixel, bool lit) {
    grid.pixels[std::size_t(pixel.y()) * std::size_t(grid.width) + std::size_t(pixel.x())] =
        lit ? 1 : 0;
}

} // namespace

GlyphCanvas::GlyphCanvas(QWidget *parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void GlyphCanvas::setPicture(const PixelGrid &picture) {
    grid = picture;
    factor = std::clamp(kSide / std::max({grid.width, grid.height, 1}), kLeastZoom, kMostZoom);
    updateGeometry();
    resize(sizeHint());
    update();
}

QPoint GlyphCanvas::centreOf(QPoint pixel) const {
    return pixel * factor + QPoint(factor / 2, factor / 2);
}

QSize GlyphCanvas::sizeHint() const {
    return {grid.width * factor + 1, grid.height * factor + 1};
}

std::optional<QPoint> GlyphCanvas::pixelAt(QPoint point) const {
    if (point.x() < 0 || point.y() < 0) {
        return std::nullopt;
    }
    const QPoint pixel(point.x() / factor, point.y() / factor);
    if (pixel.x() >= grid.width || pixel.y() >= grid.height) {
        return std::nullopt;
    }
    return pixel;
}

void GlyphCanvas::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            if (grid.lit(x, y)) {
                painter.fillRect(x * factor, y * factor, factor, factor, QColor(0x20, 0x20, 0x20));
            }
        }
    }
    painter.setPen(QColor(0xB0, 0xB0, 0xB0));
    for (int x = 0; x <= grid.width; ++x) {
        painter.drawLine(x * factor, 0, x * factor, grid.height * factor);
    }
    for (int y = 0; y <= grid.height; ++y) {
        painter.drawLine(0, y * factor, grid.width * factor, y * factor);
    }
}

void GlyphCanvas::mousePressEvent(QMouseEvent *event) {
    const std::optional<QPoint> pixel = pixelAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !pixel || before) {
        return;
    }
    before = grid;
    painting = !grid.lit(pixel->x(), pixel->y());
    last = *pixel;
    paintTo(*pixel);
}

void GlyphCanvas::mouseMoveEvent(QMouseEvent *event) {
    if (!before) {
        return;
    }
    // Past the edge the stroke goes on along it.
    const QPoint point = event->position().toPoint();
    const QPoint pixel(std::clamp(point.x() / factor, 0, grid.width - 1),
                       std::clamp(point.y() / factor, 0, grid.height - 1));
    paintTo(pixel);
}

void GlyphCanvas::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || !before) {
        return;
    }
    const PixelGrid was = std::move(*before);
    before.reset();
    if (was.pixels != grid.pixels) {
        Q_EMIT stroked(was);
    }
}

void GlyphCanvas::paintTo(QPoint pixel) {
    // Every pixel between the two, however fast the mouse moved.
    const QPoint step = pixel - last;
    const int steps = std::max(std::abs(step.x()), std::abs(step.y()));
    for (int i = 0; i <= steps; ++i) {
        const QPoint at = steps == 0 ? pixel
                                     : last + QPoint(qRound(double(step.x()) * i / steps),
                                                     qRound(double(step.y()) * i / steps));
        setPixel(grid, at, painting);
    }
    last = pixel;
    update();
}
