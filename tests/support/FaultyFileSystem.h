#pragma once

#include "storage/FileSystem.h"

// The system's file calls, with one step of those that change the disk
// (create, write, sync, close, rename, link, unlink, mkdir) made to go wrong: the
// process is killed there, as by a crash or a power cut, or the step fails
// as on a full disk. Steps are counted from arm(). A file may also be held
// busy by another program for a number of tries, and pauses are counted,
// not waited.
class FaultyFileSystem : public FileSystem
{
public:
    enum class Fault { Kill, DiskFull };

    // Makes the given step, counted from 1, go wrong.
    void arm(int step, Fault fault);
    // How many steps have been taken since arm().
    int steps() const { return m_steps; }
    // Opening, creating, renaming onto or removing a file of this name fails
    // as for a file in use, that many times.
    void holdBusy(const QString &fileName, int tries);
    // How many pauses the game made before trying a step again.
    int pauses() const { return m_pauses; }

    int openForReading(const QString &path, bool followLinks = true) override;
    int createNew(const QString &path) override;
    qint64 write(int fd, const char *data, qint64 count) override;
    bool sync(int fd) override;
    bool close(int fd) override;
    bool replace(const QString &from, const QString &to) override;
    bool linkNew(const QString &from, const QString &to) override;
    bool syncFolder(const QString &folder) override;
    bool remove(const QString &path) override;
    bool makeFolder(const QString &path) override;
    void pause(qint64 milliseconds) override;

private:
    // Whether the step may go ahead; kills the process at the armed step.
    bool allowed();
    // Whether the step on the path may go ahead, the file not being held.
    bool notHeld(const QString &path);

    int m_armedStep = 0;
    Fault m_fault = Fault::Kill;
    int m_steps = 0;
    bool m_armed = false;
    QString m_busyName;
    int m_busyTries = 0;
    int m_pauses = 0;
};
