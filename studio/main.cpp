#include "studio/StudioServices.h"
#include "studio/StudioTranslations.h"
#include "studio/StudioWindow.h"

#include <QApplication>
#include <QSettings>

// quelmar-studio [FILE.conf] [PICTURE...]: a settings file opens on its
// program's page, pictures on the Pictures page.
int main(int argc, char **argv) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quelmar"));
    QApplication::setApplicationName(QStringLiteral("quelmar-studio"));
    installStudioTranslations(application, QLocale::system());
    DesktopServices services;
    QSettings remembered;
    StudioWindow window(services, &remembered);
    window.show();
    window.openFiles(QApplication::arguments().mid(1));
    return QApplication::exec();
}
