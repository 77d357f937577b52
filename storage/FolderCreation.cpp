#include "storage/FolderCreation.h"

#include "contracts/Failure.h"
#include "storage/FileReasons.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>

using namespace filereasons;

void makeFolderWithParents(FileSystem &system, const QString &path)
{
    // A drive or a share that is not there is named at once.
    if (const int onTheWay = errorOnTheWayTo(path); onTheWay == ENODEV || onTheWay == ENETUNREACH)
        throw Failure::file(nativePath(path), forError(system, path + QStringLiteral("/."), onTheWay));
    QStringList missing;
    for (QFileInfo at(QDir::cleanPath(QDir(path).absolutePath()));
         !at.exists() && !at.isRoot() && at.absolutePath() != at.absoluteFilePath();
         at = QFileInfo(at.absolutePath())) {
        if (at.isSymLink())
            break;
        missing.prepend(at.absoluteFilePath());
    }
    for (const QString &folder : std::as_const(missing)) {
        if (system.makeFolder(folder))
            continue;
        const int error = errno;
        if (error == EEXIST && QFileInfo(folder).isDir())
            continue;
        if (error == EACCES || error == EPERM)
            throw Failure::file(nativePath(path), QStringLiteral("accesso negato: non si può creare la cartella"));
        const int onTheWay = errorOnTheWayTo(path);
        throw Failure::file(nativePath(path),
                            forError(system, path + QStringLiteral("/."), onTheWay == ENOTDIR ? onTheWay : error));
    }
    if (QFileInfo(path).isDir())
        return;
    const int onTheWay = errorOnTheWayTo(path);
    throw Failure::file(nativePath(path),
                        forError(system, path + QStringLiteral("/."), onTheWay != 0 ? onTheWay : ENOTDIR));
}
