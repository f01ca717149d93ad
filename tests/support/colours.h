// Reading colours in tests: components through the colour's getters, and
// comparing two colours by their components.
#pragma once

#include <gtest/gtest.h>

#include "colour/components.h"
#include "platform/runtime/runtime.h"

namespace testing_support {

// The colour's components; a failure of the running test (and zeros) when it
// has no such form.
colour::RGBA rgbaOf(rt::id c);
colour::HSBA hsbaOf(rt::id c);

// The same RGBA components, each within tolerance; nil matches only nil.
testing::AssertionResult sameColour(rt::id actual, rt::id expected, double tolerance = 1e-9);

}  // namespace testing_support
