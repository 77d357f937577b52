#pragma once

#include "storage/FileSystem.h"

#include <QLockFile>
#include <QString>
#include <chrono>

// Keeps two games from checking and saving the record at the same time: a
// lock file beside the score file, held by one game at a time. A lock whose
// holder has gone is taken over, from the process and computer that the lock
// file names, also where the file system's own locks do not work.
class RecordLock
{
public:
    RecordLock(FileSystem &system, const QString &scoreFile);

    // The lock file for the score file.
    static QString pathFor(const QString &scoreFile);

    // Takes the lock if nobody holds it now; never waits.
    bool tryNow();
    // Waits at most the given time for the lock; fails with a Failure that
    // says why the lock could not be had.
    void acquire(std::chrono::milliseconds wait);

private:
    bool tryFor(std::chrono::milliseconds wait);
    bool takeOverFromGoneHolder();
    [[noreturn]] void fail();

    FileSystem &m_system;
    QString m_scoreFile;
    QLockFile m_lock;
};
