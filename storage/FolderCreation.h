#pragma once

#include "storage/FileSystem.h"

#include <QString>

// Creates the folder and the folders above it that are missing; fails with
// a Failure that names the folder and the reason.
void makeFolderWithParents(FileSystem &system, const QString &path);
