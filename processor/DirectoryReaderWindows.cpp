#include "DirectoryReader.h"

#ifdef _WIN32

#include "WindowsHeaders.h"
#include "WindowsText.h"

// The POSIX directory interface over the wide find functions. FindFirstFileExW already returns
// the first entry, so the handle keeps it until the first read.
struct DirectoryReader::Handle
{
    HANDLE find = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW data {};
    bool holdsUnreadEntry = false;
};

namespace
{
std::wstring getFullPath (const std::wstring& path)
{
    const DWORD length = GetFullPathNameW (path.c_str(), 0, nullptr, nullptr);

    if (length == 0)
        return {};

    std::wstring fullPath (length, L'\0');
    const DWORD written = GetFullPathNameW (path.c_str(), length, fullPath.data(), nullptr);

    if (written == 0 || written >= length)
        return {};

    fullPath.resize (written);
    return fullPath;
}

// "dir\*": every entry of the directory, "." and ".." included.
std::wstring getSearchPattern (const std::string& path)
{
    std::wstring pattern = getFullPath (WindowsText::utf8ToWide (path));

    if (pattern.empty())
        return {};

    if (pattern.back() != L'\\' && pattern.back() != L'/')
        pattern += L'\\';

    return pattern + L'*';
}

// A reparse point whose tag has the name-surrogate bit set stands for another entity: a
// symbolic link or a junction. Such a directory is not walked, so a link cycle cannot loop.
bool isLinkToDirectory (const WIN32_FIND_DATAW& data)
{
    constexpr DWORD nameSurrogateTagBit = 0x20000000;
    const bool isReparsePoint = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    return isReparsePoint && (data.dwReserved0 & nameSurrogateTagBit) != 0;
}

DirectoryReader::EntryKind kindOf (const WIN32_FIND_DATAW& data)
{
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return isLinkToDirectory (data) ? DirectoryReader::EntryKind::other : DirectoryReader::EntryKind::directory;

    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0)
        return DirectoryReader::EntryKind::other;

    return DirectoryReader::EntryKind::regularFile;
}
} // namespace

DirectoryReader::DirectoryReader (const std::string& path)
{
    if (path.empty())
        return;

    const std::wstring pattern = getSearchPattern (path);

    if (pattern.empty())
        return;

    auto opened = std::make_unique<Handle>();
    opened->find =
        FindFirstFileExW (pattern.c_str(), FindExInfoBasic, &opened->data, FindExSearchNameMatch, nullptr, 0);

    if (opened->find == INVALID_HANDLE_VALUE)
        return;

    opened->holdsUnreadEntry = true;
    handle = std::move (opened);
}

DirectoryReader::~DirectoryReader()
{
    if (handle != nullptr)
        FindClose (handle->find);
}

bool DirectoryReader::readNextEntry (Entry& entry)
{
    if (handle == nullptr)
        return false;

    if (handle->holdsUnreadEntry)
        handle->holdsUnreadEntry = false;
    else if (FindNextFileW (handle->find, &handle->data) == 0)
        return false;

    entry.name = WindowsText::wideToUtf8 (handle->data.cFileName);
    entry.kind = kindOf (handle->data);
    return true;
}

#endif
