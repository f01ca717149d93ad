// UIColor: the three convertible forms and the pattern kind, conversions between
// them (with out-of-range components passed through), alpha replacement, shared
// class colours, CGColor and equality.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>

#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/uicolor.h"
#include "tests/support/fixtures.h"

namespace {

using Quad = std::array<double, 4>;
// No colour in these tests has this component, so finding it after a call means that the getter
// did not write there.
constexpr double kSentinel = -42.0;

// What a getter returned together with what it left in its outputs, so that a refusal can be
// checked for both.
struct Answer {
    bool ok;
    Quad v;
};

Answer rgbaOf(rt::id c) {
    Answer a{false, {kSentinel, kSentinel, kSentinel, kSentinel}};
    a.ok = msg::getRed_green_blue_alpha(c, &a.v[0], &a.v[1], &a.v[2], &a.v[3]);
    return a;
}
Answer hsbaOf(rt::id c) {
    Answer a{false, {kSentinel, kSentinel, kSentinel, kSentinel}};
    a.ok = msg::getHue_saturation_brightness_alpha(c, &a.v[0], &a.v[1], &a.v[2], &a.v[3]);
    return a;
}
// This getter has only two outputs, so v[2] and v[3] keep the sentinel even on success. Compare
// v[0] and v[1] and not the whole Quad.
Answer whiteOf(rt::id c) {
    Answer a{false, {kSentinel, kSentinel, kSentinel, kSentinel}};
    a.ok = msg::getWhite_alpha(c, &a.v[0], &a.v[1]);
    return a;
}

// For converted values, where rounding may differ in the last digits. Components that should come
// back as stored are compared with EXPECT_EQ instead.
void expectQuad(const Quad& actual, const Quad& expected, const std::string& what, double tol = 1e-12) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], tol) << what << " component " << i;
}

class UIColorTest : public testing_support::DeviceTest {
protected:
    void SetUp() override { startBare(); }
};

