#include "studio/StudioServices.h"
#include "studio/StudioWindow.h"

#include <QApplication>
#include <QSettings>

// quelmar-studio [FILE.conf]: a settings file opens on its program's page.
int main(int argc, char **argv) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quelmar"));
    QApplication::setApplicationName(QStringLiteral("quelmar-studio"));
    DesktopServices services;
    QSettings remembered;
    StudioWindow window(services, &remembered);
    window.show();
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) {
        window.openSettingsFile(arguments.at(1));
    }
    return QApplication::exec();
}
