#include "studio/StudioServices.h"
#include "studio/StudioTranslations.h"
#include "studio/StudioWindow.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    installStudioTranslations(application, QLocale::system());
    DesktopServices services;
    StudioWindow window(services);
    window.openFiles(QApplication::arguments().mid(1));
    window.show();
    return QApplication::exec();
}
