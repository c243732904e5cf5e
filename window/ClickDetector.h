#pragma once

#include <QMouseEvent>

#include <utility>

// Tells a click from the release that ends a double-click: a double-click is
// press, release (the click), double-click, release (no second click).
class ClickDetector {
public:
    void pressed() { endsDoubleClick = false; }

    bool isClick(const QMouseEvent &release) {
        return release.button() == Qt::LeftButton && !std::exchange(endsDoubleClick, false);
    }

    bool isDoubleClick(const QMouseEvent &doubleClick) {
        endsDoubleClick = doubleClick.button() == Qt::LeftButton;
        return endsDoubleClick;
    }

private:
    bool endsDoubleClick = false;
};
