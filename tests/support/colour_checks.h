// Checks on colours and tinted images shared by the app recolouring tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/images/uiimage.h"

namespace testing_support {

// Same RGBA components (both colours must have an RGB form).
inline testing::AssertionResult sameColour(rt::id got, rt::id want) {
    double a[4] = {}, b[4] = {};
    if (!got || !msg::getRed_green_blue_alpha(got, &a[0], &a[1], &a[2], &a[3]))
        return testing::AssertionFailure() << "the colour got has no RGB form";
    if (!want || !msg::getRed_green_blue_alpha(want, &b[0], &b[1], &b[2], &b[3]))
        return testing::AssertionFailure() << "the colour wanted has no RGB form";
    for (int i = 0; i < 4; ++i)
        if (std::abs(a[i] - b[i]) > 1e-9)
            return testing::AssertionFailure() << "component " << i << " is " << a[i] << ", wanted " << b[i];
    return testing::AssertionSuccess();
}

// Every pixel of the image that is not (nearly) transparent shows the colour's
// RGB, clamped to 0..1 as a bitmap holds it, to 8-bit rounding; and at least
// one such pixel exists.
inline testing::AssertionResult shapeFilledWith(rt::id image, rt::id colour) {
    if (!image) return testing::AssertionFailure() << "no image";
    cg::CGImageRef bitmap = msg::CGImage(image);
    if (!bitmap) return testing::AssertionFailure() << "no bitmap";
    double c[4] = {};
    msg::getRed_green_blue_alpha(colour, &c[0], &c[1], &c[2], &c[3]);
    for (double& x : c) x = std::clamp(x, 0.0, 1.0);
    int shown = 0;
    for (int y = 0; y < bitmap->height(); ++y)
        for (int x = 0; x < bitmap->width(); ++x) {
            auto px = bitmap->pixelRGBA(x, y);
            if (px[3] < 64) continue;  // edges lose precision when unpremultiplied
            ++shown;
            for (int i = 0; i < 3; ++i)
                if (std::abs(px[i] - c[i] * 255) > 2.5)
                    return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") channel " << i << " is "
                                                       << int(px[i]) << ", wanted " << c[i] * 255;
        }
    if (!shown) return testing::AssertionFailure() << "the image shows nothing";
    return testing::AssertionSuccess();
}

}  // namespace testing_support
