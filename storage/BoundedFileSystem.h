#pragma once

#include "storage/FileSystem.h"

#include <functional>
#include <memory>

// Another file system's calls, each made on a worker thread and waited for
// at most a bound, so that a file server that stops answering never holds
// the caller longer. A call that outlasts the bound fails with ETIMEDOUT;
// until it returns, every further call fails at once with ETIMEDOUT too, so
// that nothing more is sent to a server that did not answer. A file opened
// after the caller gave up on it is closed, and a file made is removed again.
// Calls on this computer alone (its clock, its processes) are made on the caller's thread.
class BoundedFileSystem : public FileSystem
{
public:
    BoundedFileSystem(FileSystem &inner, qint64 boundMilliseconds);
    ~BoundedFileSystem() override;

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

    QString processSpace() override;
    qint64 processId() override;
    QString processStart(qint64 pid) override;
    qint64 steadyNow() override;
    void pause(qint64 milliseconds) override;

private:
    class Worker;

    // Runs the call on the worker; false, with errno set to ETIMEDOUT, when
    // it did not return within the bound or an earlier call is still out,
    // and then undo runs once it returns. Otherwise errno is the call's own.
    bool run(std::function<void()> call, std::function<void()> undo = {});
    // The call's result, or failed when it was not had within the bound; a
    // result had too late is given to undo.
    template <typename Result>
    Result bounded(Result failed, std::function<Result()> call, std::function<void(const Result &)> undo = {});
    // Closes a file opened too late.
    std::function<void(const int &)> closing();

    FileSystem &m_inner;
    qint64 m_bound;
    std::shared_ptr<Worker> m_worker;
};
