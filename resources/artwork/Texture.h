#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artwork
{
/** Adds grain to a region of an opaque picture: fine per-pixel noise, horizontal brushing and
    slow mottling, each of an amplitude in 8-bit levels. The pattern depends on the seed only. */
struct Grain
{
    float fine = 0.0f;
    float brushed = 0.0f;
    float mottled = 0.0f;
};

void addGrain (juce::Image& picture, juce::Rectangle<int> region, Grain grain, juce::int64 seed);
} // namespace artwork
