#pragma once

#include <clocale>
#include <string>

/** Sets one category of the C library's locale (LC_NUMERIC, LC_ALL, ...) for the life of the
    object, as a host may do for its whole process, and puts the previous setting back. */
class ScopedCLocale
{
public:
    ScopedCLocale (int categoryToSet, const char* name)
        : category (categoryToSet), previous (std::setlocale (categoryToSet, nullptr))
    {
        active = std::setlocale (category, name) != nullptr;
    }

    ~ScopedCLocale() { std::setlocale (category, previous.c_str()); }

    ScopedCLocale (const ScopedCLocale&) = delete;
    ScopedCLocale& operator= (const ScopedCLocale&) = delete;

    /** Whether the C library has the locale; scripts/test.sh generates it. */
    bool isActive() const { return active; }

private:
    int category;
    std::string previous;
    bool active = false;
};
