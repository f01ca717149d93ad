// Controls, text and keyboard with the tweak loaded: switches, sliders and
// button images, text fields and their parts, the label rules followed from
// the app's send to what the label stores and answers (in an ordinary app, in
// SpringBoard and in the Settings app), the keyboard switch changed while the
// app runs, the blur views and the media vignette.
#include <gtest/gtest.h>

#include <array>

#include <cmath>
#include <string>
#include <vector>

#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/bars/bars.h"
#include "platform/uikit/controls/controls.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/images/uiimage.h"
#include "platform/uikit/tables/tables.h"
#include "platform/uikit/text/keyboard.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/text/text.h"
#include "platform/uikit/views/view.h"
#include "tests/support/colours.h"
#include "tests/support/images.h"
#include "tests/support/tweak_fixtures.h"
#include "tweak/uikit/controls.h"

using cg::CGRectMake;
using rt::Id;
using rt::id;
using testing_support::TweakTest;
using namespace tintara;

namespace {

constexpr const char* kApp = "com.example.notes";
constexpr const char* kSpringBoard = "com.apple.springboard";
constexpr const char* kSettingsApp = "com.apple.Preferences";

// Four components of either form, compared one by one.
using Components = std::array<double, 4>;
Components rgbaOf(id c) { return testing_support::rgbaOf(c).values(); }
Components hsbaOf(id c) { return testing_support::hsbaOf(c).values(); }
void expectComponents(const Components& got, const Components& want, double tolerance = 1e-12) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << "component " << i;
}
// The colour's red, green and blue with another alpha.
Components withAlpha(id c, double alpha) {
    Components out = rgbaOf(c);
    out[3] = alpha;
    return out;
}
// HSB with saturation and brightness scaled, as darken/lighten by a percentage do.
Components scaledHSB(id c, double saturationFactor, double brightnessFactor) {
    Components out = hsbaOf(c);
    out[1] *= saturationFactor;
    out[2] *= brightnessFactor;
    return out;
}

ui::UIViewStorage& viewOf(id v) { return rt::as<ui::UIViewStorage>(v); }
ui::UILabelStorage& labelOf(id v) { return rt::as<ui::UILabelStorage>(v); }

class ControlsTest : public TweakTest {
protected:
    // Starts the process afresh; SpringBoard is never excluded here.
    platform::Process& start(const std::string& bundleId, ns::Dict settings = {}) {
        return restartIncludingSpringBoard(bundleId, std::move(settings));
    }
    const Palette& palette() { return st().palette; }
    static Id view(const char* cls, cg::CGRect frame = CGRectMake(0, 0, 100, 40)) { return ui::makeView(cls, frame); }

    // An opaque 4 x 4 white image with cap insets, alignment insets and a rendering mode.
    static Id decoratedImage() {
        Id plain = testing_support::makeTestImage(4, 4, [](int, int) { return testing_support::RGBA{255, 255, 255, 255}; });
        Id image = msg::resizableImageWithCapInsets(plain, cg::UIEdgeInsets{1, 2, 1, 2});
        image = msg::imageWithAlignmentRectInsets(image, cg::UIEdgeInsets{0, 1, 0, 0});
        return msg::imageWithRenderingMode(image, static_cast<long>(ui::UIImageRenderingMode::AlwaysTemplate));
    }
    // The slider image tint of image: a new image in secondary with image's decorations.
    void expectSliderTint(id tinted, id image) {
        ASSERT_NE(tinted, nullptr);
        EXPECT_NE(tinted, image);
        EXPECT_TRUE(testing_support::opaqueFilledWith(tinted, palette().secondary));
        EXPECT_EQ(msg::capInsets(tinted), msg::capInsets(image));
        EXPECT_EQ(msg::alignmentRectInsets(tinted), msg::alignmentRectInsets(image));
        EXPECT_EQ(msg::renderingMode(tinted), msg::renderingMode(image));
    }
};

// --- switches, sliders, buttons --------------------------------------------------------------

