#pragma once

#include <QLocale>
#include <QStringList>

class QCoreApplication;

// The studio's texts in the system's language: its own translation, built
// into the program, and Qt's own texts (the dialogs' buttons, the text boxes'
// menus) from where Qt keeps its translations, then beside the program (a
// portable install). A language the studio has no translation for keeps the
// English texts, Qt's too, silently. Returns whether the studio's own
// translation was found.
bool installStudioTranslations(QCoreApplication &application, const QLocale &locale);
bool installStudioTranslations(QCoreApplication &application, const QLocale &locale,
                               const QStringList &qtFolders);
