#include "OrvaneCurve.h"

OrvaneCurve::OrvaneCurve (DataSource& source) : dataSource (source)
{
    startTimer (20);
}

OrvaneCurve::~OrvaneCurve()
{
    stopTimer();
}

void OrvaneCurve::paint (juce::Graphics&) {}

void OrvaneCurve::timerCallback()
{
    repaint();
}
