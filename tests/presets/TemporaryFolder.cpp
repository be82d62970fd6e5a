/*
 * Gives each test a directory of its own and small helpers for raw file access. Folders are
 * created through JUCE, while contents go through standard streams, so bytes such as CR LF reach
 * the disk unchanged.
 */
#include "TemporaryFolder.h"

#include <fstream>
#include <sys/stat.h>

// The random UUID keeps tests that run at the same time out of each other's folders.
TemporaryFolder::TemporaryFolder()
    : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                  .getChildFile ("kestrune-presets-test-" + juce::Uuid().toString()))
{
    folder.createDirectory();
}

TemporaryFolder::~TemporaryFolder()
{
    // Passing false means links are not followed, which matters because tests place links here
    // that point back to the folder itself.
    folder.deleteRecursively (false);
}

std::string TemporaryFolder::makeFolder (const std::string& relativePath) const
{
    const juce::File child = folder.getChildFile (juce::String::fromUTF8 (relativePath.c_str()));
    child.createDirectory();
    return pathOf (relativePath);
}

std::string TemporaryFolder::writeFile (const std::string& relativePath, const std::string& bytes) const
{
    // An output stream does not create directories, so the parents must exist before writeBytes
    // runs.
    folder.getChildFile (juce::String::fromUTF8 (relativePath.c_str())).getParentDirectory().createDirectory();
    writeBytes (pathOf (relativePath), bytes);
    return pathOf (relativePath);
}

std::string readBytes (const std::string& path)
{
    std::ifstream input (path, std::ios::binary);
    std::string bytes;
    char buffer[4096];

    // The last, partial read sets the fail state but still delivers bytes, which gcount() reports.
    // A file of 5000 bytes gives 4096, then a failed read with 904, then 0, which ends the loop.
    while (input.read (buffer, sizeof (buffer)) || input.gcount() > 0)
        bytes.append (buffer, static_cast<size_t> (input.gcount()));

    return bytes;
}

void writeBytes (const std::string& path, const std::string& bytes)
{
    std::ofstream output (path, std::ios::binary | std::ios::trunc);
    output << bytes;
}

bool fileExists (const std::string& path)
{
    struct stat info = {};

    // lstat looks at the entry itself, so a broken link counts as existing, and so does a folder.
    return lstat (path.c_str(), &info) == 0;
}
