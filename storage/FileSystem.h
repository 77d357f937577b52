#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The calls on files that the record store makes, over each system's own.
// The game uses native(); a test may put a subclass in its place to fail or
// to stop the process at any step. A call that fails returns -1 or false and
// leaves the reason in errno, with the C library's error numbers on every
// system; an error the C library has no number for is given as
// systemErrorBase plus the system's own number.
class FileSystem
{
public:
    // Where the system's own error numbers start in errno.
    static constexpr int systemErrorBase = 0x10000;

    // What lies at a path, following symbolic links. Missing also stands for
    // a path that could not be looked at; errno then says why.
    enum class Kind { Missing, Regular, Folder, DanglingLink, Fifo, Device, Socket, Other };

    virtual ~FileSystem();

    // The system's own calls.
    static FileSystem &native();

    virtual Kind kindAt(const QString &path);
    virtual Kind kindOf(int fd);
    // Opens for reading without waiting for a writer, as a FIFO would make it;
    // without followLinks a symbolic link fails to open with ELOOP.
    virtual int openForReading(const QString &path, bool followLinks = true);
    // Opens an existing file for adding to its end (read and write: some
    // network file systems refuse a descriptor for appending alone).
    virtual int openForAppending(const QString &path);
    // Whether the path itself is a symbolic link, whatever it points to.
    virtual bool isLink(const QString &path);
    // When the file's content last changed, in milliseconds since 1970, by
    // the clock of the computer that keeps the file; -1 when unknown.
    virtual qint64 modifiedAt(const QString &path);
    // Creates a new file for writing with the usual permissions; fails with
    // EEXIST when anything, a dangling link included, has the name already.
    virtual int createNew(const QString &path);
    // Gives the new file the permissions of the regular file at path, where
    // the system keeps them.
    virtual void copyPermissions(int fd, const QString &path);
    virtual qint64 size(int fd);
    // Reads or writes up to count bytes; gives how many it moved.
    virtual qint64 read(int fd, char *data, qint64 count);
    virtual qint64 write(int fd, const char *data, qint64 count);
    // Has every byte written reach the disk itself.
    virtual bool sync(int fd);
    virtual bool close(int fd);
    // Puts the file at from in the place of the file at to in one step.
    virtual bool replace(const QString &from, const QString &to);
    // Gives the file at from a second name, to, in one step; fails with
    // EEXIST when anything has that name already, and with another error
    // where the file system has no such links.
    virtual bool linkNew(const QString &from, const QString &to);
    // Has the directory's entries reach the disk, where the system needs it.
    virtual bool syncFolder(const QString &folder);
    virtual bool remove(const QString &path);
    // Creates one directory whose parent exists.
    virtual bool makeFolder(const QString &path);
    // The names of the files in a directory, hidden ones included; none when
    // it cannot be read.
    virtual QStringList fileNames(const QString &folder);
    // EROFS when the file or directory lies on a read-only file system,
    // EACCES when this user may not write to it, otherwise 0.
    virtual int whyNotWritable(const QString &path);

    // Names the set of process ids this process belongs to: it differs
    // between computers, cloned ones with one host name included, between
    // boots, and between process namespaces of one kernel.
    virtual QString processSpace();
    virtual qint64 processId();
    // When the process with this id started, in the system's own words;
    // empty when no process has the id (a later process with the id gives
    // another time), "*" when one runs but its start cannot be known.
    virtual QString processStart(qint64 pid);
    // A steady clock of this computer in milliseconds, and a pause on it.
    virtual qint64 steadyNow();
    virtual void pause(qint64 milliseconds);
};
