#include "studio/StudioServices.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>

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
