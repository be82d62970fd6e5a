#include "TestSummary.h"

// Entry point of the Windows test programs that host the plug-ins without JUCE of their own.
int main (int argc, char** argv)
{
    return runAllTestsWithSummary (argc, argv);
}
