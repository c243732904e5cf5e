#pragma once

#include <QStringList>

class QCoreApplication;

// Qt's own texts (the notices' button, the text boxes' context menus) in
// Simplified Chinese like the rest of the window, whatever the system
// language. Looks where Qt keeps its translations, then beside the program
// (a portable install). Without the file Qt's English texts stay, silently.
bool installChineseQtTexts(QCoreApplication &application);
bool installChineseQtTexts(QCoreApplication &application, const QStringList &folders);