TEST_F(ControlsTest, SwitchTintIsPrimaryShiftedBothWaysAndSpringBoardIsNotExempt) {
    struct Case {
        const char* primary;
        double saturation, brightness;  // what the shift does to primary
    } cases[] = {
        {"#10b6ec", 1.2, 0.8},  // does not want light text: darkened by 20
        {"#121910", 0.8, 1.2},  // wants light text: lightened by 20
    };
    for (const char* bundle : {kApp, kSpringBoard}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(bundle) + " " + c.primary);
            start(bundle, {{"primary", c.primary}});
            Id sw = view("UISwitch");
            msg::addSubview(view("UIView"), sw);
            auto& s = rt::as<ui::UISwitchStorage>(sw);
            expectComponents(hsbaOf(s.tintColor), scaledHSB(palette().primary, c.saturation, c.brightness));
            EXPECT_EQ(s.onTintColor.get(), palette().secondary.get());

            msg::setTintColor(sw, ui::rgba(1, 0, 0));
            msg::setOnTintColor(sw, nullptr);
            expectComponents(hsbaOf(msg::tintColor(sw)), scaledHSB(palette().primary, c.saturation, c.brightness));
            EXPECT_EQ(msg::onTintColor(sw).get(), palette().secondary.get());
        }
    }
}

TEST_F(ControlsTest, SliderTracksTakeSecondaryOutsideSpringBoard) {
    const double alpha = 0.699999988079071;
    start(kApp);
    Id slider = view("UISlider");
    auto& s = rt::as<ui::UISliderStorage>(slider);
    msg::addSubview(view("UIView"), slider);
    EXPECT_EQ(s.minimumTrackTintColor.get(), palette().secondary.get());
    expectComponents(rgbaOf(s.maximumTrackTintColor), withAlpha(palette().secondary, alpha));
    for (Id given : {ui::rgba(1, 0, 0), Id()}) {
        msg::setMinimumTrackTintColor(slider, given);
        msg::setMaximumTrackTintColor(slider, given);
        EXPECT_EQ(s.minimumTrackTintColor.get(), palette().secondary.get());
        expectComponents(rgbaOf(s.maximumTrackTintColor), withAlpha(palette().secondary, alpha));
    }

    start(kSpringBoard);
    Id sbSlider = view("UISlider");
    auto& sb = rt::as<ui::UISliderStorage>(sbSlider);
    msg::addSubview(view("UIView"), sbSlider);
    EXPECT_EQ(sb.minimumTrackTintColor.get(), nullptr) << "nothing sent in SpringBoard";
    EXPECT_EQ(sb.maximumTrackTintColor.get(), nullptr);
    Id red = ui::rgba(1, 0, 0), blue = ui::rgba(0, 0, 1);
    msg::setMinimumTrackTintColor(sbSlider, red);
    msg::setMaximumTrackTintColor(sbSlider, blue);
    EXPECT_EQ(sb.minimumTrackTintColor.get(), red.get());
    EXPECT_EQ(sb.maximumTrackTintColor.get(), blue.get());
}

TEST_F(ControlsTest, SliderImagesAreTintedKeepingTheirDecorationsOutsideSpringBoard) {
    start(kApp);
    Id image = decoratedImage();
    Id slider = view("UISlider");
    auto& s = rt::as<ui::UISliderStorage>(slider);

    msg::setMinimumValueImage(slider, image);
    expectSliderTint(s.minimumValueImage, image);
    msg::setMinimumTrackImage_forState(slider, image, ui::UIControlStateHighlighted);
    expectSliderTint(msg::minimumTrackImageForState(slider, ui::UIControlStateHighlighted), image);
    // The getter tints what is stored and leaves it stored as it was.
    s.minimumValueImage = image;
    expectSliderTint(msg::minimumValueImage(slider), image);
    EXPECT_EQ(s.minimumValueImage.get(), image.get());
    // Nothing stays nothing.
    msg::setMinimumValueImage(slider, nullptr);
    EXPECT_EQ(msg::minimumValueImage(slider).get(), nullptr);
    msg::setMinimumTrackImage_forState(slider, nullptr, ui::UIControlStateNormal);
    EXPECT_EQ(msg::minimumTrackImageForState(slider, ui::UIControlStateNormal).get(), nullptr);

    start(kSpringBoard);
    Id sbImage = decoratedImage();
    Id sbSlider = view("UISlider");
    msg::setMinimumValueImage(sbSlider, sbImage);
    EXPECT_EQ(msg::minimumValueImage(sbSlider).get(), sbImage.get());
    msg::setMinimumTrackImage_forState(sbSlider, sbImage, ui::UIControlStateNormal);
    EXPECT_EQ(msg::minimumTrackImageForState(sbSlider, ui::UIControlStateNormal).get(), sbImage.get());
}

