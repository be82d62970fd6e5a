#pragma once

#include <string>

/** The machine-wide application data folder, shared by every user (on Windows the shell's
    CSIDL_COMMON_APPDATA, on Linux JUCE's common application data directory, /opt).
*/
namespace CommonAppDataFolder
{
/** The separator of the platform's own paths. */
#ifdef _WIN32
constexpr char separator = '\\';
#else
constexpr char separator = '/';
#endif

/** The folder's path as UTF-8, without a trailing separator. Empty when the system cannot
    name the folder. The folder is never created.
*/
std::string getPath();
} // namespace CommonAppDataFolder
