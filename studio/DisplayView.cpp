#include "studio/DisplayView.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <array>

namespace {

constexpr int kLabelHeight = 18;
constexpr int kTick = 10;

QSize sizeOf(const DisplayPicture &picture) {
    return picture.frames.empty() ? QSize() : picture.frames.front().size();
}

} // namespace

DisplayView::DisplayView(QWidget *parent) : QWidget(parent) {
    setMouseTracking(true);
    timer.setSingleShot(false);
    timer.setInterval(kTick);
    connect(&timer, &QTimer::timeout, this, &DisplayView::advance);
}

void DisplayView::showPictures(std::vector<DisplayPicture> pictures) {
    shown = std::move(pictures);
    frame.assign(shown.size(), 0);
    waited.assign(shown.size(), 0);
    updateGeometry();
    resize(sizeHint());
    update();
}

void DisplayView::setZoom(int zoom) {
    factor = std::clamp(zoom, 1, kLargestZoom);
    updateGeometry();
    resize(sizeHint());
    update();
}

void DisplayView::setEdge(std::optional<int> width, std::optional<int> height) {
    edgeWidth = width;
    edgeHeight = height;
    update();
}

void DisplayView::setPlaying(bool play) {
    if (play) {
        timer.start();
    } else {
        timer.stop();
    }
}

void DisplayView::step(int frames) {
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto count = static_cast<long>(shown[i].frames.size());
        if (count > 1) {
            const long next = (static_cast<long>(frame[i]) + frames) % count;
            frame[i] = static_cast<std::size_t>(next < 0 ? next + count : next);
            waited[i] = 0;
        }
    }
    update();
}

void DisplayView::advance() {
    bool moved = false;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const DisplayPicture &picture = shown[i];
        if (picture.frames.size() < 2) {
            continue;
        }
        waited[i] += kTick;
        // A frame without a delay stands for one tick, as browsers show it.
        const int delay = std::max(picture.delaysMs.at(frame[i]), kTick);
        if (waited[i] >= delay) {
            waited[i] = 0;
            frame[i] = (frame[i] + 1) % picture.frames.size();
            moved = true;
        }
    }
    if (moved) {
        update();
    }
}

QPoint DisplayView::originOf(std::size_t picture) const {
    int y = kGap;
    for (std::size_t i = 0; i < picture; ++i) {
        y += kLabelHeight + sizeOf(shown[i]).height() * factor + kGap;
    }
    return {kGap, y + kLabelHeight};
}

QSize DisplayView::sizeHint() const {
    int width = 0;
    int height = kGap;
    for (const DisplayPicture &picture : shown) {
        const QSize size = sizeOf(picture);
        width = std::max(width, size.width() * factor);
        height += kLabelHeight + size.height() * factor + kGap;
    }
    if (edgeWidth) {
        width = std::max(width, *edgeWidth * factor);
    }
    return {width + 2 * kGap, std::max(height, 2 * kGap)};
}

