#include "storage/RecordLock.h"

#include "contracts/Failure.h"
#include "storage/FileReasons.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>

using filereasons::nativePath;

RecordLock::RecordLock(FileSystem &system, const QString &scoreFile)
    : m_system(system), m_scoreFile(scoreFile), m_lock(pathFor(scoreFile))
{
}

QString RecordLock::pathFor(const QString &scoreFile)
{
    return scoreFile + QStringLiteral(".lock");
}

bool RecordLock::tryNow()
{
    return tryFor(std::chrono::milliseconds::zero());
}

void RecordLock::acquire(std::chrono::milliseconds wait)
{
    if (!tryFor(wait))
        fail();
}

bool RecordLock::tryFor(std::chrono::milliseconds wait)
{
    // Something that is no lock file never goes away by itself.
    if (m_system.kindAt(m_lock.fileName()) != FileSystem::Kind::Missing
        && m_system.kindAt(m_lock.fileName()) != FileSystem::Kind::Regular)
        return false;
    if (m_lock.tryLock(wait))
        return true;
    return m_lock.error() == QLockFile::LockFailedError && takeOverFromGoneHolder() && m_lock.tryLock(0);
}

bool RecordLock::takeOverFromGoneHolder()
{
    // Qt takes over such a lock itself where the file system locks files;
    // elsewhere the lock file's own record of its holder tells.
    qint64 pid = 0;
    QString host;
    QString program;
    if (!m_lock.getLockInfo(&pid, &host, &program) || host != QSysInfo::machineHostName()
        || m_system.processRunning(pid, program))
        return false;
    // Read again just before removing, so that a lock that another game has
    // just taken over stays.
    qint64 pidNow = 0;
    if (!m_lock.getLockInfo(&pidNow, &host, &program) || pidNow != pid)
        return false;
    return m_system.remove(m_lock.fileName());
}

void RecordLock::fail()
{
    const QString lockFile = m_lock.fileName();
    const QString notALockFile = filereasons::forKind(m_system.kindAt(lockFile));
    if (!notALockFile.isEmpty())
        throw Failure::file(nativePath(lockFile), notALockFile);
    if (m_lock.error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host;
        QString program;
        if (m_lock.getLockInfo(&pid, &host, &program))
            throw Failure::file(nativePath(m_scoreFile),
                                QStringLiteral("un'altra partita (processo %1 sul computer %2) sta salvando il "
                                               "record e non ha finito")
                                    .arg(pid)
                                    .arg(host));
        throw Failure::file(nativePath(m_scoreFile),
                            QStringLiteral("un'altra partita sta salvando il record e non ha finito"));
    }
    // The lock file could not be made: the reason lies with the directory,
    // or, with the directory in place and writable, a full disk.
    const QString folder = QFileInfo(m_scoreFile).absolutePath();
    const int notWritable = m_system.whyNotWritable(folder);
    const int error = !QFileInfo(folder).isDir() ? ENOENT : notWritable != 0 ? notWritable : ENOSPC;
    throw Failure::file(nativePath(m_scoreFile), filereasons::forError(m_system, lockFile, error));
}
