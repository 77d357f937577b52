#pragma once

#include <QString>

// The few calls on files that the record store makes, over each system's own.
// A call that fails returns -1 or false and leaves the reason in errno, with
// the C library's error numbers on every system.
namespace NativeFile {

int openForReading(const QString &path);
// Creates the file empty when it is missing.
int openForAppending(const QString &path);
// Creates a file of its own beside path, named path, a dot and six letters
// or digits, and puts that name in temporaryPath.
int createTemporary(const QString &path, QString &temporaryPath);
// Gives the new file the permissions of the file at path, where the system
// keeps them, or the usual ones for a new file.
void copyPermissions(int fd, const QString &path);
bool isFolder(int fd);
qint64 size(int fd);
// Reads or writes up to count bytes; gives how many it moved.
qint64 read(int fd, char *data, qint64 count);
qint64 write(int fd, const char *data, qint64 count);
// Has every byte written on the disk itself.
bool sync(int fd);
bool close(int fd);
// Puts the file at from in the place of the file at to in one step.
bool replace(const QString &from, const QString &to);
// Has the folder's list of names on the disk, where the system needs it.
void syncFolder(const QString &folder);
void remove(const QString &path);
bool canWrite(const QString &path);

} // namespace NativeFile
