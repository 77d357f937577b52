#include "storage/FileReasons.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>

namespace {

// The error of a path at the top of its tree that is not there: a drive
// letter with no drive behind it, or a network share that does not answer;
// 0 for any other path.
int errorOfMissingTop(const QString &path)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:/?$"));
    static const QRegularExpression share(QStringLiteral("^//[^/]+(/[^/]+)?/?$"));
    if (drive.match(path).hasMatch())
        return ENODEV;
    if (share.match(path).hasMatch())
        return ENETUNREACH;
    return 0;
}

} // namespace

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
        if (const int top = errorOfMissingTop(at.absoluteFilePath()); top != 0)
            return top;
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
        // directory's place, and where the drive or the share is not there.
        if (const int onTheWay = errorOnTheWayTo(folderOf(path));
            onTheWay == ENOTDIR || onTheWay == ENODEV || onTheWay == ENETUNREACH)
            return forError(system, path, onTheWay);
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
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("il file è in uso da un altro programma");
    case ENODEV:
    case ENXIO:
#ifdef ENOMEDIUM
    case ENOMEDIUM:
#endif
        return QStringLiteral("l'unità disco non c'è o non è pronta");
    case ENETUNREACH:
    case ENETDOWN:
    case EHOSTUNREACH:
#ifdef EHOSTDOWN
    case EHOSTDOWN:
#endif
    case ENOTCONN:
    case ECONNREFUSED:
    case ECONNRESET:
    case ECONNABORTED:
    case ETIMEDOUT:
        return QStringLiteral("la cartella di rete non è raggiungibile");
    default:
        if (error >= FileSystem::systemErrorBase)
            return QStringLiteral("errore imprevisto di Windows (%1)").arg(error - FileSystem::systemErrorBase);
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
