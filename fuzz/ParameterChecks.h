#pragma once

#include "Template01AudioProcessor.h"

#include <cstdio>
#include <cstdlib>

/** Aborts, naming the parameter, when any parameter's value lies outside its range or is not a
    number; libFuzzer then keeps the input that led there. */
inline void checkEveryParameterInRange (Template01AudioProcessor& processor)
{
    ParameterManager& parameters = processor.parameterManager;

    for (auto* parameter : processor.getParameters())
    {
        const auto* withId = dynamic_cast<juce::RangedAudioParameter*> (parameter);

        if (withId == nullptr)
            continue;

        const float normalised = withId->getValue();
        const float plainValue = parameters.getValue (withId->paramID);
        const auto range = withId->getNormalisableRange();

        const bool inRange =
            normalised >= 0.0f && normalised <= 1.0f && plainValue >= range.start && plainValue <= range.end;

        if (!inRange)
        {
            std::fprintf (stderr,
                          "%s out of range: normalised %g, plain %g\n",
                          withId->paramID.toRawUTF8(),
                          static_cast<double> (normalised),
                          static_cast<double> (plainValue));
            std::abort();
        }
    }
}
