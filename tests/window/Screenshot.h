#pragma once

#include <QDir>
#include <QWidget>

// Saves a picture of the widget for a reviewer to look at; nothing is
// asserted on its pixels.
inline bool saveScreenshot(QWidget &widget, const QString &name) {
    const QDir folder(QStringLiteral(QUELMAR_SCREENSHOT_DIR));
    return folder.mkpath(QStringLiteral(".")) &&
           widget.grab().save(folder.filePath(name + QStringLiteral(".png")));
}
