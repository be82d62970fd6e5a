#include "DirectoryReader.h"

#ifndef _WIN32

#include <dirent.h>
#include <sys/stat.h>

struct DirectoryReader::Handle
{
    DIR* directory = nullptr;
    std::string path;
};

namespace
{
// A symbolic link counts as a regular file when it points to one, as on Windows, where a file
// link carries no directory attribute. A link to a directory is never reported as a directory,
// so the preset walk does not follow it and a link cycle cannot make it loop.
DirectoryReader::EntryKind kindOfLinkTarget (const std::string& entryPath)
{
    struct stat target = {};

    if (stat (entryPath.c_str(), &target) == 0 && S_ISREG (target.st_mode))
        return DirectoryReader::EntryKind::regularFile;

    return DirectoryReader::EntryKind::other;
}

// For file systems that leave d_type unknown: lstat, so that a link is seen as a link.
DirectoryReader::EntryKind kindFromLstat (const std::string& entryPath)
{
    struct stat info = {};

    if (lstat (entryPath.c_str(), &info) != 0)
        return DirectoryReader::EntryKind::other;

    if (S_ISDIR (info.st_mode))
        return DirectoryReader::EntryKind::directory;

    if (S_ISREG (info.st_mode))
        return DirectoryReader::EntryKind::regularFile;

    if (S_ISLNK (info.st_mode))
        return kindOfLinkTarget (entryPath);

    return DirectoryReader::EntryKind::other;
}

DirectoryReader::EntryKind kindOf (const dirent& entry, const std::string& directoryPath)
{
    switch (entry.d_type)
    {
        case DT_DIR: return DirectoryReader::EntryKind::directory;
        case DT_REG: return DirectoryReader::EntryKind::regularFile;
        case DT_LNK: return kindOfLinkTarget (directoryPath + "/" + entry.d_name);
        case DT_UNKNOWN: return kindFromLstat (directoryPath + "/" + entry.d_name);
        default: return DirectoryReader::EntryKind::other;
    }
}
} // namespace

DirectoryReader::DirectoryReader (const std::string& path)
{
    if (path.empty())
        return;

    if (DIR* directory = opendir (path.c_str()))
        handle.reset (new Handle { directory, path });
}

DirectoryReader::~DirectoryReader()
{
    if (handle != nullptr)
        closedir (handle->directory);
}

bool DirectoryReader::readNextEntry (Entry& entry)
{
    if (handle == nullptr)
        return false;

    const dirent* next = readdir (handle->directory);

    if (next == nullptr)
        return false;

    entry.name = next->d_name;
    entry.kind = kindOf (*next, handle->path);
    return true;
}

#endif
