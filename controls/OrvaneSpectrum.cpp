/*
 * Runs its repaint timer from construction until the destructor stops it, ticking every 20 ms.
 */
#include "OrvaneSpectrum.h"

OrvaneSpectrum::OrvaneSpectrum (DataSource& source) : dataSource (source)
{
    startTimer (20);
}

OrvaneSpectrum::~OrvaneSpectrum()
{
    stopTimer();
}

void OrvaneSpectrum::paint (juce::Graphics&) {}

void OrvaneSpectrum::timerCallback()
{
    repaint();
}
