#include "storage/FileSystem.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

FileSystem::Kind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return FileSystem::Kind::Regular;
    if (S_ISDIR(mode))
        return FileSystem::Kind::Folder;
    if (S_ISFIFO(mode))
        return FileSystem::Kind::Fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return FileSystem::Kind::Device;
    if (S_ISSOCK(mode))
        return FileSystem::Kind::Socket;
    return FileSystem::Kind::Other;
}

} // namespace

FileSystem::Kind FileSystem::kindAt(const QString &path)
{
    struct stat status
    { };
    if (::stat(encoded(path).constData(), &status) == 0)
        return kindOfMode(status.st_mode);
    if (errno == ENOENT && ::lstat(encoded(path).constData(), &status) == 0 && S_ISLNK(status.st_mode))
        return Kind::DanglingLink;
    return Kind::Missing;
}

FileSystem::Kind FileSystem::kindOf(int fd)
{
    struct stat status
    { };
    return ::fstat(fd, &status) == 0 ? kindOfMode(status.st_mode) : Kind::Missing;
}

int FileSystem::openForReading(const QString &path)
{
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int FileSystem::createNew(const QString &path)
{
    return ::open(encoded(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
}

void FileSystem::copyPermissions(int fd, const QString &path)
{
    struct stat old
    { };
    if (::stat(encoded(path).constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 0777);
}

qint64 FileSystem::size(int fd)
{
    struct stat status
    { };
    return ::fstat(fd, &status) == 0 ? qint64(status.st_size) : -1;
}

qint64 FileSystem::read(int fd, char *data, qint64 count)
{
    ssize_t done;
    do
        done = ::read(fd, data, size_t(count));
    while (done < 0 && errno == EINTR);
    return done;
}

qint64 FileSystem::write(int fd, const char *data, qint64 count)
{
    ssize_t done;
    do
        done = ::write(fd, data, size_t(count));
    while (done < 0 && errno == EINTR);
    return done;
}

bool FileSystem::sync(int fd)
{
    return ::fsync(fd) == 0;
}

bool FileSystem::close(int fd)
{
    return ::close(fd) == 0;
}

bool FileSystem::replace(const QString &from, const QString &to)
{
    if (::rename(encoded(from).constData(), encoded(to).constData()) == 0)
        return true;
    // A network share cannot rename over a file that another computer holds
    // open, and says EEXIST, which a rename onto a file never means.
    if (errno == EEXIST)
        errno = EBUSY;
    return false;
}

bool FileSystem::syncFolder(const QString &folder)
{
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Some file systems cannot sync a directory and say so; nothing is lost.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
    ::close(fd);
    return synced;
}

bool FileSystem::remove(const QString &path)
{
    return ::unlink(encoded(path).constData()) == 0;
}

bool FileSystem::makeFolder(const QString &path)
{
    return ::mkdir(encoded(path).constData(), 0777) == 0;
}

int FileSystem::whyNotWritable(const QString &path)
{
    struct statvfs volume
    { };
    if (::statvfs(encoded(path).constData(), &volume) == 0 && (volume.f_flag & ST_RDONLY) != 0)
        return EROFS;
    if (::access(encoded(path).constData(), W_OK) == 0)
        return 0;
    return errno == EROFS || errno == EACCES || errno == EPERM ? errno : 0;
}

bool FileSystem::processRunning(qint64 pid, const QString &programName)
{
    if (pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH))
        return false;
    // Where the system shows each process's program, a different one means
    // the id has passed to another process.
    const QString program = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    return program.isEmpty() || programName.isEmpty() || QFileInfo(program).fileName() == programName;
}
