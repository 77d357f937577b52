#include "storage/FileSystem.h"

#include <QThread>

FileSystem::~FileSystem() = default;

FileSystem &FileSystem::native()
{
    static FileSystem system;
    return system;
}

void FileSystem::pause(std::chrono::milliseconds time)
{
    QThread::msleep(static_cast<unsigned long>(time.count()));
}
