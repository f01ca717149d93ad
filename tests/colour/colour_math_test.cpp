// The colour math: normalisation, float component readers, luminance with the
// widened single-precision gamma, contrast, the light-text threshold and its
// float tie, darkening and lightening, and the answers for colours that do not
// convert and for null.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "colour/categories.h"
#include "colour/colour_math.h"
#include "colour/colour_string.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/uicolor.h"
#include "tests/support/colours.h"
#include "tests/support/fixtures.h"

namespace {

using Quad = std::array<double, 4>;

// Turns a colour into hue, saturation, brightness and alpha in one array, so that a whole colour
// can be compared with a single ==.
Quad hsbaOf(rt::id c) { return testing_support::hsbaOf(c).values(); }
Quad rgbaOf(rt::id c) { return testing_support::rgbaOf(c).values(); }

// Computed here from the published formula, not taken from the code under test.
constexpr double kGamma = 2.200000047683716;
constexpr double kK = 0.05000000074505806;
// The weights add up to 1, so white gives 1 and black 0. A negative channel gives NaN, since pow
// has no real result for a negative base and a fractional exponent. One test compares bits, so
// regrouping the sum could break it.
double expectedLuminance(double r, double g, double b) {
    return std::pow(r, kGamma) * 0.2126 + std::pow(g, kGamma) * 0.7152 + std::pow(b, kGamma) * 0.0722;
}
// The luminance at which the contrast against black equals that against white:
// (L + k) / k = (1 + k) / (L + k).
const double kThreshold = std::sqrt(kK * (1 + kK)) - kK;

// A grey whose luminosity is L.
rt::Id greyOfLuminance(double l) { return ui::white(std::pow(l, 1.0 / kGamma), 1); }

// Starts a process without the tweak for each test, then adds the categories by hand. The pattern
// colour is made last, as it needs the running process.
class ColourMathTest : public testing_support::DeviceTest {
protected:
    void SetUp() override {
        startBare();
        // The contrast and light-text functions send the category methods.
        colour::addCategories();
        pattern_ = ui::patternColor(rt::make("NSObject"));
    }
    // A colour with no components to read, used wherever a conversion has to fail.
    rt::Id pattern_;
};

TEST_F(ColourMathTest, ConstantsAreTheWidenedFloats) {
    // Exact comparison, as the constants have to be the same doubles and not merely close.
    EXPECT_EQ(colour::kGamma, kGamma);
    EXPECT_EQ(colour::kContrastOffset, kK);
}

// Checks that a zero hue becomes 0.5, a zero saturation or brightness becomes 0.0001, and alpha
// always ends as 1.
TEST_F(ColourMathTest, ValidateColorReplacesZerosAndForcesOpaque) {
    struct Case {
        const char* name;
        rt::Id in;
        Quad out;
    };
    // Red has hue 0, which becomes 0.5, and with saturation and brightness still 1 that is cyan. A
    // grey of 0.25 has hue and saturation 0, so only its brightness survives. The value 0.0002
    // shows that small numbers are left alone. A pattern and null come out just as black does.
    const Case cases[] = {
        {"pure red turns cyan", ui::rgba(1, 0, 0, 1), {0.5, 1, 1, 1}},
        {"black", ui::rgba(0, 0, 0, 1), {0.5, 0.0001, 0.0001, 1}},
        {"grey keeps its brightness", ui::white(0.25, 1), {0.5, 0.0001, 0.25, 1}},
        {"alpha dropped", ui::hsba(0.3, 0.4, 0.6, 0.3), {0.3, 0.4, 0.6, 1}},
        {"nothing else changes", ui::hsba(0.7, 1.2, 0.0002, 0), {0.7, 1.2, 0.0002, 1}},
        {"pattern", pattern_, {0.5, 0.0001, 0.0001, 1}},
        {"null", nullptr, {0.5, 0.0001, 0.0001, 1}},
    };
    for (const Case& c : cases) {
        rt::Id out = colour::validateColor(c.in);
        // Null input must still produce a colour, and the next line reads its components.
        ASSERT_TRUE(out) << c.name;
        EXPECT_EQ(hsbaOf(out), c.out) << c.name;
    }
}

TEST_F(ColourMathTest, ComponentReadersNarrowToFloat) {
    rt::Id c = ui::rgba(0.5, 0.25, 0, 0.3);
    // Red is the largest channel, so the hue is (0.25 - 0) / 0.5 / 6, or 1/12. The division may
    // round, hence the float tolerance here and exact checks for the others.
    EXPECT_FLOAT_EQ(colour::getHue(c), 1.0f / 12);
    EXPECT_EQ(colour::getSat(c), 1.0f);
    EXPECT_EQ(colour::getBri(c), 0.5f);
    EXPECT_EQ(colour::getAlp(c), 0.3f) << "0.3 narrowed, not 0.3 as a double";

    // Hues that differ below single precision compare equal, as the callers rely on.
    rt::Id a = ui::hsba(0.3, 1, 1, 1), b = ui::hsba(0.3 + 1e-12, 1, 1, 1);
    // The two hues differ by 1e-12 as doubles, while floats near 0.3 lie about 3e-8 apart, so
    // narrowing makes them one value.
    EXPECT_NE(hsbaOf(a)[0], hsbaOf(b)[0]);
    EXPECT_EQ(colour::getHue(a), colour::getHue(b));

    // The cast gives both list elements the same type, which the braces need.
    for (rt::id none : {pattern_.get(), static_cast<rt::id>(nullptr)}) {
        EXPECT_EQ(colour::getHue(none), 0.0f);
        EXPECT_EQ(colour::getSat(none), 0.0f);
        EXPECT_EQ(colour::getBri(none), 0.0f);
        EXPECT_EQ(colour::getAlp(none), 0.0f);
    }
}

TEST_F(ColourMathTest, LuminosityOfEachForm) {
    struct Case {
        const char* name;
        rt::Id colour;
        double expected;
    };
    // Alpha plays no part: red at 0.2 still gives the full red weight. The two failures stay
    // distinct, as a pattern answers -1 and null answers 0, the same as black.
    const Case cases[] = {
        {"white", ui::rgba(1, 1, 1, 1), 1.0},
        {"black", ui::rgba(0, 0, 0, 1), 0.0},
        {"grey 0.5", ui::white(0.5, 1), std::pow(0.5, kGamma)},
        {"red", ui::rgba(1, 0, 0, 0.2), 0.2126},
        {"hsb green", ui::hsba(1.0 / 3, 1, 1, 1), 0.7152},
        {"#10b6ec", colour::colorFromValueString("#10b6ec"), expectedLuminance(0x10 / 255.0, 0xb6 / 255.0, 0xec / 255.0)},
        {"pattern", pattern_, -1.0},
        {"null", nullptr, 0.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(colour::luminosity(c.colour), c.expected, 1e-15) << c.name;

    // Rounded figures written out by hand, so that a mistake shared with expectedLuminance would
    // still show.
    EXPECT_NEAR(colour::luminosity(ui::white(0.5, 1)), 0.2176, 1e-4);
    EXPECT_GT(std::fabs(colour::luminosity(ui::white(0.5, 1)) - std::pow(0.5, 2.2)), 1e-9)
        << "gamma is 2.2f widened, not 2.2";
    EXPECT_NEAR(colour::luminosity(colour::colorFromValueString("#10b6ec")), 0.40, 0.005);
    // Close above the 0.179 threshold, which makes this colour a useful case for the light-text
    // test.
    EXPECT_NEAR(colour::luminosity(colour::colorFromValueString("#ce5417")), 0.195, 0.005);
    // Saturation 2 at brightness 0.5 puts green and blue at 0.5 * (1 - 2), or -0.5, and pow turns
    // that into NaN.
    EXPECT_TRUE(std::isnan(colour::luminosity(ui::hsba(0, 2, 0.5, 1))))
        << "an oversaturated colour has negative components";
}

// The luminance is remembered per thread by the exact components; every
// answer must still be bit for bit the pow formula's, for every 8-bit level of
// each channel and for colours that collide in the memory, asked in an order
// that keeps evicting them.
TEST_F(ColourMathTest, LuminosityIsExactlyTheFormulaForEveryLevelAndOrder) {
    // Compares bytes, because == would call NaN unequal to itself and treat the two zeros as
    // equal.
    auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    // The second pass asks for every colour again after the first has filled and overwritten the
    // memory.
    for (int pass = 0; pass < 2; ++pass) {
        for (int v = 0; v < 256; ++v) {
            // The levels run against each other: at 51, x is 0.2 and y is 0.8.
            const double x = v / 255.0, y = (255 - v) / 255.0;
            // Each channel is tried alone and then all three together, which makes 1024 colours a
            // pass.
            const std::array<std::array<double, 3>, 4> channels = {
                {{x, 0, 0}, {0, x, 0}, {0, 0, x}, {x, y, x}}};
            for (const auto& c : channels) {
                const double got = colour::luminosity(ui::rgba(c[0], c[1], c[2], 1));
                ASSERT_TRUE(same(got, expectedLuminance(c[0], c[1], c[2])))
                    << "level " << v << " pass " << pass << ": " << got;
            }
        }
    }
    // Components that differ only in the last bit, or only in sign of zero, are different keys.
    const double a = 0.3, b = std::nextafter(0.3, 1.0);
    // Neighbouring keys take turns, so an answer remembered for one and wrongly given for the
    // other would show by the second round.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(same(colour::luminosity(ui::rgba(a, a, a, 1)), expectedLuminance(a, a, a)));
        EXPECT_TRUE(same(colour::luminosity(ui::rgba(b, a, a, 1)), expectedLuminance(b, a, a)));
        // There is no formula value for this one; two askings in a row have to agree to the bit.
        EXPECT_TRUE(same(colour::luminosity(ui::hsba(0.6, 0.7, 0.8, 1)), colour::luminosity(ui::hsba(0.6, 0.7, 0.8, 1))));
    }
    EXPECT_TRUE(std::isnan(colour::luminosity(ui::rgba(-0.5, 0, 0, 1))));
    EXPECT_TRUE(std::isnan(colour::luminosity(ui::rgba(-0.5, 0, 0, 1)))) << "a remembered NaN stays NaN";
}

TEST_F(ColourMathTest, ContrastRatio) {
    rt::Id white = ui::rgba(1, 1, 1, 1), black = ui::rgba(0, 0, 0, 1);
    rt::Id blue = colour::colorFromValueString("#10b6ec");
    // White's 1 over black's 0, each with the offset added: about 1.05 / 0.05.
    const double maxRatio = (1 + kK) / kK;
    EXPECT_EQ(colour::luminosityDifferenceWithColor(white, black), maxRatio);
    EXPECT_EQ(colour::luminosityDifferenceWithColor(black, white), maxRatio) << "larger luminance on top";
    EXPECT_NEAR(maxRatio, 20.9999997, 1e-7);
    EXPECT_LT(maxRatio, 21.0) << "k is 0.05f widened, not 0.05";
    // Equal luminances give 1, the smallest ratio two real colours can have.
    EXPECT_EQ(colour::luminosityDifferenceWithColor(blue, blue), 1.0);

    struct Case {
        const char* name;
        rt::Id a, b;
    };
    // In each pair one side has no usable luminance, or the receiver is null. The answer 0 lies
    // below any real ratio, so it cannot be mistaken for one.
    const Case none[] = {
        {"pattern receiver", pattern_, white},
        {"pattern other", white, pattern_},
        {"NaN luminance", ui::hsba(0, 2, 0.5, 1), white},
        {"NaN other", white, ui::hsba(0, 2, 0.5, 1)},
        {"null receiver", nullptr, white},
    };
    for (const Case& c : none) EXPECT_EQ(colour::luminosityDifferenceWithColor(c.a, c.b), 0.0) << c.name;
    EXPECT_EQ(colour::luminosityDifferenceWithColor(white, nullptr), maxRatio)
        << "a null other has luminosity 0 and counts as black";
}

// Light text is chosen when the contrast against white is at least that against black, so a tie
// goes to light.
TEST_F(ColourMathTest, LightTextDecision) {
    struct Case {
        const char* name;
        rt::Id colour;
        bool light;
    };
    // For #ce5417 the luminance is about 0.195, giving 4.9 against black and 4.3 against white, so
    // dark text wins narrowly. The two greys sit a millionth to either side of the threshold. Null
    // answers false, although black answers true.
    const Case cases[] = {
        {"#121910", colour::colorFromValueString("#121910"), true},
        {"#ffffff", colour::colorFromValueString("#ffffff"), false},
        {"#10b6ec", colour::colorFromValueString("#10b6ec"), false},
        {"#ce5417, just above the threshold", colour::colorFromValueString("#ce5417"), false},
        {"black", ui::blackColor(), true},
        {"just below the threshold", greyOfLuminance(kThreshold * (1 - 1e-6)), true},
        {"just above the threshold", greyOfLuminance(kThreshold * (1 + 1e-6)), false},
        {"pattern: both contrasts 0, a tie", pattern_, true},
        {"null", nullptr, false},
    };
    for (const Case& c : cases) EXPECT_EQ(colour::shouldUseLightText(c.colour), c.light) << c.name;
    // Solved from the formula: the root of 0.05 * 1.05 is about 0.2291, less 0.05.
    EXPECT_NEAR(kThreshold, 0.179, 0.0005);
}

TEST_F(ColourMathTest, ContrastsEqualAsFloatsCountAsATie) {
    // Just above the threshold the contrast against black wins in double
    // precision, but not once both are narrowed to float.
    rt::Id white = ui::rgba(1, 1, 1, 1), black = ui::rgba(0, 0, 0, 1);
    bool found = false;
    // Doubles the distance until a suitable grey turns up. Very small steps can be lost in the
    // rounding of the two pow calls, while large ones separate the floats as well.
    for (double delta = 1e-12; delta < 1e-7 && !found; delta *= 2) {
        rt::Id c = greyOfLuminance(kThreshold + delta);
        double dBlack = colour::luminosityDifferenceWithColor(c, black);
        double dWhite = colour::luminosityDifferenceWithColor(c, white);
        // Both halves are needed: black has to win as doubles, and the lead has to vanish as
        // floats. Near 4.58, where the two ratios meet, floats are about 5e-7 apart.
        if (dBlack > dWhite && static_cast<float>(dBlack) == static_cast<float>(dWhite)) {
            found = true;
            EXPECT_TRUE(colour::shouldUseLightText(c)) << "luminance " << kThreshold + delta;
        }
    }
    // Keeps the test from passing merely because the loop never found such a grey.
    ASSERT_TRUE(found) << "no grey found whose contrasts differ only below float precision";
}

TEST_F(ColourMathTest, DarkenAndLightenScaleWithoutClamping) {
    rt::Id c = ui::hsba(0.6, 0.9, 0.5, 0.4);
    struct Case {
        const char* name;
        rt::Id out;
        Quad hsba;
    };
    // Darkening by 40 takes saturation from 0.9 to 1.26 and brightness from 0.5 to 0.3. At 100 the
    // brightness is 0 and the saturation doubles to 1.8. A grey has saturation 0, which no factor
    // changes, so lightening it moves only the brightness, from 0.5 to 0.55.
    const Case cases[] = {
        {"darken 0", colour::darken(c, 0), {0.6, 0.9, 0.5, 0.4}},
        {"lighten 0", colour::lighten(c, 0), {0.6, 0.9, 0.5, 0.4}},
        {"darken 40 passes saturation 1.26", colour::darken(c, 40), {0.6, 0.9 * 1.4, 0.5 * (1 - 0.4), 0.4}},
        {"lighten 40", colour::lighten(c, 40), {0.6, 0.9 * (1 - 0.4), 0.5 * 1.4, 0.4}},
        {"darken 100", colour::darken(c, 100), {0.6, 1.8, 0, 0.4}},
        {"lighten 100", colour::lighten(c, 100), {0.6, 0, 1.0, 0.4}},
        {"darken of rgb red", colour::darken(ui::rgba(1, 0, 0, 1), 20), {0, 1.2, 0.8, 1}},
        {"lighten of a grey", colour::lighten(ui::white(0.5, 0.7), 10), {0, 0, 0.55, 0.7}},
    };
    for (const Case& k : cases) {
        Quad got = hsbaOf(k.out);
        // Alpha is component 3, so it is checked to pass through unscaled.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], k.hsba[i], 1e-15) << k.name << " component " << i;
    }
    // An RGB colour darkened by 0 is the same colour in HSB form.
    Quad before = rgbaOf(colour::colorFromValueString("#10b6ec"));
    // The colour goes from RGB to HSB and back, which rounds, so the tolerance is wider than
    // above.
    Quad after = rgbaOf(colour::darken(colour::colorFromValueString("#10b6ec"), 0));
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(after[i], before[i], 1e-12);
}

TEST_F(ColourMathTest, DarkenAndLightenOfColoursThatDoNotConvert) {
    // The two functions differ here: darken hands back its argument, lighten a shared grey.
    // Identity is tested, not equal components.
    EXPECT_EQ(colour::darken(pattern_, 20).get(), pattern_.get()) << "darken answers the receiver itself";
    EXPECT_EQ(colour::lighten(pattern_, 20).get(), ui::grayColor().get()) << "lighten answers the shared grey";
    // Null stays null in both, so the grey stands in only for a real colour that does not convert.
    EXPECT_FALSE(colour::darken(nullptr, 20));
    EXPECT_FALSE(colour::lighten(nullptr, 20));
}

}  // namespace
