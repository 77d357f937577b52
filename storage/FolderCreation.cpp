/*
 * Creates a folder with its missing parents and turns each failure into a Failure that names the
 * folder. An unreachable drive or share is rejected first; then the code walks up from the
 * absolute path, collecting missing ancestors until it reaches the root, a link or an existing
 * entry, and creates them from the top down. EEXIST from a folder made meanwhile counts as
 * success, and a final check catches a non-folder standing at the path.
 */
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
    if (const int onTheWay = errorOnTheWayTo(system, path); isUnreachableError(onTheWay))
        throw failure(system, path, path + QStringLiteral("/."), onTheWay);
    QStringList missing;
    for (QString at = QDir::cleanPath(QDir(path).absolutePath());
         system.kindAt(at) == FileSystem::Kind::Missing && QFileInfo(at).absolutePath() != at;
         at = QFileInfo(at).absolutePath()) {
        if (system.isLink(at))
            break;
        missing.prepend(at);
    }
    for (const QString &folder : std::as_const(missing)) {
        if (system.makeFolder(folder))
            continue;
        const int error = errno;
        if (error == EEXIST && system.kindAt(folder) == FileSystem::Kind::Folder)
            continue;
        if (error == EACCES || error == EPERM)
            throw Failure::file(nativePath(path), QStringLiteral("accesso negato: non si può creare la cartella"));
        const int onTheWay = errorOnTheWayTo(system, path);
        // ENOTDIR on the way means a file stands where a parent folder should be, which explains
        // the failure better than mkdir's own error.
        throw failure(system, path, path + QStringLiteral("/."), onTheWay == ENOTDIR ? onTheWay : error);
    }
    if (system.kindAt(path) == FileSystem::Kind::Folder)
        return;
    const int onTheWay = errorOnTheWayTo(system, path);
    throw failure(system, path, path + QStringLiteral("/."), onTheWay != 0 ? onTheWay : ENOTDIR);
}
