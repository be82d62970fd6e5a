#pragma once

#include <cmath>

namespace orvane
{
/** The displays' logarithmic frequency axis: a horizontal proportion p in [0, 1) stands for
    20 * 1000^p Hz, in single precision (20 Hz, 200 Hz at 1/3, 2 kHz at 2/3, towards 20 kHz). */
inline float frequencyAtProportion (float proportion) noexcept
{
    return 20.0f * std::pow (1000.0f, proportion);
}
} // namespace orvane
