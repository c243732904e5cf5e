#include "studio/StudioServices.h"
#include "studio/StudioWindow.h"

#include <QApplication>
#include <QSettings>

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quelmar"));
    QApplication::setApplicationName(QStringLiteral("quelmar-studio"));
    DesktopServices services;
    QSettings remembered;
    StudioWindow window(services, &remembered);
    window.show();
    return QApplication::exec();
}
