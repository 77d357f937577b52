#include "storage/FileReasons.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace filereasons {

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

int errorOnTheWayTo(const QString &folder)
{
    bool missing = false;
    for (QFileInfo at(folder);; at = QFileInfo(at.absolutePath())) {
        if (at.exists())
            return !at.isDir() ? ENOTDIR : missing ? ENOENT : 0;
        missing = true;
        if (at.isRoot() || at.absolutePath() == at.absoluteFilePath())
            return ENOENT;
    }
}

QString forError(FileSystem &system, const QString &path, int error)
{
    switch (error) {
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("il disco è pieno");
    case EISDIR:
        return QStringLiteral("al suo posto c'è una cartella");
    case ENOTDIR:
        return QStringLiteral("al posto della cartella c'è un file");
    case ENOENT:
        // Windows says a file is missing where Linux says a file is in the
        // directory's place.
        if (errorOnTheWayTo(folderOf(path)) == ENOTDIR)
            return forError(system, path, ENOTDIR);
        return QFileInfo(folderOf(path)).isDir() ? QStringLiteral("il file non esiste")
                                                 : QStringLiteral("la cartella che dovrebbe contenerlo non esiste");
    case EACCES:
    case EPERM:
        // Windows denies the opening of a directory as a file.
        if (QFileInfo(path).isDir())
            return forError(system, path, EISDIR);
        if (system.whyNotWritable(folderOf(path)) == EROFS)
            return forError(system, path, EROFS);
        return QFileInfo(path).isFile() && system.whyNotWritable(path) != 0
                   ? QStringLiteral("accesso negato: il file è di sola lettura")
                   : QStringLiteral("accesso negato: la cartella non permette di scrivere");
    case EROFS:
        return QStringLiteral("il disco è di sola lettura");
    case ELOOP:
        return QStringLiteral("è un collegamento simbolico");
    case EIO:
        return QStringLiteral("il disco non riesce a leggere o a scrivere");
    default:
        return QStringLiteral("errore imprevisto del sistema (%1)").arg(error);
    }
}

QString forKind(FileSystem::Kind kind)
{
    switch (kind) {
    case FileSystem::Kind::Missing:
    case FileSystem::Kind::Regular:
        return {};
    case FileSystem::Kind::Folder:
        return QStringLiteral("al suo posto c'è una cartella");
    case FileSystem::Kind::DanglingLink:
        return QStringLiteral("è un collegamento a un file che non esiste");
    case FileSystem::Kind::Fifo:
        return QStringLiteral("non è un file normale ma una pipe (FIFO)");
    case FileSystem::Kind::Device:
        return QStringLiteral("non è un file normale ma un dispositivo");
    case FileSystem::Kind::Socket:
        return QStringLiteral("non è un file normale ma un socket");
    case FileSystem::Kind::Other:
        break;
    }
    return QStringLiteral("non è un file normale");
}

} // namespace filereasons
