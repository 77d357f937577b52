#include "storage/FileSystem.h"

FileSystem::~FileSystem() = default;

FileSystem &FileSystem::native()
{
    static FileSystem system;
    return system;
}
