#pragma once

#include "storage/FileSystem.h"

#include <functional>

// Runs a file step again while it fails because another program holds the
// file for a moment, as an antivirus or another computer of the lab does,
// for about two seconds in all; then gives up, with EBUSY left in errno.
bool retryWhileBusy(FileSystem &system, const std::function<bool()> &step);