void DisplayView::paintEvent(QPaintEvent *event) {
    // Only what is exposed is drawn: a picture at 16x is many times the
    // window, and its grid as many lines.
    const QRect exposed = event->rect();
    QPainter painter(this);
    painter.fillRect(exposed, QColor(0xE8, 0xE8, 0xE4));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const DisplayPicture &picture = shown[i];
        if (picture.frames.empty()) {
            continue;
        }
        const QPoint origin = originOf(i);
        const QImage &image = picture.frames[frame[i]];
        const QRect target(origin, image.size() * factor);
        const QRect labelPlace(origin.x(), origin.y() - kLabelHeight, width(), kLabelHeight);
        if (!target.intersects(exposed) && !labelPlace.intersects(exposed)) {
            continue;
        }
        painter.setPen(QColor(0x4A, 0x4A, 0x4A));
        QString label = picture.name;
        if (picture.frames.size() > 1) {
            label += QStringLiteral("  %1/%2").arg(frame[i] + 1).arg(picture.frames.size());
        }
        painter.drawText(QPoint(origin.x(), origin.y() - 5), label);
        const QRect visible = target & exposed;
        if (visible.isEmpty()) {
            continue;
        }
        // The pixels under the exposed part, whole.
        const int firstX = (visible.left() - target.left()) / factor;
        const int firstY = (visible.top() - target.top()) / factor;
        const int lastX = std::min((visible.right() - target.left()) / factor, image.width() - 1);
        const int lastY = std::min((visible.bottom() - target.top()) / factor, image.height() - 1);
        const QRect source(QPoint(firstX, firstY), QPoint(lastX, lastY));
        painter.drawImage(
            QRect(target.topLeft() + source.topLeft() * factor, source.size() * factor), image,
            source);
        // A glyph drawn by hand shows a corner of its own colour.
        for (const DisplayPart &part : picture.parts) {
            if (part.marked) {
                const QRect cell(origin + part.place.topLeft() * factor,
                                 part.place.size() * factor);
                const int side = std::clamp(cell.width() / 3, 3, 12);
                const QPoint corner = cell.topRight() + QPoint(1, 0);
                const std::array<QPoint, 3> triangle{corner, corner - QPoint(side, 0),
                                                     corner + QPoint(0, side)};
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor::fromRgb(kMark));
                painter.drawPolygon(triangle.data(), int(triangle.size()));
                painter.setBrush(Qt::NoBrush);
            }
        }
        if (factor >= 4) {
            // One pixel's cell of the grid as a brush, filled over the
            // exposed part at once: a line a pixel was many times slower.
            QImage cell(factor, factor, QImage::Format_ARGB32_Premultiplied);
            cell.fill(Qt::transparent);
            const QColor gridColour(128, 128, 128, 90);
            QPainter cellPainter(&cell);
            cellPainter.fillRect(0, 0, factor, 1, gridColour);
            cellPainter.fillRect(0, 1, 1, factor - 1, gridColour);
            cellPainter.end();
            painter.setBrushOrigin(target.topLeft());
            painter.fillRect(visible, QBrush(cell));
            // The lines that close the last column and row.
            painter.fillRect(QRect(target.right() + 1, visible.top(), 1, visible.height() + 1) &
                                 exposed,
                             gridColour);
            painter.fillRect(QRect(visible.left(), target.bottom() + 1, visible.width(), 1) &
                                 exposed,
                             gridColour);
        }
        // The display ends here: what stands past it is not shown.
        painter.setPen(QPen(QColor(0xD0, 0x30, 0x30), 1, Qt::DashLine));
        if (edgeWidth) {
            const int x = origin.x() + *edgeWidth * factor;
            painter.drawLine(x, target.top(), x, target.bottom());
        }
        if (edgeHeight) {
            const int y = origin.y() + *edgeHeight * factor;
            painter.drawLine(target.left(), y, std::max(target.right(), origin.x() + 8), y);
        }
    }
}

std::optional<std::pair<std::size_t, QPoint>> DisplayView::pixelAt(QPoint point) const {
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const QRect place(originOf(i), sizeOf(shown[i]) * factor);
        if (place.contains(point)) {
            const QPoint offset = point - place.topLeft();
            return std::pair{i, QPoint(offset.x() / factor, offset.y() / factor)};
        }
    }
    return std::nullopt;
}

QString DisplayView::aboutAt(QPoint point) const {
    const auto at = pixelAt(point);
    if (!at) {
        return {};
    }
    const DisplayPicture &picture = shown[at->first];
    const QPoint pixel = at->second;
    for (const DisplayPart &part : picture.parts) {
        if (part.place.contains(pixel)) {
            return QStringLiteral("%1 (%2, %3)").arg(part.about).arg(pixel.x()).arg(pixel.y());
        }
    }
    const QSize size = sizeOf(picture);
    return QStringLiteral("%1 %2x%3 (%4, %5)")
        .arg(picture.name)
        .arg(size.width())
        .arg(size.height())
        .arg(pixel.x())
        .arg(pixel.y());
}

void DisplayView::mouseMoveEvent(QMouseEvent *event) {
    Q_EMIT hovered(aboutAt(event->position().toPoint()));
}

void DisplayView::mouseDoubleClickEvent(QMouseEvent *event) {
    if (const auto at = pixelAt(event->position().toPoint())) {
        Q_EMIT doubleClicked(at->first, at->second);
    }
}
