/*
 * Registers the program's identity with Qt; QUELMAR_VERSION must expand to a string literal,
 * because QStringLiteral accepts nothing else.
 */
#include "window/ProgramInfo.h"

#include <QGuiApplication>

void describeProgram() {
    QCoreApplication::setApplicationName(QStringLiteral("quelmar"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUELMAR_VERSION));
    QCoreApplication::setOrganizationName(QStringLiteral("Quelmar"));
    QGuiApplication::setDesktopFileName(QStringLiteral("quelmar"));
}
