#pragma once

#include "bitmap/PixelGrid.h"

#include <QWidget>

#include <optional>

// A glyph's pixels at a large zoom, edited with the mouse: a click toggles
// a pixel, and a drag paints every pixel it passes as the first one became.
// A stroke is told once the button is let go, with the picture before it.
class GlyphCanvas : public QWidget {
    Q_OBJECT

public:
    explicit GlyphCanvas(QWidget *parent = nullptr);

    // The picture shown, at the zoom its size takes.
    void setPicture(const PixelGrid &picture);
    const PixelGrid &picture() const { return grid; }
    int zoom() const { return factor; }
    // The middle of a pixel, where a click hits it.
    QPoint centreOf(QPoint pixel) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void stroked(const PixelGrid &before);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::optional<QPoint> pixelAt(QPoint point) const;
    // Paints the stroke's state from the last pixel it passed to this one.
    void paintTo(QPoint pixel);

    PixelGrid grid;
    int factor = 16;
    // While a button is down: the picture before the stroke, the state it
    // paints and the last pixel painted.
    std::optional<PixelGrid> before;
    bool painting = false;
    QPoint last;
};