TEST_F(UIColorTest, RGBConvertsToHSBWithHueInTurns) {
    struct Case {
        const char* name;
        Quad rgba, hsba;
    };
    // Hue is a fraction of a turn. For rose, red is largest and the spread is 1, so (0 - 0.5) / 6
    // = -1/12, which wraps to 11/12. For dark orange, (0.25 - 0) / 0.5 / 6 = 1/12, with saturation
    // 0.5 / 0.5 = 1.
    const Case cases[] = {
        {"red", {1, 0, 0, 1}, {0, 1, 1, 1}},
        {"green", {0, 1, 0, 1}, {1.0 / 3, 1, 1, 1}},
        {"blue", {0, 0, 1, 0.5}, {2.0 / 3, 1, 1, 0.5}},
        {"rose, hue just below a whole turn", {1, 0, 0.5, 1}, {11.0 / 12, 1, 1, 1}},
        {"dark orange", {0.5, 0.25, 0, 1}, {1.0 / 12, 1, 0.5, 1}},
        {"pale cyan", {0.5, 1, 1, 1}, {0.5, 0.5, 1, 1}},
        {"grey has hue and saturation 0", {0.4, 0.4, 0.4, 0.2}, {0, 0, 0.4, 0.2}},
        {"black", {0, 0, 0, 1}, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        rt::Id colour = ui::rgba(c.rgba[0], c.rgba[1], c.rgba[2], c.rgba[3]);
        Answer rgb = rgbaOf(colour), hsb = hsbaOf(colour), w = whiteOf(colour);
        ASSERT_TRUE(rgb.ok && hsb.ok) << c.name;
        expectQuad(rgb.v, c.rgba, std::string(c.name) + " rgba");
        expectQuad(hsb.v, c.hsba, std::string(c.name) + " hsba");
        // The form decides and not the values: even the grey case, with three equal components, is
        // refused because it was built as RGB.
        EXPECT_FALSE(w.ok) << c.name << ": getWhite:alpha: is for greyscale colours only";
        EXPECT_EQ(w.v[0], kSentinel) << c.name;
    }
}

TEST_F(UIColorTest, HSBConvertsToRGBAndKeepsItsComponentsAsStored) {
    struct Case {
        const char* name;
        Quad hsba, rgba;
    };
    // Hue -0.25 wraps to 0.75, between blue and magenta. Adding 1 to -1e-17 rounds to exactly 1.0,
    // so a wrapped hue can still be a whole turn and must come out red. Saturation 2 at brightness
    // 0.5 gives 0.5 * (1 - 2) = -0.5.
    const Case cases[] = {
        {"green", {1.0 / 3, 1, 1, 1}, {0, 1, 0, 1}},
        {"pale cyan", {0.5, 0.5, 1, 0.7}, {0.5, 1, 1, 0.7}},
        {"dark purple", {5.0 / 6, 1, 0.5, 1}, {0.5, 0, 0.5, 1}},
        {"a whole turn is red", {1.0, 1, 1, 1}, {1, 0, 0, 1}},
        {"negative hue wraps", {-0.25, 1, 1, 1}, {0.5, 0, 1, 1}},
        {"a hair below a whole turn", {-1e-17, 1, 1, 1}, {1, 0, 0, 1}},
        {"saturation above 1 passes negative components", {0, 2, 0.5, 1}, {0.5, -0.5, -0.5, 1}},
        {"brightness above 1 passes components above 1", {0.5, 0.5, 1.6, 1}, {0.8, 1.6, 1.6, 1}},
    };
    for (const Case& c : cases) {
        rt::Id colour = ui::hsba(c.hsba[0], c.hsba[1], c.hsba[2], c.hsba[3]);
        Answer rgb = rgbaOf(colour), hsb = hsbaOf(colour);
        ASSERT_TRUE(rgb.ok && hsb.ok) << c.name;
        expectQuad(rgb.v, c.rgba, std::string(c.name) + " rgba");
        // Wrapping belongs to the conversion only: the colour built with hue -0.25 answers -0.25
        // here, not 0.75.
        EXPECT_EQ(hsb.v, c.hsba) << c.name << ": the HSB form answers what it was built with";
        EXPECT_FALSE(whiteOf(colour).ok) << c.name;
    }
}

TEST_F(UIColorTest, RGBToHSBAndBackIsTheIdentity) {
    // The fixed seed gives the same inputs on each run, so a reported case number can be
    // reproduced.
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 2000; ++i) {
        Quad in{unit(gen), unit(gen), unit(gen), unit(gen)};
        // i % 3 picks which pair is made equal: case 0 copies green into red, case 7 blue into
        // green, case 14 red into blue.
        if (i % 7 == 0) in[i % 3] = in[(i + 1) % 3];  // ties between the largest components
        Answer hsb = hsbaOf(ui::rgba(in[0], in[1], in[2], in[3]));
        ASSERT_TRUE(hsb.ok);
        // Hue from RGB must lie in [0, 1): a whole turn has to be reported as 0, although the HSB
        // form accepts 1.0 as input.
        ASSERT_GE(hsb.v[0], 0.0);
        ASSERT_LT(hsb.v[0], 1.0);
        Answer back = rgbaOf(ui::hsba(hsb.v[0], hsb.v[1], hsb.v[2], hsb.v[3]));
        for (int k = 0; k < 4; ++k) ASSERT_NEAR(back.v[k], in[k], 1e-12) << "case " << i << " component " << k;
    }
}

TEST_F(UIColorTest, GreyscaleAnswersAllThreeGetters) {
    rt::Id grey = ui::white(0.3, 0.6);
    Answer w = whiteOf(grey), rgb = rgbaOf(grey), hsb = hsbaOf(grey);
    ASSERT_TRUE(w.ok && rgb.ok && hsb.ok);
    EXPECT_EQ(w.v[0], 0.3);
    EXPECT_EQ(w.v[1], 0.6);
    EXPECT_EQ(rgb.v, (Quad{0.3, 0.3, 0.3, 0.6}));
    EXPECT_EQ(hsb.v, (Quad{0, 0, 0.3, 0.6}));
}

TEST_F(UIColorTest, ComponentsAreNotClamped) {
    // Each colour is asked in the form it was built in, so no conversion takes part and the values
    // must come back exactly, alpha included.
    EXPECT_EQ(rgbaOf(ui::rgba(1.5, -0.2, 0, 2)).v, (Quad{1.5, -0.2, 0, 2}));
    EXPECT_EQ(hsbaOf(ui::hsba(0.2, 1.26, -0.1, 1)).v, (Quad{0.2, 1.26, -0.1, 1}));
    EXPECT_EQ(whiteOf(ui::white(1.2, -1)).v[0], 1.2);
}

