/*
 * Sets up the application, then runs the window until the event loop ends.
 */
#include "window/Form1.h"
#include "window/ProgramInfo.h"
#include "window/QtTranslations.h"
#include "window/SystemServices.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    describeProgram();
    installChineseQtTexts(application);
    // Declared before the window, which keeps references into it, and so destroyed after it.
    SystemServices system;
    Form1 window(system.services());
    window.show();
    return QApplication::exec();
}
