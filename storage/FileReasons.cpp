#include "storage/FileReasons.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

namespace {

// The error of a path at the top of its tree that is not there: a drive
// letter with no drive behind it, or a network share that does not answer;
// 0 for any other path.
int errorOfMissingTop(const QString &path)
{
    const QStringView top = QStringView(path).endsWith(QLatin1Char('/')) ? QStringView(path).chopped(1) : path;
    // "H:" alone.
    if (top.size() == 2 && top.at(1) == QLatin1Char(':') && top.at(0).unicode() < 0x80 && top.at(0).isLetter())
        return ENODEV;
    // "//server" or "//server/share".
    if (top.startsWith(QLatin1String("//"))) {
        const QList<QStringView> names = top.sliced(2).split(QLatin1Char('/'));
        if (names.size() <= 2
            && std::none_of(names.cbegin(), names.cend(), [](QStringView name) { return name.isEmpty(); }))
            return ENETUNREACH;
    }
    return 0;
}

// Whether the error says that the drive holding the folder is not there or
// not ready.
bool isDriveError(int error)
{
    switch (error) {
    case ENODEV:
    case ENXIO:
#ifdef ENOMEDIUM
    case ENOMEDIUM:
#endif
        return true;
    default:
        return false;
    }
}

// The error that says what went wrong with a step on the path: a missing
// file counts as the way to its folder being blocked, or its drive or server
// not answering, where that is so.
int meaningOf(FileSystem &system, const QString &path, int error)
{
    if (error != ENOENT)
        return error;
    const int onTheWay = filereasons::errorOnTheWayTo(system, filereasons::folderOf(path));
    return onTheWay == ENOTDIR || (onTheWay != ENOENT && filereasons::isUnreachableError(onTheWay)) ? onTheWay : error;
}

} // namespace

namespace filereasons {

bool isUnreachableError(int error)
{
    switch (error) {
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
        return true;
    default:
        return isDriveError(error);
    }
}

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

int errorOnTheWayTo(FileSystem &system, const QString &folder)
{
    bool missing = false;
    for (QString at = QFileInfo(folder).absoluteFilePath();; at = QFileInfo(at).absolutePath()) {
        const FileSystem::Kind kind = system.kindAt(at);
        if (kind != FileSystem::Kind::Missing && kind != FileSystem::Kind::DanglingLink)
            return kind != FileSystem::Kind::Folder ? ENOTDIR : missing ? ENOENT : 0;
        // A server that does not answer is named as such, not as a missing folder.
        if (const int error = errno; kind == FileSystem::Kind::Missing && isUnreachableError(error))
            return error;
        missing = true;
        if (const int top = errorOfMissingTop(at); top != 0)
            return top;
        // At the top of the tree, its parent is itself.
        if (QFileInfo(at).absolutePath() == at)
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
        if (const int meant = meaningOf(system, path, error); meant != ENOENT)
            return forError(system, path, meant);
        return system.kindAt(folderOf(path)) == FileSystem::Kind::Folder
                   ? QStringLiteral("il file non esiste")
                   : QStringLiteral("la cartella che dovrebbe contenerlo non esiste");
    case EACCES:
    case EPERM:
        // Windows denies the opening of a directory as a file.
        if (system.kindAt(path) == FileSystem::Kind::Folder)
            return forError(system, path, EISDIR);
        if (system.whyNotWritable(folderOf(path)) == EROFS)
            return forError(system, path, EROFS);
        return system.kindAt(path) == FileSystem::Kind::Regular && system.whyNotWritable(path) != 0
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
    default:
        if (isDriveError(error))
            return QStringLiteral("l'unità disco non c'è o non è pronta");
        if (isUnreachableError(error))
            return QStringLiteral("la cartella di rete non è raggiungibile");
        if (error >= FileSystem::systemErrorBase)
            return QStringLiteral("errore imprevisto di Windows (%1)").arg(error - FileSystem::systemErrorBase);
        return QStringLiteral("errore imprevisto del sistema (%1)").arg(error);
    }
}

Failure failure(FileSystem &system, const QString &shown, const QString &path, int error)
{
    const int meant = meaningOf(system, path, error);
    return Failure::file(nativePath(shown), forError(system, path, meant),
                         isUnreachableError(meant) ? Failure::Kind::Unreachable : Failure::Kind::File);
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
