/*
 * Loads Qt's Chinese texts from the first folder that has them and installs them on the
 * application, which owns the translator.
 */
#include "window/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool installChineseQtTexts(QCoreApplication &application) {
    return installChineseQtTexts(
        application, {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                      QCoreApplication::applicationDirPath() + QStringLiteral("/translations")});
}

bool installChineseQtTexts(QCoreApplication &application, const QStringList &folders) {
    for (const QString &folder : folders) {
        auto *translator = new QTranslator(&application);
        if (translator->load(QStringLiteral("qtbase_zh_CN"), folder)) {
            // The first successful load ends the search, so false here means the installation
            // itself failed.
            return QCoreApplication::installTranslator(translator);
        }
        delete translator;
    }
    return false;
}
