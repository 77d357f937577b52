#pragma once

#include "storage/FileSystem.h"

#include <condition_variable>
#include <mutex>

// The system's file calls, on a file server that can stop answering: once
// stalled, every call on a file waits until thawed, as on a server stopped
// mid-session; then it is made as usual.
class StallingFileSystem : public FileSystem
{
public:
    // From now on, every call on a file waits for thaw().
    void stall();
    void thaw();
    // How many calls arrived while the server was stalled.
    int stalledCalls() const;
    // Waits until every call made so far has returned.
    void waitUntilAnswered();

    Kind kindAt(const QString &path) override;
    Kind kindOf(int fd) override;
    int openForReading(const QString &path, bool followLinks = true) override;
    int openForAppending(const QString &path) override;
    bool isLink(const QString &path) override;
    qint64 modifiedAt(const QString &path) override;
    int createNew(const QString &path) override;
    void copyPermissions(int fd, const QString &path) override;
    qint64 size(int fd) override;
    qint64 read(int fd, char *data, qint64 count) override;
    qint64 write(int fd, const char *data, qint64 count) override;
    bool sync(int fd) override;
    bool close(int fd) override;
    bool replace(const QString &from, const QString &to) override;
    bool linkNew(const QString &from, const QString &to) override;
    bool syncFolder(const QString &folder) override;
    bool remove(const QString &path) override;
    bool makeFolder(const QString &path) override;
    QStringList fileNames(const QString &folder) override;
    int whyNotWritable(const QString &path) override;

private:
    // One call on a file, from its arrival, which waits while the server is
    // stalled, to its return.
    class Answer
    {
    public:
        explicit Answer(StallingFileSystem &system);
        ~Answer();

    private:
        StallingFileSystem &m_system;
    };

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stalled = false;
    int m_stalledCalls = 0;
    // Calls made and not yet returned.
    int m_inCall = 0;
};
