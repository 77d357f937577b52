/*
 * Passes each file call to the base FileSystem, holding it back while a test has the server
 * stalled. Every override first builds an Answer, which counts the call as in progress, blocks it
 * while stalled and uncounts it once the base call returns. One mutex and one condition variable
 * tie stall, thaw, the stalled-call count and waitUntilAnswered together.
 */
#include "StallingFileSystem.h"

void StallingFileSystem::stall()
{
    const std::lock_guard lock(m_mutex);
    // Only calls that arrive from now on wait; a call already past the check in Answer goes on.
    m_stalled = true;
}

void StallingFileSystem::thaw()
{
    const std::lock_guard lock(m_mutex);
    // Wakes every blocked Answer at once, and any waitUntilAnswered caller, each of which rechecks
    // its own condition.
    m_stalled = false;
    m_changed.notify_all();
}

int StallingFileSystem::stalledCalls() const
{
    const std::lock_guard lock(m_mutex);
    return m_stalledCalls;
}

void StallingFileSystem::waitUntilAnswered()
{
    std::unique_lock lock(m_mutex);
    // Stalled calls are counted in m_inCall, so while calls wait on a stall this returns only
    // after thaw() and after those calls finish.
    m_changed.wait(lock, [this] { return m_inCall == 0; });
}

StallingFileSystem::Answer::Answer(StallingFileSystem &system) : m_system(system)
{
    std::unique_lock lock(m_system.m_mutex);
    // Counted before the stall check, so a call waiting on the stall also keeps waitUntilAnswered
    // waiting.
    ++m_system.m_inCall;
    if (!m_system.m_stalled)
        return;
    ++m_system.m_stalledCalls;
    // The predicate sends wakeups from other calls' returns, or spurious ones, back to waiting
    // until thawed.
    m_system.m_changed.wait(lock, [this] { return !m_system.m_stalled; });
}

StallingFileSystem::Answer::~Answer()
{
    const std::lock_guard lock(m_system.m_mutex);
    --m_system.m_inCall;
    // Wakes waitUntilAnswered to recheck the count; blocked Answers woken with it go back to
    // waiting.
    m_system.m_changed.notify_all();
}

FileSystem::Kind StallingFileSystem::kindAt(const QString &path)
{
    // The guard lives until the base call returns, so the whole call, not only its arrival, counts
    // as in progress; every override below works the same way.
    const Answer answered(*this);
    return FileSystem::kindAt(path);
}

FileSystem::Kind StallingFileSystem::kindOf(int fd)
{
    const Answer answered(*this);
    return FileSystem::kindOf(fd);
}

int StallingFileSystem::openForReading(const QString &path, bool followLinks)
{
    const Answer answered(*this);
    return FileSystem::openForReading(path, followLinks);
}

int StallingFileSystem::openForAppending(const QString &path)
{
    const Answer answered(*this);
    return FileSystem::openForAppending(path);
}

bool StallingFileSystem::isLink(const QString &path)
{
    const Answer answered(*this);
    return FileSystem::isLink(path);
}

qint64 StallingFileSystem::modifiedAt(const QString &path)
{
    const Answer answered(*this);
    return FileSystem::modifiedAt(path);
}

int StallingFileSystem::createNew(const QString &path)
{
    const Answer answered(*this);
    return FileSystem::createNew(path);
}

void StallingFileSystem::copyPermissions(int fd, const QString &path)
{
    const Answer answered(*this);
    FileSystem::copyPermissions(fd, path);
}

qint64 StallingFileSystem::size(int fd)
{
    const Answer answered(*this);
    return FileSystem::size(fd);
}

qint64 StallingFileSystem::read(int fd, char *data, qint64 count)
{
    const Answer answered(*this);
    return FileSystem::read(fd, data, count);
}

qint64 StallingFileSystem::write(int fd, const char *data, qint64 count)
{
    const Answer answered(*this);
    return FileSystem::write(fd, data, count);
}

bool StallingFileSystem::sync(int fd)
{
    const Answer answered(*this);
    return FileSystem::sync(fd);
}

bool StallingFileSystem::close(int fd)
{
    const Answer answered(*this);
    return FileSystem::close(fd);
}

bool StallingFileSystem::replace(const QString &from, const QString &to)
{
    const Answer answered(*this);
    return FileSystem::replace(from, to);
}

bool StallingFileSystem::linkNew(const QString &from, const QString &to)
{
    const Answer answered(*this);
    return FileSystem::linkNew(from, to);
}

bool StallingFileSystem::syncFolder(const QString &folder)
{
    const Answer answered(*this);
    return FileSystem::syncFolder(folder);
}

bool StallingFileSystem::remove(const QString &path)
{
    const Answer answered(*this);
    return FileSystem::remove(path);
}

bool StallingFileSystem::makeFolder(const QString &path)
{
    const Answer answered(*this);
    return FileSystem::makeFolder(path);
}

QStringList StallingFileSystem::fileNames(const QString &folder)
{
    const Answer answered(*this);
    return FileSystem::fileNames(folder);
}

int StallingFileSystem::whyNotWritable(const QString &path)
{
    const Answer answered(*this);
    return FileSystem::whyNotWritable(path);
}
