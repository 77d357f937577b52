/*
 * Carries out the NativeFile calls with POSIX functions on paths encoded by QFile::encodeName.
 * Every descriptor is opened with O_CLOEXEC, so programs started from the game inherit none of
 * them. Read and write repeat a call that a signal broke off with EINTR. A failing call keeps the
 * errno the system set.
 */
#include "app/NativeFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

} // namespace

namespace NativeFile {

int openForReading(const QString &path)
{
    return ::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC);
}

int openForAppending(const QString &path)
{
    return ::open(encoded(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
}

int createTemporary(const QString &path, QString &temporaryPath)
{
    // mkostemp fills in the six X's in place and creates the file only under a name not yet taken,
    // so afterwards name holds the real one, such as rec.txt.a1B2c3.
    QByteArray name = encoded(path + QStringLiteral(".XXXXXX"));
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0)
        temporaryPath = QFile::decodeName(name);
    return fd;
}

void copyPermissions(int fd, const QString &path)
{
    struct stat old {};
    // mkostemp makes the file for its owner alone, so the old file's permission bits, or 0644 when
    // there is no old file, replace that.
    const mode_t mode = ::stat(encoded(path).constData(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    ::fchmod(fd, mode);
}

bool isFolder(int fd)
{
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
}

qint64 size(int fd)
{
    struct stat status {};
    return ::fstat(fd, &status) == 0 ? qint64(status.st_size) : -1;
}

qint64 read(int fd, char *data, qint64 count)
{
    ssize_t done;
    do
        done = ::read(fd, data, size_t(count));
    while (done < 0 && errno == EINTR);
    return done;
}

qint64 write(int fd, const char *data, qint64 count)
{
    ssize_t done;
    do
        done = ::write(fd, data, size_t(count));
    while (done < 0 && errno == EINTR);
    return done;
}

bool sync(int fd)
{
    return ::fsync(fd) == 0;
}

bool close(int fd)
{
    return ::close(fd) == 0;
}

bool replace(const QString &from, const QString &to)
{
    // The temporary file lies in the same folder as the target, so rename can swap the name in one
    // step.
    return ::rename(encoded(from).constData(), encoded(to).constData()) == 0;
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void remove(const QString &path)
{
    ::unlink(encoded(path).constData());
}

bool canWrite(const QString &path)
{
    return ::access(encoded(path).constData(), W_OK) == 0;
}

} // namespace NativeFile
