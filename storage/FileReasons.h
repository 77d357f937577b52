#pragma once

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
int errorOnTheWayTo(const QString &folder);
// Why a file step on the path failed with the C library's error number, in
// words a teacher can act on.
QString forError(FileSystem &system, const QString &path, int error);
// Why what lies at a path is no file to read or replace, in words a teacher
// can act on; nothing for a regular file or for nothing there.
QString forKind(FileSystem::Kind kind);

} // namespace filereasons
