#include "program/ApplicationSetup.h"

#include "program/ItalianTranslations.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

void setUpApplication()
{
    QApplication::setApplicationName(QStringLiteral("tavola"));
    // No display name: on X11 Qt would append it to every window title, and
    // the window's title is the game's own text.
    QGuiApplication::setDesktopFileName(QStringLiteral("local.tavola.tavola"));
    installItalianTranslations(*qApp);
}

QString standardRecordFolder()
{
    // The XDG base directory rules ignore a relative path, which would
    // depend on the directory the game was started from.
    if (qEnvironmentVariableIsSet("XDG_DATA_HOME") && QDir::isRelativePath(qEnvironmentVariable("XDG_DATA_HOME")))
        qunsetenv("XDG_DATA_HOME");
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString technicianRecordFolder()
{
#ifdef Q_OS_WIN
    // The 64-bit view, where an installer or Group Policy writes it, also
    // for a 32-bit game.
    const QSettings settings(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Tavola"), QSettings::Registry64Format);
#else
    // The system scope only: a pupil's own settings cannot move the record.
    const QSettings settings(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("tavola"),
                             QStringLiteral("tavola"));
#endif
    const QString folder = settings.value(QStringLiteral("RecordFolder")).toString().trimmed();
    return folder.isEmpty() ? QString() : QDir::cleanPath(QDir::fromNativeSeparators(folder));
}

Tavola::RecordPlace recordPlace()
{
    const QString shared = technicianRecordFolder();
    if (!shared.isEmpty())
        return {shared, true};
    return {standardRecordFolder(), false};
}