TEST_F(UIColorTest, PatternColourConvertsWithNoGetterAndCarriesItsImage) {
    // A plain object will do as the image, since the test only checks that the same object comes
    // back from the pattern.
    rt::Id image = rt::make("NSObject");
    rt::Id pattern = ui::patternColor(image);
    ASSERT_TRUE(pattern);
    rt::Id translucent = msg::colorWithAlphaComponent(pattern, 0.5);
    for (rt::id c : {pattern.get(), translucent.get()}) {
        Answer rgb = rgbaOf(c), hsb = hsbaOf(c), w = whiteOf(c);
        EXPECT_FALSE(rgb.ok || hsb.ok || w.ok);
        EXPECT_EQ(rgb.v, (Quad{kSentinel, kSentinel, kSentinel, kSentinel})) << "outputs stay untouched";
        EXPECT_EQ(hsb.v, (Quad{kSentinel, kSentinel, kSentinel, kSentinel}));
        EXPECT_EQ(w.v[0], kSentinel);
        cg::CGColorRef cg = msg::CGColor(c);
        // A pattern has a CGColor although the component getters refuse it, so a false answer from
        // them does not mean there is no colour.
        EXPECT_TRUE(cg.present);
        EXPECT_EQ(cg::CGColorGetPattern(cg), image.get()) << "with alpha replaced it is still the same pattern";
    }
    EXPECT_FALSE(ui::patternColor(nullptr)) << "no image, no pattern colour";
}

TEST_F(UIColorTest, AlphaReplacementKeepsTheForm) {
    rt::Id rgb = msg::colorWithAlphaComponent(ui::rgba(0.1, 0.2, 0.3, 1), 0.25);
    EXPECT_EQ(rgbaOf(rgb).v, (Quad{0.1, 0.2, 0.3, 0.25}));
    // A refusal here shows that the result is still RGB. The grey case below must go on answering
    // for the same reason.
    EXPECT_FALSE(whiteOf(rgb).ok);

    rt::Id hsb = msg::colorWithAlphaComponent(ui::hsba(0.7, 1.26, 0.4, 1), 0.5);
    EXPECT_EQ(hsbaOf(hsb).v, (Quad{0.7, 1.26, 0.4, 0.5})) << "HSB stays HSB, unclamped";

    rt::Id grey = msg::colorWithAlphaComponent(ui::white(0.8, 1), 0.1);
    Answer w = whiteOf(grey);
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.v[0], 0.8);
    EXPECT_EQ(w.v[1], 0.1);

    rt::Id original = ui::rgba(0.1, 0.2, 0.3, 1);
    // An alpha of 0 is a real value to set, and the result is a separate object, so the original
    // still answers 1.0.
    rt::Id changed = msg::colorWithAlphaComponent(original, 0.0);
    EXPECT_NE(changed.get(), original.get());
    EXPECT_EQ(rgbaOf(original).v[3], 1.0) << "the receiver is never changed";
}

TEST_F(UIColorTest, ClassColoursAreOneObjectEachPerProcess) {
    struct Case {
        const char* name;
        rt::Id (*get)();
        double white, alpha;
    };
    const Case cases[] = {
        {"clearColor", ui::clearColor, 0, 0},         {"whiteColor", ui::whiteColor, 1, 1},
        {"blackColor", ui::blackColor, 0, 1},         {"grayColor", ui::grayColor, 0.5, 1},
        {"lightGrayColor", ui::lightGrayColor, 2.0 / 3, 1}, {"darkGrayColor", ui::darkGrayColor, 1.0 / 3, 1},
    };
    // Holding these references keeps the first objects alive to the end, so an object made later
    // cannot reuse an address and pass for one of them.
    rt::Id first[std::size(cases)];
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        first[i] = c.get();
        EXPECT_EQ(c.get().get(), first[i].get()) << c.name << " answers the same object every time";
        Answer w = whiteOf(first[i]);
        ASSERT_TRUE(w.ok) << c.name;
        EXPECT_DOUBLE_EQ(w.v[0], c.white) << c.name;
        EXPECT_EQ(w.v[1], c.alpha) << c.name;
    }
    // Another transparent colour is equal in value but not the clear colour.
    rt::Id otherClear = ui::white(0, 0);
    // Identity and equality part here: code that looks for the clear colour by pointer will not
    // recognise another colour with white 0 and alpha 0, while isEqual will.
    EXPECT_NE(otherClear.get(), first[0].get());
    EXPECT_TRUE(msg::isEqual(otherClear, first[0]));

    // Another process has its own objects.
    platform::Process& other = device().launch(std::string("com.example.other"), false);
    platform::Process::Scope scope(other);
    EXPECT_NE(ui::clearColor().get(), first[0].get());
    EXPECT_EQ(ui::clearColor().get(), ui::clearColor().get());
}

