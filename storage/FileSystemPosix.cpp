/*
 * Carries out the FileSystem operations on a POSIX system through direct system calls on paths
 * converted by QFile::encodeName, reporting failure as -1, false or an empty result with the
 * reason left in errno. Descriptors are opened close-on-exec and without becoming a controlling
 * terminal, and the read and write wrappers retry when a signal interrupts them. Kinds come from
 * stat, with lstat telling a dangling link from a missing path. Process identity comes from /proc:
 * processSpace joins the boot id, the pid namespace and the start time of that namespace's first
 * process, and processStart reads a process's start time from its stat line.
 */
#include "storage/FileSystem.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// Maps the type bits of a stat mode to a Kind; character and block devices both count as Device,
// and any type not matched here falls to Other.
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
    // stat follows links, so ENOENT on a path that lstat still finds as a link means the link
    // points at nothing.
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

int FileSystem::openForReading(const QString &path, bool followLinks)
{
    const int fd = ::open(encoded(path).constData(),
                          O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW));
    // O_NONBLOCK keeps the open itself from blocking on a FIFO that has no writer; it is cleared
    // once the file is open, so later reads wait for data as usual.
    if (fd >= 0)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int FileSystem::openForAppending(const QString &path)
{
    // O_NOFOLLOW makes the open fail on a symbolic link instead of appending to whatever it points
    // at.
    return ::open(encoded(path).constData(), O_RDWR | O_APPEND | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
}

bool FileSystem::isLink(const QString &path)
{
    struct stat status
    { };
    return ::lstat(encoded(path).constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

qint64 FileSystem::modifiedAt(const QString &path)
{
    struct stat status
    { };
    if (::lstat(encoded(path).constData(), &status) != 0)
        return -1;
    // lstat gives the link's own time, not its target's; for example tv_sec 1000 and tv_nsec
    // 250000000 give 1000250 ms.
    return qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
}

int FileSystem::createNew(const QString &path)
{
    // O_EXCL makes the create fail with EEXIST when anything, a dangling link included, is already
    // at the path; the process umask narrows the 0666 mode.
    return ::open(encoded(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
}

void FileSystem::copyPermissions(int fd, const QString &path)
{
    struct stat old
    { };
    // Only the permission bits of a regular file are copied, so setuid, setgid and sticky bits are
    // left out.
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
    // Retried only while a signal interrupts the call; a short count is returned as it is, and
    // callers loop for the rest.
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
    // rename replaces an existing file at the target in one step.
    if (::rename(encoded(from).constData(), encoded(to).constData()) == 0)
        return true;
    // A network share cannot rename over a file that another computer holds
    // open, and says EEXIST, which a rename onto a file never means.
    if (errno == EEXIST)
        errno = EBUSY;
    return false;
}

bool FileSystem::linkNew(const QString &from, const QString &to)
{
    return ::link(encoded(from).constData(), encoded(to).constData()) == 0;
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
    // A volume mounted read-only answers EROFS before any permission check.
    if (::statvfs(encoded(path).constData(), &volume) == 0 && (volume.f_flag & ST_RDONLY) != 0)
        return EROFS;
    if (::access(encoded(path).constData(), W_OK) == 0)
        return 0;
    // Only these reasons count as not writable; any other failure of access, such as ENOENT, gives
    // 0.
    return errno == EROFS || errno == EACCES || errno == EPERM ? errno : 0;
}

QString FileSystem::processSpace()
{
    // The kernel draws the boot id anew at each boot, on each computer; the
    // namespace tells apart the process ids of containers on one kernel. The
    // kernel gives a freed namespace's number to the next one made, so the
    // start of the namespace's first process tells a namespace from an
    // earlier one with its number.
    QFile boot(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    const QString bootId = boot.open(QIODevice::ReadOnly) ? QString::fromLatin1(boot.readAll().trimmed()) : QString();
    const QString space = QFileInfo(QStringLiteral("/proc/self/ns/pid")).symLinkTarget();
    const QString firstStart = processStart(1);
    // '*' means the first process's stat could not be read, so no space is given rather than one
    // lacking its start time.
    if (bootId.isEmpty() || space.isEmpty() || firstStart.isEmpty() || firstStart == QLatin1String("*"))
        return {};
    return bootId + QLatin1Char('/') + QFileInfo(space).fileName() + QLatin1Char('/') + firstStart;
}

qint64 FileSystem::processId()
{
    return qint64(::getpid());
}

QString FileSystem::processStart(qint64 pid)
{
    // kill with signal 0 only checks that the process exists; EPERM means it exists under another
    // user, so only ESRCH counts as gone and gives an empty result.
    if (pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH))
        return {};
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return QStringLiteral("*");
    // The start time is the 22nd field, the 20th after the program's name,
    // which ends at the last parenthesis.
    const QByteArray line = stat.readAll();
    // For the line "123 (a b) S 1 ...", the text after ") " starts at the third field, so index 19
    // is the 22nd field; a name holding ")" is still cut at its last one.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 19 ? QString::fromLatin1(fields.at(19)) : QString();
}

qint64 FileSystem::steadyNow()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // The monotonic clock is not moved by changes to the wall clock, so deadlines built on it stay
    // right.
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void FileSystem::pause(qint64 milliseconds)
{
    // 1500 ms becomes 1 s and 500000000 ns; nanosleep writes the time still left back into wait,
    // so an interrupted sleep resumes for the rest only.
    timespec wait{time_t(milliseconds / 1000), long(milliseconds % 1000) * 1000000};
    while (::nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}
