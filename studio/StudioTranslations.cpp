#include "studio/StudioTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// The first of the folders that holds NAME in one of the locale's languages.
bool installTranslation(QCoreApplication &application, const QLocale &locale, const QString &name,
                        const QStringList &folders) {
    for (const QString &folder : folders) {
        auto *translator = new QTranslator(&application);
        if (translator->load(locale, name, QStringLiteral("_"), folder)) {
            return QCoreApplication::installTranslator(translator);
        }
        delete translator;
    }
    return false;
}

} // namespace

bool installStudioTranslations(QCoreApplication &application, const QLocale &locale) {
    return installStudioTranslations(
        application, locale,
        {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
         QCoreApplication::applicationDirPath() + QStringLiteral("/translations")});
}

bool installStudioTranslations(QCoreApplication &application, const QLocale &locale,
                               const QStringList &qtFolders) {
    // Qt's texts follow the studio's, so that no window mixes two languages.
    if (!installTranslation(application, locale, QStringLiteral("quelmar-studio"),
                            {QStringLiteral(":/i18n")})) {
        return false;
    }
    installTranslation(application, locale, QStringLiteral("qtbase"), qtFolders);
    return true;
}
