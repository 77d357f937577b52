#include "storage/FileSystem.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

namespace {

std::wstring wide(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// The C library's error number for what the system said went wrong.
int errorNumberOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_ACCESS_DENIED:
        return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_DELETE_PENDING:
        return EBUSY;
    case ERROR_INVALID_DRIVE:
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
        return ENODEV;
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
    case ERROR_NETWORK_UNREACHABLE:
    case ERROR_HOST_UNREACHABLE:
    case ERROR_SEM_TIMEOUT:
    case ERROR_NO_NET_OR_BAD_PATH:
    case ERROR_BAD_NET_RESP:
        return ENETUNREACH;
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
        return FileSystem::systemErrorBase + int(error);
    }
}

bool failed()
{
    errno = errorNumberOf(::GetLastError());
    return false;
}

FileSystem::Kind kindOfHandle(HANDLE handle)
{
    switch (::GetFileType(handle)) {
    case FILE_TYPE_DISK: {
        BY_HANDLE_FILE_INFORMATION information{};
        if (!::GetFileInformationByHandle(handle, &information))
            return FileSystem::Kind::Other;
        return (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileSystem::Kind::Folder
                                                                              : FileSystem::Kind::Regular;
    }
    case FILE_TYPE_PIPE:
        return FileSystem::Kind::Fifo;
    case FILE_TYPE_CHAR:
        return FileSystem::Kind::Device;
    default:
        return FileSystem::Kind::Other;
    }
}

// A C descriptor of the file opened by CreateFileW, which, unlike the C
// library, tells a file in use from one this user may not open. Other programs
// may read, write, rename and delete the file meanwhile, and no child process
// inherits it.
int openDescriptor(const QString &path, DWORD access, DWORD disposition, int flags)
{
    HANDLE handle = ::CreateFileW(wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        failed();
        return -1;
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
    if (fd < 0) {
        ::CloseHandle(handle);
        errno = EMFILE;
    }
    return fd;
}

} // namespace

FileSystem::Kind FileSystem::kindAt(const QString &path)
{
    const DWORD attributes = ::GetFileAttributesW(wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        errno = errorNumberOf(::GetLastError());
        return Kind::Missing;
    }
    // A link is followed: what counts is what it points to.
    HANDLE handle = ::CreateFileW(wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? Kind::DanglingLink : Kind::Other;
    const Kind kind = kindOfHandle(handle);
    ::CloseHandle(handle);
    return kind;
}

FileSystem::Kind FileSystem::kindOf(int fd)
{
    return kindOfHandle(reinterpret_cast<HANDLE>(::_get_osfhandle(fd)));
}

int FileSystem::openForReading(const QString &path, bool followLinks)
{
    if (!followLinks && isLink(path)) {
        errno = ELOOP;
        return -1;
    }
    return openDescriptor(path, GENERIC_READ, OPEN_EXISTING, _O_RDONLY | _O_BINARY);
}

int FileSystem::openForAppending(const QString &path)
{
    return openDescriptor(path, GENERIC_READ | FILE_APPEND_DATA, OPEN_EXISTING, _O_RDWR | _O_APPEND | _O_BINARY);
}

bool FileSystem::isLink(const QString &path)
{
    const DWORD attributes = ::GetFileAttributesW(wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

qint64 FileSystem::modifiedAt(const QString &path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(wide(path).c_str(), GetFileExInfoStandard, &data))
        return -1;
    const quint64 ticks = (quint64(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    // From 100 ns steps since 1601 to milliseconds since 1970.
    return qint64(ticks / 10000) - 11644473600000LL;
}

int FileSystem::createNew(const QString &path)
{
    return openDescriptor(path, GENERIC_WRITE, CREATE_NEW, _O_WRONLY | _O_BINARY);
}

void FileSystem::copyPermissions(int, const QString &)
{
    // Windows keeps the permissions in the directory's access list, which the
    // new file already inherits.
}

qint64 FileSystem::size(int fd)
{
    struct _stat64 status
    { };
    return ::_fstat64(fd, &status) == 0 ? qint64(status.st_size) : -1;
}

qint64 FileSystem::read(int fd, char *data, qint64 count)
{
    return ::_read(fd, data, unsigned(qMin<qint64>(count, 1 << 30)));
}

qint64 FileSystem::write(int fd, const char *data, qint64 count)
{
    return ::_write(fd, data, unsigned(qMin<qint64>(count, 1 << 30)));
}

bool FileSystem::sync(int fd)
{
    return ::_commit(fd) == 0;
}

bool FileSystem::close(int fd)
{
    return ::_close(fd) == 0;
}

bool FileSystem::replace(const QString &from, const QString &to)
{
    // MOVEFILE_WRITE_THROUGH returns only once the new name is on the disk.
    if (::MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    const DWORD error = ::GetLastError();
    // A file that another program holds open without letting it be deleted
    // cannot be replaced either, and the system says only "access denied":
    // asking to delete it tells a file in use from a file this user may not
    // touch.
    if (error == ERROR_ACCESS_DENIED) {
        HANDLE target = ::CreateFileW(wide(to).c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (target == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_SHARING_VIOLATION) {
            errno = EBUSY;
            return false;
        }
        if (target != INVALID_HANDLE_VALUE)
            ::CloseHandle(target);
    }
    errno = errorNumberOf(error);
    return false;
}

bool FileSystem::linkNew(const QString &from, const QString &to)
{
    return ::CreateHardLinkW(wide(to).c_str(), wide(from).c_str(), nullptr) ? true : failed();
}

bool FileSystem::syncFolder(const QString &)
{
    // Every rename is written through already.
    return true;
}

bool FileSystem::remove(const QString &path)
{
    return ::DeleteFileW(wide(path).c_str()) ? true : failed();
}

bool FileSystem::makeFolder(const QString &path)
{
    return ::CreateDirectoryW(wide(path).c_str(), nullptr) ? true : failed();
}

int FileSystem::whyNotWritable(const QString &path)
{
    if (::_waccess(wide(path).c_str(), 2) == 0)
        return 0;
    return errno == EROFS || errno == EACCES ? errno : 0;
}

QString FileSystem::processSpace()
{
    // Computers cloned from one image share their machine id; the moment of
    // the boot, to the second, tells them apart. A boot time read a second
    // off only makes this computer's own lock wait like another's.
    HKEY key = nullptr;
    wchar_t guid[64] = {};
    DWORD size = sizeof guid;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Cryptography", 0, KEY_READ | KEY_WOW64_64KEY, &key)
        != ERROR_SUCCESS)
        return {};
    const bool read = ::RegQueryValueExW(key, L"MachineGuid", nullptr, nullptr, reinterpret_cast<BYTE *>(guid), &size)
                      == ERROR_SUCCESS;
    ::RegCloseKey(key);
    if (!read)
        return {};
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    const quint64 seconds = ((quint64(now.dwHighDateTime) << 32) | now.dwLowDateTime) / 10000000;
    return QString::fromWCharArray(guid) + QLatin1Char('/') + QString::number(seconds - ::GetTickCount64() / 1000);
}

qint64 FileSystem::processId()
{
    return qint64(::GetCurrentProcessId());
}

QString FileSystem::processStart(qint64 pid)
{
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (process == nullptr)
        return ::GetLastError() == ERROR_ACCESS_DENIED ? QStringLiteral("*") : QString();
    DWORD exitCode = 0;
    FILETIME created{}, exited{}, kernel{}, user{};
    const bool running = ::GetExitCodeProcess(process, &exitCode) && exitCode == STILL_ACTIVE
                         && ::GetProcessTimes(process, &created, &exited, &kernel, &user);
    ::CloseHandle(process);
    if (!running)
        return {};
    return QString::number((quint64(created.dwHighDateTime) << 32) | created.dwLowDateTime);
}

qint64 FileSystem::steadyNow()
{
    return qint64(::GetTickCount64());
}

void FileSystem::pause(qint64 milliseconds)
{
    ::Sleep(DWORD(milliseconds));
}
