#pragma once

#include "Exchange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Exchange
{
/** Expects the parameters that one platform restored from the other's state to be those that
    the other platform's plug-in reported when it saved the state; `savedBy` is "linux" or
    "windows", `format` "vst3" or "vst2". */
inline void
expectRestoredAsSaved (const std::string& savedBy, const std::string& format, const std::vector<double>& restored)
{
    const auto saved = readNumbers (pathOf (savedBy + "-" + format + "-parameters.f64"));
    ASSERT_EQ (restored.size(), saved.size()) << format;

    for (size_t index = 0; index < saved.size(); ++index)
        EXPECT_NEAR (restored[index], saved[index], 1.0e-6) << format << " parameter " << index;
}
} // namespace Exchange
