/*
 * Gives one process-wide native instance, made on first use, and lists file names through QDir,
 * hidden and system ones included.
 */
#include "storage/FileSystem.h"

#include <QDir>

FileSystem::~FileSystem() = default;

FileSystem &FileSystem::native()
{
    static FileSystem system;
    return system;
}

QStringList FileSystem::fileNames(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}
