#pragma once

#include "storage/FileSystem.h"

#include <QByteArray>
#include <QString>
#include <chrono>

// Keeps two games from checking and saving the record at the same time: a
// lock file beside the score file, made with an exclusive create and held by
// one game at a time, on this computer or on any other that shares the
// folder. It relies on no lock service of the file system, which a network
// share may not offer or may not carry from one computer to another.
//
// The lock file names its holder: a random token, the host name, the process
// space (boot and process namespace, so that computers cloned from one image
// differ), the process id and the process's start time. A holder on this
// computer is gone when no process with its id and start time runs. A holder
// elsewhere cannot be asked: it counts as gone once its lock file has stayed
// unchanged for staleAfter, measured by the clock of the computer that keeps
// the folder (the modification time of a file just made there), never by
// this computer's clock, which may be minutes off. A holder changes its lock
// file whenever it confirms, just before it commits a save.
//
// A lock whose holder is gone is moved aside under a name of its own (a
// rename succeeds for exactly one of several games), checked to be the one
// judged gone, removed, and made anew.
class RecordLock
{
public:
    // How long another computer's lock may stay unchanged before its holder
    // counts as gone. A waiting game counts the time the lock was unchanged
    // before it began to wait, so a save that finds a lock left by a game
    // switched off at least staleAfter ago takes it at once, and one that
    // finds a younger lock waits its own time and reports. Long beyond the
    // slowest save the share allows (a save stalled 25 s must keep its lock),
    // short enough that a class does not wait long after a computer died.
    static constexpr std::chrono::milliseconds staleAfter{30000};

    RecordLock(FileSystem &system, const QString &scoreFile);
    // Lets go of the lock, if this game still holds it.
    ~RecordLock();
    RecordLock(const RecordLock &) = delete;
    RecordLock &operator=(const RecordLock &) = delete;

    // The lock file for the score file.
    static QString pathFor(const QString &scoreFile);

    // Takes the lock if nobody holds it now; never waits.
    bool tryNow();
    // Waits at most the given time for the lock; fails with a Failure that
    // says why the lock could not be had.
    void acquire(std::chrono::milliseconds wait);
    // Shows that the holder is alive and checks that the lock is still this
    // game's; fails with a Failure when another game took it over.
    void confirm();

private:
    enum class Attempt { Taken, Held, Failed };

    bool tryFor(std::chrono::milliseconds wait);
    Attempt attempt();
    Attempt create();
    bool writeNew(const QString &path);
    bool holderGone(const QByteArray &content);
    bool takeOver(const QByteArray &content);
    QByteArray readAt(const QString &path);
    qint64 folderNow();
    bool stillNamesThisGame();
    void release();
    [[noreturn]] void fail();

    FileSystem &m_system;
    QString m_scoreFile;
    QString m_path;
    QByteArray m_content;
    bool m_held = false;
    // Why the last attempt failed: an error number of the file layer.
    int m_error = 0;
    // What the lock file held when the last attempt found it held.
    QByteArray m_holder;
};
