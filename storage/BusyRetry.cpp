#include "storage/BusyRetry.h"

#include <cerrno>

namespace {

// How long to wait between tries, and how many tries after the first: a scan
// or another computer's read of a record file is over well within this.
constexpr qint64 busyPause = 50;
constexpr int busyRetries = 40;

} // namespace

bool retryWhileBusy(FileSystem &system, const std::function<bool()> &step)
{
    for (int retry = 0;; ++retry) {
        if (step())
            return true;
        if (errno != EBUSY || retry == busyRetries)
            return false;
        system.pause(busyPause);
    }
}
