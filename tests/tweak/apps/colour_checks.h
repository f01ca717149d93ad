// Colour comparisons for the app recolouring tests.
#pragma once

#include <gtest/gtest.h>

#include "platform/uikit/drawing/uicolor.h"
#include "tests/support/colours.h"

namespace apps_test {

// Same components within rounding; nil matches only nil.
using testing_support::sameColour;

// A colour from 0xRRGGBB.
inline rt::Id hex(unsigned rgb) {
    return ui::rgba(((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0);
}

}  // namespace apps_test
