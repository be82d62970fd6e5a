/*
 * Converts text between UTF-8, the ANSI code page and UTF-16 with two calls to the Windows
 * converter, one to measure and one to fill.
 */
#include "WindowsText.h"

#ifdef _WIN32

#include "WindowsHeaders.h"

#include <limits>

namespace
{
std::wstring narrowToWide (const std::string& text, UINT codePage, DWORD flags)
{
    // The converter takes its length as an int and fails on 0, so both cases end before the cast.
    if (text.empty() || text.size() > static_cast<size_t> (std::numeric_limits<int>::max()))
        return {};

    const int inputLength = static_cast<int> (text.size());
    // Without an output buffer this returns the wide characters needed; the explicit input length
    // adds no terminator, so the two UTF-8 bytes of "é" give 1.
    const int length = MultiByteToWideChar (codePage, flags, text.data(), inputLength, nullptr, 0);

    if (length <= 0)
        return {};

    std::wstring wide (static_cast<size_t> (length), L'\0');

    if (MultiByteToWideChar (codePage, flags, text.data(), inputLength, wide.data(), length) != length)
        return {};

    return wide;
}
} // namespace

std::wstring WindowsText::utf8ToWide (const std::string& text)
{
    return narrowToWide (text, CP_UTF8, MB_ERR_INVALID_CHARS);
}

std::string WindowsText::wideToUtf8 (const std::wstring& text)
{
    if (text.empty() || text.size() > static_cast<size_t> (std::numeric_limits<int>::max()))
        return {};

    const int inputLength = static_cast<int> (text.size());
    const int length = WideCharToMultiByte (CP_UTF8, 0, text.data(), inputLength, nullptr, 0, nullptr, nullptr);

    if (length <= 0)
        return {};

    std::string narrow (static_cast<size_t> (length), '\0');

    if (WideCharToMultiByte (CP_UTF8, 0, text.data(), inputLength, narrow.data(), length, nullptr, nullptr) != length)
        return {};

    return narrow;
}

std::string WindowsText::ansiToUtf8 (const std::string& text)
{
    // UTF-16 is the bridge; if the first step fails, its empty text passes through as empty.
    return wideToUtf8 (narrowToWide (text, CP_ACP, 0));
}

#endif
