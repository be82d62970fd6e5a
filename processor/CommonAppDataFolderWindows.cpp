#include "CommonAppDataFolder.h"

#ifdef _WIN32

#include "WindowsHeaders.h"
#include "WindowsText.h"

#include <shlobj.h>

// The shell gives the path in the ANSI code page; the preset code works in UTF-8.
std::string CommonAppDataFolder::getPath()
{
    constexpr int commonAppData = 35; // CSIDL_COMMON_APPDATA
    char path[MAX_PATH] = {};

    if (SHGetSpecialFolderPathA (nullptr, path, commonAppData, FALSE) == FALSE)
        return {};

    return WindowsText::ansiToUtf8 (path);
}

#endif
