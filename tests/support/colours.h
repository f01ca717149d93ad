// Colours in tests: components read through the colour's getters, colours
// made from hex, lightened and darkened by the amounts the rules name, and
// checks that two colours are the same or that an image shows one.
#pragma once

#include <gtest/gtest.h>

#include "colour/components.h"
#include "platform/runtime/runtime.h"

namespace testing_support {

// The colour's components; a failure of the running test (and zeros) when it
// has no such form.
colour::RGBA rgbaOf(rt::id c);
colour::HSBA hsbaOf(rt::id c);

// An opaque colour from 0xRRGGBB, or with the alpha given.
rt::Id hex(unsigned rgb, double alpha = 1.0);

// The colour lightened or darkened by pct percent, worked out here from its
// HSB form as the colour rules define it: lightening trades saturation for
// brightness (s x (1 - p), b x (1 + p)), darkening the other way round; hue
// and alpha stay and nothing is clamped.
rt::Id lightened(rt::id c, double pct);
rt::Id darkened(rt::id c, double pct);
// lightened when lighter, else darkened.
rt::Id shifted(rt::id c, double pct, bool lighter);

// The same RGBA components, each within tolerance. nil matches only nil.
testing::AssertionResult sameColour(rt::id actual, rt::id expected, double tolerance = 1e-9);

// Every pixel of the image that is not (nearly) transparent shows the colour's
// RGB, clamped to 0..1 as a bitmap holds it, to 8-bit rounding; and at least
// one such pixel exists.
testing::AssertionResult shapeFilledWith(rt::id image, rt::id colour);
// Every pixel of the image is opaque and shows the colour's RGB to within one
// 8-bit step: a tint of an image that was opaque all over.
testing::AssertionResult opaqueFilledWith(rt::id image, rt::id colour);

}  // namespace testing_support
