#pragma once

#include <memory>
#include <string>

/** Reads the entries of one directory, in the order in which the file system lists them.

    The listing includes "." and "..". Paths and names are UTF-8 on every platform.
    A symbolic link (or, on Windows, a junction) that points to a directory is reported as
    EntryKind::other, so a walk that only descends into directories never follows a link and
    cannot loop through a link cycle. A link to a regular file is reported as a regular file.
*/
class DirectoryReader
{
public:
    enum class EntryKind
    {
        directory,
        regularFile,
        other
    };

    struct Entry
    {
        std::string name;
        EntryKind kind = EntryKind::other;
    };

    /** Opens the directory. The reader stays closed when the path is empty, does not exist or
        cannot be listed.
    */
    explicit DirectoryReader (const std::string& path);

    /** Closes the directory. */
    ~DirectoryReader();

    DirectoryReader (const DirectoryReader&) = delete;
    DirectoryReader& operator= (const DirectoryReader&) = delete;

    bool isOpen() const noexcept { return handle != nullptr; }

    /** Reads the next entry into `entry`; false at the end of the listing or when closed. */
    bool readNextEntry (Entry& entry);

private:
    struct Handle;
    std::unique_ptr<Handle> handle;
};
