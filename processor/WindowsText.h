#pragma once

#ifdef _WIN32

#include <string>

/** Conversions between the narrow texts the preset code works with and the wide texts of the
    Windows file functions. Every function returns an empty text when the input cannot be
    converted.
*/
namespace WindowsText
{
/** UTF-8 to UTF-16; invalid UTF-8 gives an empty text. */
std::wstring utf8ToWide (const std::string& text);

/** UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD. */
std::string wideToUtf8 (const std::wstring& text);

/** Text in the process's ANSI code page to UTF-8. */
std::string ansiToUtf8 (const std::string& text);
} // namespace WindowsText

#endif