TEST_F(ControlsTest, ButtonStateColoursByExactStateValue) {
    start(kApp);
    id secondary = palette().secondary;
    const double disabled = 0.800000011920929;
    struct Case {
        long state;
        double saturation, brightness;
    } cases[] = {
        {ui::UIControlStateSelected, 1.1, 0.9},     // darkened by 10
        {ui::UIControlStateHighlighted, 0.8, 1.2},  // lightened by 20
        {ui::UIControlStateDisabled, disabled, 1.0},
        {ui::UIControlStateNormal, 1, 1},
        {ui::UIControlStateSelected | ui::UIControlStateHighlighted, 1, 1},
        {ui::UIControlStateDisabled | ui::UIControlStateHighlighted, 1, 1},
        {8, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Id colour = buttonStateColour(st(), c.state);
        expectComponents(hsbaOf(colour), scaledHSB(secondary, c.saturation, c.brightness));
        if (c.saturation == 1 && c.brightness == 1) {
            EXPECT_EQ(colour.get(), secondary) << "plain secondary";
        }
    }
    // A secondary colour without an HSB form gives grey for the disabled state.
    st().palette.secondary = ui::patternColor(rt::make("UIImage"));
    EXPECT_EQ(buttonStateColour(st(), ui::UIControlStateDisabled).get(), ui::grayColor().get());
}

TEST_F(ControlsTest, ButtonImagesAreTintedInEveryProcess) {
    for (const char* bundle : {kApp, kSpringBoard}) {
        SCOPED_TRACE(bundle);
        start(bundle);
        Id button = view("UIButton");
        Id image = decoratedImage();
        msg::setTag(button, kExemptTag);  // not consulted
        msg::setImage_forState(button, image, ui::UIControlStateSelected);
        Id stored = msg::imageForState(button, ui::UIControlStateSelected);
        ASSERT_NE(stored.get(), image.get());
        EXPECT_TRUE(testing_support::opaqueFilledWith(stored, buttonStateColour(st(), ui::UIControlStateSelected)));
        msg::setImage_forState(button, nullptr, ui::UIControlStateNormal);
        EXPECT_EQ(msg::imageForState(button, ui::UIControlStateNormal).get(), nullptr);
    }
}

// --- text fields and their parts ---------------------------------------------------------------

TEST_F(ControlsTest, TextFieldsCaretRoundedBackgroundAndCalloutTitles) {
    start(kApp);
    const Palette& p = palette();
    Id red = ui::rgba(1, 0, 0);

    Id field = view("UITextField");
    msg::setTextColor(field, red);
    EXPECT_EQ(msg::textColor(field).get(), p.text.get());
    EXPECT_EQ(msg::insertionPointColor(field).get(), p.secondary.get());
    msg::layoutSubviews(field);
    EXPECT_EQ(rt::as<ui::UITextFieldStorage>(field).textColor.get(), p.text.get());

    Id selection = view("UITextSelectionView");
    msg::layoutSubviews(selection);
    cg::CGColorRef caret = msg::calayer::backgroundColor(msg::layer(msg::caretView(selection)));
    cg::CGColorRef secondary = msg::CGColor(p.secondary);
    ASSERT_TRUE(caret.present);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(caret.components[i], secondary.components[i]);

    // The rounded background answers before anything was set.
    Id rounded = view("_UITextFieldRoundedRectBackgroundViewNeue");
    EXPECT_EQ(msg::fillColor(rounded).get(), p.primary.get());
    expectComponents(hsbaOf(msg::strokeColor(rounded)), scaledHSB(p.primary, 0.8, 1.2));
    msg::setFillColor(rounded, red);
    msg::setStrokeColor(rounded, nullptr);
    auto& r = rt::as<ui::UITextFieldRoundedRectBackgroundStorage>(rounded);
    EXPECT_EQ(r.fillColor.get(), p.primary.get());
    expectComponents(hsbaOf(r.strokeColor), scaledHSB(p.primary, 0.8, 1.2));

    // Callout titles are tagged once laid out, and then keep their own colour.
    Id callout = view("UICalloutBarButton");
    Id title = rt::ivarObject(callout, "_titleView");
    ASSERT_NE(title.get(), nullptr);
    msg::setTextColor(title, red);
    EXPECT_EQ(msg::textColor(title).get(), p.text.get()) << "before layout the label rules apply";
    msg::layoutSubviews(callout);
    EXPECT_EQ(msg::tag(title), kExemptTag);
    msg::setTextColor(title, red);
    EXPECT_EQ(msg::textColor(title).get(), red.get());
    // A button whose title view is missing is laid out all the same.
    Id bare = view("UICalloutBarButton");
    rt::setIvarObject(bare, "_titleView", nullptr);
    msg::layoutSubviews(bare);
    EXPECT_EQ(msg::tag(bare), 0);
}

// --- labels: an app sets a label's text colour ----------------------------------------------

TEST_F(ControlsTest, LabelInAnOrdinaryAppShowsTheTextColour) {
    start(kApp);
    const Palette& p = palette();
    Id red = ui::rgba(1, 0, 0);
    Id label = rt::make("UILabel");  // alloc + init, as an app does
    EXPECT_EQ(labelOf(label).textColor.get(), p.text.get()) << "init sends text";
    EXPECT_EQ(labelOf(label).backgroundColor.get(), ui::clearColor().get());
    for (Id given : {red, Id()}) {
        msg::setTextColor(label, given);
        EXPECT_EQ(labelOf(label).textColor.get(), p.text.get());
    }
    labelOf(label).textColor = red;
    EXPECT_EQ(msg::textColor(label).get(), p.text.get());
    msg::layoutSubviews(label);
    EXPECT_EQ(labelOf(label).textColor.get(), p.text.get());

    // A label sent text through another area's send ends the same way, and a
    // tagged label keeps and answers its own colour.
    Id tagged = view("UILabel");
    msg::setTag(tagged, kExemptTag);
    msg::setTextColor(tagged, red);
    msg::layoutSubviews(tagged);
    EXPECT_EQ(msg::textColor(tagged).get(), red.get());
}

// A plain-view chain `depth` levels below top ending in label.
void hang(id top, id label, int depth) {
    Id parent(top);
    for (int i = 1; i < depth; ++i) {
        Id next = ui::makeView("UIView");
        msg::addSubview(parent, next);
        parent = next;
    }
    msg::addSubview(parent, label);
}

TEST_F(ControlsTest, LabelInSpringBoardFollowsTheAncestryFilter) {
    start(kSpringBoard);
    const Palette& p = palette();
    Id red = ui::rgba(1, 0, 0);

    Id fresh = rt::make("UILabel");
    Id black = labelOf(fresh).textColor;
    EXPECT_NE(black.get(), p.text.get()) << "a label without a superview is not recoloured by init";
    EXPECT_EQ(labelOf(fresh).backgroundColor.get(), nullptr);

    struct Case {
        int depth;
        bool recoloured;
    } cases[] = {{1, true}, {6, true}, {7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        Id cell = ui::makeView("UITableViewCell");
        Id label = rt::make("UILabel");
        hang(cell, label, c.depth);
        msg::layoutSubviews(label);
        EXPECT_EQ(labelOf(label).textColor.get(), c.recoloured ? p.text.get() : black.get());
        msg::setTextColor(label, red);
        EXPECT_EQ(labelOf(label).textColor.get(), c.recoloured ? p.text.get() : red.get());
        EXPECT_EQ(msg::textColor(label).get(), c.recoloured ? p.text.get() : red.get());
    }

    // Below a view whose background is the primary object itself.
    Id panel = ui::makeView("UIView");
    viewOf(panel).backgroundColor = p.primary;
    Id label = rt::make("UILabel");
    hang(panel, label, 3);
    msg::setTextColor(label, red);
    EXPECT_EQ(msg::textColor(label).get(), p.text.get());
}

TEST_F(ControlsTest, LabelInTheSettingsAppStoresWhatIsSetUntilItsNextLayout) {
    start(kSettingsApp);
    const Palette& p = palette();
    Id red = ui::rgba(1, 0, 0);
    Id label = rt::make("UILabel");
    EXPECT_EQ(labelOf(label).textColor.get(), p.text.get()) << "init still sends text";
    msg::setTextColor(label, red);
    EXPECT_EQ(labelOf(label).textColor.get(), red.get());
    EXPECT_EQ(msg::textColor(label).get(), red.get());
    msg::layoutSubviews(label);
    EXPECT_EQ(msg::textColor(label).get(), p.text.get());

    Id tagged = rt::make("UILabel");
    msg::setTag(tagged, kExemptTag);
    msg::setTextColor(tagged, red);
    msg::layoutSubviews(tagged);
    EXPECT_EQ(msg::textColor(tagged).get(), red.get());
}

// --- keyboard and backdrops ---------------------------------------------------------------

struct Tint {
    bool uses;
    id colour;
    double alpha;
};
Tint tintOf(id backdrop) {
    Id settings = msg::inputSettings(backdrop);
    return {msg::usesColorTintView(settings), msg::colorTint(settings).get(), msg::colorTintAlpha(settings)};
}

TEST_F(ControlsTest, KeyboardFollowsTheSwitchAsTheSettingsChange) {
    platform::Process& app = start(kApp);
    const Palette& p = palette();
    auto field = [] {
        Id f = ui::makeView("UITextField");
        msg::setKeyboardAppearance(f, ui::UIKeyboardAppearanceLight);
        return f;
    };

    // colorKeyboard is on by default.
    Id keyboard = view("UIKeyboard");
    EXPECT_FALSE(msg::isOpaque(keyboard));
    expectComponents(rgbaOf(viewOf(keyboard).backgroundColor), withAlpha(p.primary, 0.699999988079071));
    EXPECT_FALSE(msg::lightKeyboard(rt::make("UIKBRenderConfig")));
    EXPECT_EQ(msg::keyboardAppearance(field()), ui::UIKeyboardAppearanceDark);
    Id kbBackdrop = view("UIKBBackdropView");
    msg::layoutSubviews(kbBackdrop);
    Tint t = tintOf(kbBackdrop);
    EXPECT_TRUE(t.uses);
    EXPECT_EQ(t.colour, p.primary.get());
    EXPECT_EQ(t.alpha, 0.4) << "the keyboard's own tint, not the general backdrop rule";

    writeSettings({{"DisabledApp-com.apple.springboard", false}, {"colorKeyboard", false}});
    device().post("com.quillmere.Tintara.settingsChanged");
    device().runUntilIdle();
    enter(app);

    Id plain = view("UIKeyboard");
    EXPECT_TRUE(msg::isOpaque(plain));
    EXPECT_EQ(viewOf(plain).backgroundColor.get(), nullptr);
    EXPECT_TRUE(msg::lightKeyboard(rt::make("UIKBRenderConfig")));
    EXPECT_EQ(msg::keyboardAppearance(field()), ui::UIKeyboardAppearanceLight);
    Id plainBackdrop = view("UIKBBackdropView");
    msg::layoutSubviews(plainBackdrop);
    EXPECT_FALSE(tintOf(plainBackdrop).uses);
    EXPECT_EQ(tintOf(plainBackdrop).colour, nullptr);
    // What was recoloured before stays; the general backdrop rule is not switched.
    EXPECT_FALSE(msg::isOpaque(keyboard));
    Id blur = view("_UIBackdropView");
    msg::layoutSubviews(blur);
    EXPECT_EQ(tintOf(blur).alpha, 0.65);
}

TEST_F(ControlsTest, BackdropsAreTintedUnlessTheirGrandparentIsABar) {
    for (const char* bundle : {kApp, kSpringBoard}) {
        SCOPED_TRACE(bundle);
        start(bundle);
        struct Case {
            const char* name;
            const char* grandparent;  // null: no grandparent
            const char* parent;
            bool tinted;
        } cases[] = {
            {"alone", nullptr, nullptr, true},
            {"below a plain view", "UIView", "UIView", true},
            {"two below a navigation bar", "UINavigationBar", "UIView", false},
            {"two below a tab bar", "UITabBar", "UIView", false},
            {"directly in a navigation bar", nullptr, "UINavigationBar", true},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Id backdrop = msg::initWithStyle(msg::alloc(rt::objc_getClass("_UIBackdropView")), 0);
            Id parent = c.parent ? view(c.parent) : Id();
            Id grandparent = c.grandparent ? view(c.grandparent) : Id();
            if (parent) msg::addSubview(parent, backdrop);
            if (grandparent) msg::addSubview(grandparent, parent);
            msg::layoutSubviews(backdrop);
            Tint t = tintOf(backdrop);
            EXPECT_EQ(t.uses, c.tinted);
            EXPECT_EQ(t.colour, c.tinted ? palette().primary.get() : nullptr);
            EXPECT_EQ(t.alpha, c.tinted ? 0.65 : 0.0);
        }
    }
}

TEST_F(ControlsTest, VignetteShowsPlainPrimary) {
    start(kApp);
    Id vignette = view("MPUVignetteBackgroundView");
    Id imageView = rt::ivarObject(vignette, "_imageView");
    ASSERT_NE(msg::image(imageView).get(), nullptr);
    msg::layoutSubviews(vignette);
    EXPECT_EQ(viewOf(vignette).backgroundColor.get(), palette().primary.get());
    EXPECT_EQ(msg::image(imageView).get(), nullptr);

    Id bare = view("MPUVignetteBackgroundView");
    rt::setIvarObject(bare, "_imageView", nullptr);
    msg::layoutSubviews(bare);
    EXPECT_EQ(viewOf(bare).backgroundColor.get(), palette().primary.get());
}

}  // namespace
