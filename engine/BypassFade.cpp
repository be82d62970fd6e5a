/*
 * Sets the per-sample step, 1/441 at 44.1 kHz, and the target that nextDryWeight() approaches.
 */
#include "BypassFade.h"

void BypassFade::setSampleRate (double sampleRate) noexcept
{
    step = 1.0 / (fadeMs * 0.001 * sampleRate);
}

void BypassFade::setBypassed (bool shouldBeBypassed) noexcept
{
    target = shouldBeBypassed ? 1.0 : 0.0;

    if (!aimed)
        dryWeight = target;

    aimed = true;
}
