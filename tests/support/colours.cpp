/*
 * Builds and compares colours for tests, and checks the pixels of tinted images against a colour.
 * Components are read through the colour namespace or the colour's own getter; where a helper must
 * return a value but the colour lacks the form, it records a non-fatal failure and carries on with
 * zeros. The checks instead return an AssertionResult that names the first mismatch, and both
 * image checks share pixelsShow.
 */
#include "tests/support/colours.h"

#include <algorithm>
#include <cmath>

#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/images/uiimage.h"

namespace testing_support {

colour::RGBA rgbaOf(rt::id c) {
    std::optional<colour::RGBA> v = colour::rgbaOf(c);
    EXPECT_TRUE(v.has_value()) << "the colour has no RGB form";
    return v.value_or(colour::RGBA{});
}

colour::HSBA hsbaOf(rt::id c) {
    std::optional<colour::HSBA> v = colour::hsbaOf(c);
    EXPECT_TRUE(v.has_value()) << "the colour has no HSB form";
    return v.value_or(colour::HSBA{});
}

rt::Id hex(unsigned rgb, double alpha) {
    return ui::rgba(((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha);
}

rt::Id shifted(rt::id c, double pct, bool lighter) {
    double h = 0, s = 0, b = 0, a = 0;
    // The nil test comes first, so the getter is not called on nil and the zeros above stand.
    EXPECT_TRUE(c && msg::getHue_saturation_brightness_alpha(c, &h, &s, &b, &a)) << "the colour has no HSB form";
    const double p = pct / 100;
    // With pct 20, s 0.5 and b 0.9, lighter gives s 0.4 and b 1.08, darker s 0.6 and b 0.72.
    return lighter ? ui::hsba(h, s * (1 - p), b * (1 + p), a) : ui::hsba(h, s * (1 + p), b * (1 - p), a);
}
rt::Id lightened(rt::id c, double pct) { return shifted(c, pct, true); }
rt::Id darkened(rt::id c, double pct) { return shifted(c, pct, false); }

testing::AssertionResult sameColour(rt::id actual, rt::id expected, double tolerance) {
    if (!actual || !expected) {
        if (actual == expected) return testing::AssertionSuccess();
        return testing::AssertionFailure() << (actual ? "expected nil" : "got nil");
    }
    std::optional<colour::RGBA> a = colour::rgbaOf(actual), e = colour::rgbaOf(expected);
    if (!a || !e) return testing::AssertionFailure() << "a colour without an RGB form";
    const char* names[] = {"red", "green", "blue", "alpha"};
    // Written as "not within tolerance" so that a NaN component fails too; a plain "greater than"
    // would let it pass.
    for (int i = 0; i < 4; ++i)
        if (!(std::abs(a->values()[i] - e->values()[i]) <= tolerance))
            return testing::AssertionFailure()
                   << names[i] << ": " << a->values()[i] << " instead of " << e->values()[i];
    return testing::AssertionSuccess();
}

namespace {

// Checks each pixel of the image against the colour (clamped to 0..1 as a
// bitmap holds it): pixels whose alpha is below minAlpha are skipped, or fail
// when every pixel must be opaque; channels may be off by tolerance steps.
testing::AssertionResult pixelsShow(rt::id image, rt::id colour, bool opaque, double tolerance) {
    if (!image) return testing::AssertionFailure() << "no image";
    cg::CGImageRef bitmap = msg::CGImage(image);
    if (!bitmap) return testing::AssertionFailure() << "no bitmap";
    // The parameter does not hide the namespace of the same name here, since a name before :: is
    // looked up among namespaces and types only.
    std::optional<colour::RGBA> rgba = colour::rgbaOf(colour);
    if (!rgba) return testing::AssertionFailure() << "the colour has no RGB form";
    std::array<double, 4> c = rgba->values();
    // A lightened colour may exceed 1: a component of 1.08 is expected as 255, not 275.4.
    for (double& x : c) x = std::clamp(x, 0.0, 1.0);
    int shown = 0;
    for (int y = 0; y < bitmap->height(); ++y)
        for (int x = 0; x < bitmap->width(); ++x) {
            auto px = bitmap->pixelRGBA(x, y);
            if (opaque && px[3] != 255)
                return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") has alpha " << int(px[3]);
            if (px[3] < 64) continue;  // edges lose precision when unpremultiplied
            ++shown;
            for (int i = 0; i < 3; ++i)
                if (std::abs(px[i] - c[i] * 255) > tolerance)
                    return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") channel " << i << " is "
                                                       << int(px[i]) << ", wanted " << c[i] * 255;
        }
    // Without this, an image with no pixels, or only faint ones, would pass unchecked.
    if (!shown) return testing::AssertionFailure() << "the image shows nothing";
    return testing::AssertionSuccess();
}

}  // namespace

testing::AssertionResult shapeFilledWith(rt::id image, rt::id colour) {
    return pixelsShow(image, colour, /*opaque=*/false, 2.5);
}

// No alpha division blurs opaque pixels, so the limit is tighter: for 0.5, or 127.5, only 127 and
// 128 pass.
testing::AssertionResult opaqueFilledWith(rt::id image, rt::id colour) {
    return pixelsShow(image, colour, /*opaque=*/true, 1.0);
}

}  // namespace testing_support
