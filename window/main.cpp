#include "Form1.h"
#include "ProgramInfo.h"
#include "QtTranslations.h"
#include "SystemServices.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    describeProgram();
    installChineseQtTexts(application);
    SystemServices system;
    Form1 window(system.services());
    window.show();
    return QApplication::exec();
}
