/*
 * Carries out the desktop requests with Qt's static dialogs, which are modal and return only once
 * the user has answered, and writes files whole through QSaveFile.
 */
#include "studio/StudioServices.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSaveFile>

QString DesktopServices::fileToOpen(const QString &title, const QString &filter) {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, QString(), filter);
}

QString DesktopServices::fileToSave(const QString &title, const QString &suggested,
                                    const QString &filter) {
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, suggested, filter);
}

void DesktopServices::copy(const QString &text) {
    QGuiApplication::clipboard()->setText(text);
}

void DesktopServices::tell(const QString &text) {
    QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("quelmar-studio"), text);
}

bool writeWhole(StudioServices &services, const QString &path, std::string_view bytes) {
    QSaveFile file(path);
    // QSaveFile collects the bytes in a temporary file, and commit() puts it in place of the
    // target. A failed open, a short write or a failed commit ends in the one message below, and
    // the old file stays.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !file.commit()) {
        services.tell(QCoreApplication::translate("StudioServices", "%1: cannot write: %2")
                          .arg(path, file.errorString()));
        return false;
    }
    return true;
}
