// Colour comparisons for the app recolouring tests.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "platform/uikit/uicolor.h"

namespace apps_test {

inline std::array<double, 4> rgbaOf(rt::id c) {
    double r = 0, g = 0, b = 0, a = 0;
    msg::getRed_green_blue_alpha(c, &r, &g, &b, &a);
    return {r, g, b, a};
}

// Same components within rounding; nil matches only nil.
inline testing::AssertionResult sameColour(rt::id actual, rt::id expected) {
    if (!actual || !expected) {
        if (actual == expected) return testing::AssertionSuccess();
        return testing::AssertionFailure() << (actual ? "expected nil" : "got nil");
    }
    auto a = rgbaOf(actual), e = rgbaOf(expected);
    for (int i = 0; i < 4; ++i)
        if (std::abs(a[i] - e[i]) > 1e-9)
            return testing::AssertionFailure() << "component " << i << ": " << a[i] << " instead of " << e[i];
    return testing::AssertionSuccess();
}

// A colour from 0xRRGGBB.
inline rt::Id hex(unsigned rgb) {
    return ui::rgba(((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0);
}

}  // namespace apps_test
