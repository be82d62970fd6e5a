#include "CommonAppDataFolder.h"

#ifdef _WIN32

#include "WindowsText.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <shlobj.h>
#include <windows.h>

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
