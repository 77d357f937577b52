/*
 * Wraps the native file calls for tests. Every call that changes the disk first passes through
 * allowed, which counts steps from arm and at the armed step either kills the process or fails
 * with ENOSPC. Calls on a path first pass through notHeld, which fails with EBUSY while a named
 * file is held busy. pause only counts.
 */
#include "FaultyFileSystem.h"

#include <QFileInfo>

#include <cerrno>
#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <csignal>
#include <unistd.h>
#endif

// Restarts the step count, so the armed step counts from this call, not from process start.
void FaultyFileSystem::arm(int step, Fault fault)
{
    m_armedStep = step;
    m_fault = fault;
    m_steps = 0;
    m_armed = true;
}

bool FaultyFileSystem::allowed()
{
    // Only the exact armed step fails. For example, after arm(3, DiskFull) steps 1 and 2 pass,
    // step 3 fails and step 4 onward pass again.
    if (!m_armed || ++m_steps != m_armedStep)
        return true;
    if (m_fault == Fault::Kill) {
#ifdef Q_OS_WIN
        ::TerminateProcess(::GetCurrentProcess(), 9);
#else
        ::kill(::getpid(), SIGKILL);
#endif
    }
    errno = ENOSPC;
    return false;
}

void FaultyFileSystem::holdBusy(const QString &fileName, int tries)
{
    m_busyName = fileName;
    m_busyTries = tries;
}

bool FaultyFileSystem::notHeld(const QString &path)
{
    // Matches by file name alone, in any folder. With holdBusy(name, 2), the first two matching
    // calls fail with EBUSY and the third goes through.
    if (m_busyTries == 0 || QFileInfo(path).fileName() != m_busyName)
        return true;
    --m_busyTries;
    errno = EBUSY;
    return false;
}

void FaultyFileSystem::pause(qint64)
{
    ++m_pauses;
}

int FaultyFileSystem::openForReading(const QString &path, bool followLinks)
{
    // Opening for reading can be held busy but is not a counted step.
    return notHeld(path) ? FileSystem::openForReading(path, followLinks) : -1;
}

int FaultyFileSystem::createNew(const QString &path)
{
    // notHeld is checked first, so a busy refusal ends the && chain without using up a step.
    return notHeld(path) && allowed() ? FileSystem::createNew(path) : -1;
}

qint64 FaultyFileSystem::write(int fd, const char *data, qint64 count)
{
    return allowed() ? FileSystem::write(fd, data, count) : -1;
}

bool FaultyFileSystem::sync(int fd)
{
    return allowed() && FileSystem::sync(fd);
}

bool FaultyFileSystem::close(int fd)
{
    // On an injected failure the real close still runs, so the descriptor is released even though
    // false is returned.
    if (allowed())
        return FileSystem::close(fd);
    // The descriptor is gone all the same, as after a failed close.
    FileSystem::close(fd);
    errno = ENOSPC;
    return false;
}

bool FaultyFileSystem::replace(const QString &from, const QString &to)
{
    return notHeld(to) && allowed() && FileSystem::replace(from, to);
}

bool FaultyFileSystem::syncFolder(const QString &folder)
{
    return allowed() && FileSystem::syncFolder(folder);
}

bool FaultyFileSystem::remove(const QString &path)
{
    return notHeld(path) && allowed() && FileSystem::remove(path);
}

bool FaultyFileSystem::makeFolder(const QString &path)
{
    return allowed() && FileSystem::makeFolder(path);
}

bool FaultyFileSystem::linkNew(const QString &from, const QString &to)
{
    return allowed() && FileSystem::linkNew(from, to);
}
