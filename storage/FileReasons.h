#pragma once

#include "contracts/Failure.h"
#include "storage/FileSystem.h"

#include <QString>

// The words that tell a teacher why a step on a record file failed, and the
// path as the system writes it.
namespace filereasons {

// The path cleaned, with the system's own separators.
QString nativePath(const QString &path);
// The absolute path of the folder that holds the path.
QString folderOf(const QString &path);
// The error that what lies on the way to the folder gives a file step in it,
// or 0 when the folder is there.
int errorOnTheWayTo(FileSystem &system, const QString &folder);
// Why a file step on the path failed with the C library's error number, in
// words a teacher can act on.
QString forError(FileSystem &system, const QString &path, int error);
// Whether the error says that the drive or the file server that holds a
// path did not answer or is not there.
bool isUnreachableError(int error);
// The failure of a file step on the path, in words a teacher can act on;
// it names shown, the path or its folder.
Failure failure(FileSystem &system, const QString &shown, const QString &path, int error);
// Why what lies at a path is no file to read or replace, in words a teacher
// can act on; nothing for a regular file or for nothing there.
QString forKind(FileSystem::Kind kind);

} // namespace filereasons
