/*
 * Reads colour components for tests and compares two colours, reporting a missing form or the
 * first differing component.
 */
#include "tests/support/colours.h"

#include <cmath>

namespace testing_support {

colour::RGBA rgbaOf(rt::id c) {
    std::optional<colour::RGBA> v = colour::rgbaOf(c);
    EXPECT_TRUE(v.has_value()) << "the colour has no RGB form";
    // EXPECT_TRUE does not stop the test, so a default value is returned for it to continue with.
    return v.value_or(colour::RGBA{});
}

colour::HSBA hsbaOf(rt::id c) {
    std::optional<colour::HSBA> v = colour::hsbaOf(c);
    EXPECT_TRUE(v.has_value()) << "the colour has no HSB form";
    return v.value_or(colour::HSBA{});
}

testing::AssertionResult sameColour(rt::id actual, rt::id expected, double tolerance) {
    // With at least one side nil, equality means both are nil, and no components are read.
    if (!actual || !expected) {
        if (actual == expected) return testing::AssertionSuccess();
        return testing::AssertionFailure() << (actual ? "expected nil" : "got nil");
    }
    std::optional<colour::RGBA> a = colour::rgbaOf(actual), e = colour::rgbaOf(expected);
    if (!a || !e) return testing::AssertionFailure() << "a colour without an RGB form";
    const char* names[] = {"red", "green", "blue", "alpha"};
    for (int i = 0; i < 4; ++i)
        if (!(std::abs(a->values()[i] - e->values()[i]) <= tolerance))
            return testing::AssertionFailure()
                   << names[i] << ": " << a->values()[i] << " instead of " << e->values()[i];
    return testing::AssertionSuccess();
}

}  // namespace testing_support
