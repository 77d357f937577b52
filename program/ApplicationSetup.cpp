#include "program/ApplicationSetup.h"

#include "program/ItalianTranslations.h"

#include <QApplication>
#include <QDir>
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
