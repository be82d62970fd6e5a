/*
 * Outside Windows, JUCE names the shared folder; its full path becomes UTF-8.
 */
#include "CommonAppDataFolder.h"

#ifndef _WIN32

#include <juce_core/juce_core.h>

std::string CommonAppDataFolder::getPath()
{
    return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory).getFullPathName().toStdString();
}

#endif
