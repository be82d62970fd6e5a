#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** A fresh, empty folder in the system's temporary directory, deleted with everything in it
    when the object goes away.
*/
class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();

    TemporaryFolder (const TemporaryFolder&) = delete;
    TemporaryFolder& operator= (const TemporaryFolder&) = delete;

    /** The folder's path, without a trailing separator. */
    std::string path() const { return folder.getFullPathName().toStdString(); }

    /** The path of `relativePath` inside the folder, joined with '/'. */
    std::string pathOf (const std::string& relativePath) const { return path() + "/" + relativePath; }

    /** Creates a subfolder (and its parents) and returns its path. */
    std::string makeFolder (const std::string& relativePath) const;

    /** Writes `bytes` to the file, creating its folders; returns the file's path. */
    std::string writeFile (const std::string& relativePath, const std::string& bytes) const;

private:
    juce::File folder;
};

/** The whole content of a file, byte for byte; empty when it cannot be read. */
std::string readBytes (const std::string& path);

/** Writes `bytes` to the file at `path`, replacing it. */
void writeBytes (const std::string& path, const std::string& bytes);

bool fileExists (const std::string& path);
