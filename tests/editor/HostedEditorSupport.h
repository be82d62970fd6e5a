#pragma once

#include "GoldenImage.h"

#include <juce_graphics/juce_graphics.h>

#include <cmath>

namespace kestrune::test
{
/** The spectrum and the response curve, in design units: what they show depends on when the
    audio thread's last frame came, so the hosted pictures are compared outside them. */
inline const juce::Rectangle<int> liveDisplayArea { 9, 72, 386, 150 };

/** Whether the plug-in has drawn into the window at the scale: the light header band at the
    top right, where the host's window is black until the plug-in's window shows. */
bool showsThePlugInsFace (const juce::Image& window, int scale);

/** Whether the displays show a live spectrum: a share of their area in its grey. */
bool showsALiveSpectrum (const juce::Image& window, int scale);

/** The picture with the displays' area painted over in one flat colour. */
juce::Image withTheDisplaysMasked (const juce::Image& window, int scale);

/** The automation that the hosts' audio threads play: RESONANCE and START, normalised, sweeping
    slowly from block to block as automation lanes would move them. */
inline float automatedResonance (int block)
{
    return 0.5f + 0.4f * std::sin (static_cast<float> (block) * 0.05f);
}
inline float automatedStart (int block)
{
    return 0.45f + 0.2f * std::sin (static_cast<float> (block) * 0.035f);
}

/** The normalised values at which the automated RESONANCE and START are held for a picture. */
inline constexpr float stillResonance = 0.6f;
inline constexpr float stillStart = 0.45f;

/** The tolerance of a window's picture against its golden image. */
inline const GoldenTolerance hostedTolerance { 24, 40 };
} // namespace kestrune::test
