/*
 * Installs Qt's Italian catalogue from Qt's own translation folder. Once installed, the translator
 * belongs to the application, which is its parent.
 */
#include "program/ItalianTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool installItalianTranslations(QCoreApplication &application)
{
    auto *translator = new QTranslator(&application);
    // "qt" gathers the catalogues of every Qt module the game uses.
    if (!translator->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A translator that found no catalogue never reaches the application, so it is freed here.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
