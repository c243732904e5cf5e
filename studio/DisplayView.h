#pragma once

#include "studio/PageResult.h"

#include <QTimer>
#include <QWidget>

#include <optional>
#include <vector>

// The pictures as the display shows them, one below another, at a zoom of
// 1x to 16x, with a pixel grid from 4x up and the display's edge where its
// width and height put it. Animations play with their delays or step a
// frame at a time. What is under the mouse is told by hovered().
class DisplayView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kLargestZoom = 16;
    static constexpr int kGap = 8;
    // The corner of a part that is marked: a glyph drawn by hand.
    static constexpr QRgb kMark = 0xFFF08C00;

    explicit DisplayView(QWidget *parent = nullptr);

    void showPictures(std::vector<DisplayPicture> pictures);
    const std::vector<DisplayPicture> &pictures() const { return shown; }
    void setZoom(int zoom);
    int zoom() const { return factor; }
    void setEdge(std::optional<int> width, std::optional<int> height);
    void setPlaying(bool play);
    bool playing() const { return timer.isActive(); }
    // Every animation a frame on, or back.
    void step(int frames);
    std::size_t frameOf(std::size_t picture) const { return frame.at(picture); }
    // What the display tells of the point, in widget coordinates.
    QString aboutAt(QPoint point) const;
    // Where picture i stands, at zoom 1.
    QPoint originOf(std::size_t picture) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void hovered(const QString &about);
    void doubleClicked(std::size_t picture, QPoint pixel);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    std::optional<std::pair<std::size_t, QPoint>> pixelAt(QPoint point) const;
    void advance();
    void schedule();

    std::vector<DisplayPicture> shown;
    std::vector<std::size_t> frame;
    std::vector<int> waited;
    int factor = 4;
    std::optional<int> edgeWidth;
    std::optional<int> edgeHeight;
    QTimer timer;
};