TEST_F(UIColorTest, OnlyUIProcessesHaveTheClass) {
    EXPECT_NE(ui::UIColorClass(), nullptr);
    // In this process the class is absent, so ui::rgba yields nil instead of raising, and code
    // that may run in such a process must expect an empty colour.
    platform::Process& daemon = device().launch(platform::ProcessConfig{std::string("com.example.daemon"), false}, false);
    platform::Process::Scope scope(daemon);
    EXPECT_EQ(ui::UIColorClass(), nullptr);
    EXPECT_FALSE(ui::rgba(1, 1, 1)) << "a message to the absent class answers nil";
}

TEST_F(UIColorTest, CGColorCarriesRGBAComponents) {
    struct Case {
        const char* name;
        rt::Id colour;
        Quad rgba;
    };
    const Case cases[] = {
        {"rgb", ui::rgba(0.1, 0.2, 0.3, 0.4), {0.1, 0.2, 0.3, 0.4}},
        {"hsb", ui::hsba(1.0 / 3, 1, 0.5, 0.9), {0, 0.5, 0, 0.9}},
        {"grey", ui::white(0.25, 0.75), {0.25, 0.25, 0.25, 0.75}},
    };
    for (const Case& c : cases) {
        // The components are RGBA whatever the form: the HSB case, hue 1/3 at brightness 0.5,
        // arrives as green 0.5, and a grey repeats its white value three times.
        cg::CGColorRef cg = msg::CGColor(c.colour);
        EXPECT_TRUE(cg.present) << c.name;
        EXPECT_EQ(cg::CGColorGetPattern(cg), nullptr) << c.name;
        expectQuad({cg.components[0], cg.components[1], cg.components[2], cg.components[3]}, c.rgba, c.name);
    }
    EXPECT_FALSE(msg::CGColor(nullptr).present) << "a nil colour has no CGColor";
}

TEST_F(UIColorTest, EqualityNeedsTheSameFormAndComponents) {
    rt::Id image = rt::make("NSObject");
    rt::Id pattern = ui::patternColor(image);
    struct Case {
        const char* name;
        rt::Id a, b;
        bool equal;
    };
    // Looking the same is not enough: red as RGB and red as HSB are unequal, and so are equal
    // numbers in two forms. Being one object is not required, since a new grey of 0.5 equals the
    // shared grayColor.
    const Case cases[] = {
        {"same rgb", ui::rgba(0.1, 0.2, 0.3, 1), ui::rgba(0.1, 0.2, 0.3, 1), true},
        {"rgb alpha differs", ui::rgba(0.1, 0.2, 0.3, 1), ui::rgba(0.1, 0.2, 0.3, 0.5), false},
        {"rgb blue differs", ui::rgba(0.1, 0.2, 0.3, 1), ui::rgba(0.1, 0.2, 0.31, 1), false},
        {"same hsb", ui::hsba(0.5, 1.2, 0.3, 1), ui::hsba(0.5, 1.2, 0.3, 1), true},
        {"white as rgb and as grey", ui::rgba(1, 1, 1, 1), ui::whiteColor(), false},
        {"red as rgb and as hsb", ui::rgba(1, 0, 0, 1), ui::hsba(0, 1, 1, 1), false},
        {"same numbers as rgb and as hsb", ui::rgba(0.2, 0.3, 0.4, 1), ui::hsba(0.2, 0.3, 0.4, 1), false},
        {"same grey", ui::white(0.5, 1), ui::grayColor(), true},
        {"same pattern image", pattern, ui::patternColor(image), true},
        {"other pattern image", pattern, ui::patternColor(rt::make("NSObject")), false},
        {"not a colour", ui::rgba(0, 0, 0, 1), rt::make("NSObject"), false},
        {"nil", ui::rgba(0, 0, 0, 1), nullptr, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(msg::isEqual(c.a, c.b), c.equal) << c.name;
        // The receiver's class decides how isEqual compares, so the reverse is checked only when b
        // is itself a colour. The plain object and nil are left out.
        if (rt::asOrNull<ui::UIColorStorage>(c.b.get())) {
            EXPECT_EQ(msg::isEqual(c.b, c.a), c.equal) << c.name << " (reversed)";
        }
    }
}

}  // namespace
