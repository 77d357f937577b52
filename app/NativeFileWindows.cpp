/*
 * Carries out the NativeFile calls with the C runtime's wide-character functions, on paths given
 * native separators and UTF-16. Files open in binary mode and with _O_NOINHERIT, so the bytes
 * writeLine gives, its \r\n included, pass untranslated. The runtime has no mkostemp, so temporary
 * names are drawn here. MoveFileExW sets no errno, so replace turns its error into one.
 */
#include "app/NativeFile.h"

#include <QDir>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

namespace {

const wchar_t *wide(const QString &path)
{
    return reinterpret_cast<const wchar_t *>(path.utf16());
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The C library's error number for what the system said went wrong.
int errorNumberOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    // A file that another process holds open or locked counts as access denied.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_CRC:
    case ERROR_GEN_FAILURE:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
        return EIO;
    default:
        // Any other code becomes EINVAL, which FileLayer's reasonFor shows as an unexpected system
        // error with that number.
        return EINVAL;
    }
}

} // namespace

namespace NativeFile {

int openForReading(const QString &path)
{
    return ::_wopen(wide(native(path)), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

int openForAppending(const QString &path)
{
    return ::_wopen(wide(native(path)), _O_WRONLY | _O_APPEND | _O_CREAT | _O_BINARY | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
}

int createTemporary(const QString &path, QString &temporaryPath)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Up to 100 names are tried: a name already taken (EEXIST) draws another, and any other error
    // returns at once. After 100 taken names the result is -1, with errno still EEXIST.
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = path + QLatin1Char('.');
        // sizeof letters counts the closing null, so bounded(62) picks among the 62 letters and
        // digits only.
        for (int i = 0; i < 6; ++i)
            name += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
        // _O_EXCL fails on an existing name, so two games never share a temporary file.
        const int fd = ::_wopen(wide(native(name)), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                                _S_IREAD | _S_IWRITE);
        if (fd >= 0 || errno != EEXIST) {
            if (fd >= 0)
                temporaryPath = name;
            return fd;
        }
    }
    return -1;
}

void copyPermissions(int, const QString &)
{
    // Windows keeps the permissions in the folder's access list, which the
    // new file already inherits.
}

bool isFolder(int fd)
{
    struct _stat64 status {};
    return ::_fstat64(fd, &status) == 0 && (status.st_mode & _S_IFDIR) != 0;
}

qint64 size(int fd)
{
    struct _stat64 status {};
    return ::_fstat64(fd, &status) == 0 ? qint64(status.st_size) : -1;
}

qint64 read(int fd, char *data, qint64 count)
{
    // _read takes an unsigned int count, so at most 2^30 bytes go per call; readBytes and writeAll
    // loop over short counts.
    return ::_read(fd, data, unsigned(qMin<qint64>(count, 1 << 30)));
}

qint64 write(int fd, const char *data, qint64 count)
{
    return ::_write(fd, data, unsigned(qMin<qint64>(count, 1 << 30)));
}

bool sync(int fd)
{
    return ::_commit(fd) == 0;
}

bool close(int fd)
{
    return ::_close(fd) == 0;
}

bool replace(const QString &from, const QString &to)
{
    // MOVEFILE_REPLACE_EXISTING lets the new file take the old one's name.
    if (::MoveFileExW(wide(native(from)), wide(native(to)), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    errno = errorNumberOf(::GetLastError());
    return false;
}

void syncFolder(const QString &)
{
    // MOVEFILE_WRITE_THROUGH has the new name on the disk already.
}

void remove(const QString &path)
{
    ::_wunlink(wide(native(path)));
}

bool canWrite(const QString &path)
{
    return ::_waccess(wide(native(path)), 2) == 0;
}

} // namespace NativeFile
