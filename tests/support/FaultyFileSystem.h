#pragma once

#include "storage/FileSystem.h"

// The system's file calls, with one step of those that change the disk
// (create, write, sync, close, rename, link, unlink, mkdir) made to go wrong: the
// process is killed there, as by a crash or a power cut, or the step fails
// as on a full disk. Steps are counted from arm().
class FaultyFileSystem : public FileSystem
{
public:
    enum class Fault { Kill, DiskFull };

    // Makes the given step, counted from 1, go wrong.
    void arm(int step, Fault fault);
    // How many steps have been taken since arm().
    int steps() const { return m_steps; }

    int createNew(const QString &path) override;
    qint64 write(int fd, const char *data, qint64 count) override;
    bool sync(int fd) override;
    bool close(int fd) override;
    bool replace(const QString &from, const QString &to) override;
    bool linkNew(const QString &from, const QString &to) override;
    bool syncFolder(const QString &folder) override;
    bool remove(const QString &path) override;
    bool makeFolder(const QString &path) override;

private:
    // Whether the step may go ahead; kills the process at the armed step.
    bool allowed();

    int m_armedStep = 0;
    Fault m_fault = Fault::Kill;
    int m_steps = 0;
    bool m_armed = false;
};
