// UIKit's controls, text views and keyboard classes: per-state lookups of
// buttons and sliders, the switch's own tint, the text field's caret colour and
// keyboard appearance asked by sends, the instance variables that replacements
// read, and the backdrop settings.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/controls/controls.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/images/uiimage.h"
#include "platform/uikit/text/keyboard.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/text/text.h"
#include "platform/uikit/views/view.h"
#include "tests/support/fixtures.h"

using namespace rt;
using cg::CGRectMake;

namespace {

// Drives the button, switch, slider, text and keyboard classes by message sends: a test makes
// fresh objects, sets values and reads them back through getters, through named instance variables
// or straight from the C++ storage. SetUp starts the bare device before the test body makes its
// first object. Some tests put a replacement on a class with MSHookMessageEx and then send to an
// object of another class or through init, which shows whether the platform itself gets there by a
// send. Those replacements capture nothing, so they reach the saved implementations and the
// counter through variables at namespace scope.
class UIKitControlsTest : public testing_support::DeviceTest {
protected:
    void SetUp() override { startBare(); }
    // Every call makes a new image without content, so only the identity of the object can tell
    // which entry a lookup returned.
    static Id image() { return rt::make("UIImage"); }
};

using ui::UIControlStateDisabled;
using ui::UIControlStateHighlighted;
using ui::UIControlStateNormal;
using ui::UIControlStateSelected;

// --- buttons -------------------------------------------------------------------

TEST_F(UIKitControlsTest, ButtonStateIsTheBitsOfHighlightedDisabledAndSelected) {
    Id b = msg::buttonWithType(objc_getClass("UIButton"), ui::UIButtonTypeSystem);
    EXPECT_EQ(msg::buttonType(b), ui::UIButtonTypeSystem);
    EXPECT_EQ(msg::state(b), UIControlStateNormal);
    msg::setSelected(b, true);
    msg::setHighlighted(b, true);
    // Selected is 4 and highlighted is 1, so the state is 5 here. The bits are combined, and
    // neither flag replaces the other.
    EXPECT_EQ(msg::state(b), UIControlStateSelected | UIControlStateHighlighted);
    msg::setEnabled(b, false);
    // Disabling adds the bit 2 to the 5 from before: 5 + 2 = 7. The selected and highlighted flags
    // survive being disabled, as the next two checks show.
    EXPECT_EQ(msg::state(b), 7);
    EXPECT_TRUE(msg::isSelected(b));
    EXPECT_TRUE(msg::isHighlighted(b));
    EXPECT_FALSE(msg::isEnabled(b));
}

TEST_F(UIKitControlsTest, ButtonLookupsFallBackToNormalAndFollowTheCurrentState) {
    Id b = rt::make("UIButton");
    Id normal = image(), selected = image(), background = image();
    Id red = ui::rgba(1, 0, 0), grey = ui::grayColor();
    msg::setImage_forState(b, normal, UIControlStateNormal);
    msg::setImage_forState(b, selected, UIControlStateSelected);
    // The background image gets no entry for the normal state, so a lookup that falls back finds
    // nothing and must answer nil.
    msg::setBackgroundImage_forState(b, background, UIControlStateHighlighted);
    msg::setTitleColor_forState(b, red, UIControlStateNormal);
    msg::setTitleColor_forState(b, grey, UIControlStateDisabled);

    struct Row {
        const char* name;
        bool selected, highlighted, enabled;
        // Plain ids that own nothing. The Id locals above keep the objects alive and must outlive
        // the table.
        id image, background, titleColour;
    };
    // A lookup tries the exact state and then normal, nothing in between. Selected with
    // highlighted is state 5: the image has entries for 0 and 4, so it falls back to 0 and not to
    // the selected image; the background has only an entry for 1, so the answer is nil.
    const Row rows[] = {
        {"normal", false, false, true, normal, nullptr, red},
        {"selected", true, false, true, selected, nullptr, red},
        {"highlighted", false, true, true, normal, background, red},
        {"selected+highlighted (5) has no entry of its own", true, true, true, normal, nullptr, red},
        {"disabled", false, false, false, normal, nullptr, grey},
    };
    for (const Row& row : rows) {
        // One button serves all rows, so each row sets all three flags. A flag left out would
        // carry over from the row before.
        msg::setSelected(b, row.selected);
        msg::setHighlighted(b, row.highlighted);
        msg::setEnabled(b, row.enabled);
        EXPECT_EQ(msg::currentImage(b), row.image) << row.name;
        EXPECT_EQ(msg::currentBackgroundImage(b), row.background) << row.name;
        EXPECT_EQ(msg::currentTitleColor(b), row.titleColour) << row.name;
        // Nothing but the flags changed since the last row and no layout was asked for, so the
        // image view has to follow the state by itself.
        EXPECT_EQ(msg::image(msg::imageView(b)), row.image) << row.name << ": the image view shows the current image";
    }
    // The by-state getters use the state they are given. The button is still disabled from the
    // last row, and that has no effect here.
    EXPECT_EQ(msg::imageForState(b, UIControlStateSelected | UIControlStateHighlighted), normal);
    EXPECT_EQ(msg::backgroundImageForState(b, UIControlStateNormal), nullptr);
    EXPECT_EQ(msg::titleColorForState(b, UIControlStateDisabled), grey);

    msg::setImage_forState(b, nullptr, UIControlStateSelected);
    EXPECT_EQ(msg::imageForState(b, UIControlStateSelected), normal) << "nil removes the state's own image";
}

TEST_F(UIKitControlsTest, ButtonPartsAreSubviewsAndTheCalloutButtonsTitleViewIsItsLabel) {
    Id b = rt::make("UIButton");
    Id title = msg::titleLabel(b), imageView = msg::imageView(b);
    ASSERT_TRUE(title);
    EXPECT_TRUE(msg::isKindOfClass(title, objc_getClass("UILabel")));
    EXPECT_TRUE(msg::isKindOfClass(imageView, objc_getClass("UIImageView")));
    EXPECT_EQ(msg::superview(title), b.get());
    EXPECT_EQ(msg::superview(imageView), b.get());

    Id callout = rt::make("UICalloutBarButton");
    EXPECT_TRUE(msg::isKindOfClass(callout, objc_getClass("UIButton")));
    // Reads the variable by its name without a send, which is how replacements get at it. The name
    // and the object behind it are therefore both part of what must stay.
    Id titleView = ivarObject(callout, "_titleView");
    ASSERT_TRUE(titleView);
    EXPECT_EQ(titleView, msg::titleLabel(callout));
    EXPECT_EQ(msg::superview(titleView), callout.get());
    EXPECT_EQ(ivarObject(b, "_titleView"), nullptr) << "only the callout button has the variable";
}

// --- switches and sliders ---------------------------------------------------------------

TEST_F(UIKitControlsTest, SwitchKeepsItsOwnTintApartFromUIViewsAndInheritsWithoutOne) {
    Id parent = rt::make("UIView"), sw = rt::make("UISwitch");
    Id inherited = ui::rgba(0, 1, 0), own = ui::rgba(1, 0, 1);
    msg::setTintColor(parent, inherited);
    msg::addSubview(parent, sw);
    // The switch has no tint yet, so the answer comes from the superview it was just added to.
    EXPECT_EQ(msg::tintColor(sw), inherited);
    msg::setTintColor(sw, own);
    EXPECT_EQ(msg::tintColor(sw), own);
    // Looks at the storage below the getter, because the getter would give the same colour
    // whichever place kept it.
    EXPECT_EQ(rt::as<ui::UIViewStorage>(sw).tintColor, nullptr) << "not UIView's stored tint";

    Id on = ui::rgba(0, 0, 1), thumb = ui::whiteColor();
    msg::setOnTintColor(sw, on);
    msg::setThumbTintColor(sw, thumb);
    msg::setOn(sw, true);
    EXPECT_EQ(msg::onTintColor(sw), on);
    EXPECT_EQ(msg::thumbTintColor(sw), thumb);
    EXPECT_TRUE(msg::isOn(sw));
}

// Unlike a button, a slider's getters for a state answer only with that state's own entry. The
// fallback to normal belongs to the getters of the current image, so the two kinds are checked
// side by side.
TEST_F(UIKitControlsTest, SliderImagesAreExactPerStateAndCurrentOnesFallBackToNormal) {
    Id s = rt::make("UISlider");
    Id minNormal = image(), thumbNormal = image(), thumbHighlighted = image(), maxDisabled = image();
    msg::setMinimumTrackImage_forState(s, minNormal, UIControlStateNormal);
    msg::setThumbImage_forState(s, thumbNormal, UIControlStateNormal);
    msg::setThumbImage_forState(s, thumbHighlighted, UIControlStateHighlighted);
    msg::setMaximumTrackImage_forState(s, maxDisabled, UIControlStateDisabled);

    EXPECT_EQ(msg::minimumTrackImageForState(s, UIControlStateNormal), minNormal);
    // Only the normal state has a minimum track image. A button would answer with that one here;
    // the slider answers nil.
    EXPECT_EQ(msg::minimumTrackImageForState(s, UIControlStateHighlighted), nullptr);
    EXPECT_EQ(msg::maximumTrackImageForState(s, UIControlStateDisabled), maxDisabled);
    EXPECT_EQ(msg::currentThumbImage(s), thumbNormal);
    // The slider is enabled, so its state is normal. The only maximum track image is stored for
    // disabled, and there is no normal one to fall back to.
    EXPECT_EQ(msg::currentMaximumTrackImage(s), nullptr);
    msg::setHighlighted(s, true);
    // In the highlighted state the thumb has its own entry, while the minimum track has none and
    // falls back to the normal image.
    EXPECT_EQ(msg::currentThumbImage(s), thumbHighlighted);
    EXPECT_EQ(msg::currentMinimumTrackImage(s), minNormal);

    Id valueImage = image(), green = ui::rgba(0, 1, 0), pale = ui::rgba(0, 1, 0, 0.7);
    msg::setMinimumValueImage(s, valueImage);
    msg::setMinimumTrackTintColor(s, green);
    msg::setMaximumTrackTintColor(s, pale);
    msg::setThumbTintColor(s, green);
    EXPECT_EQ(msg::minimumValueImage(s), valueImage);
    EXPECT_EQ(msg::maximumValueImage(s), nullptr);
    EXPECT_EQ(msg::minimumTrackTintColor(s), green);
    EXPECT_EQ(msg::maximumTrackTintColor(s), pale);
    EXPECT_EQ(msg::thumbTintColor(s), green);

    msg::setValue(s, 0.25f);
    EXPECT_EQ(msg::value(s), 0.25f);
    // The test leaves the range alone, so it runs from 0 to 1: 7.0 is stored as 1.0, and -1.0
    // further down as 0.0.
    msg::setValue(s, 7.0f);
    EXPECT_EQ(msg::value(s), 1.0f) << "clamped to the maximum";
    msg::setValue(s, -1.0f);
    EXPECT_EQ(msg::value(s), 0.0f);
}

// --- text fields and text views ------------------------------------------------------------

Saved<long()> savedAppearance;

TEST_F(UIKitControlsTest, TextFieldAsksItsTintAndTraitsBySends) {
    Id parent = rt::make("UIView"), field = ui::makeView("UITextField", CGRectMake(0, 0, 200, 30));
    Id tint = ui::rgba(0.2, 0.4, 0.6);
    msg::setTintColor(parent, tint);
    msg::addSubview(parent, field);
    // Two fallbacks in a row: the field has no caret colour and asks for its tint, and having no
    // tint of its own it gets the parent's.
    EXPECT_EQ(msg::insertionPointColor(field), tint) << "no caret colour set: the field's tint";
    Id caret = ui::rgba(1, 0, 0);
    msg::setInsertionPointColor(field, caret);
    EXPECT_EQ(msg::insertionPointColor(field), caret);

    Id traits = msg::textInputTraits(field);
    ASSERT_TRUE(msg::isKindOfClass(traits, objc_getClass("UITextInputTraits")));
    msg::setKeyboardAppearance(field, ui::UIKeyboardAppearanceLight);
    // The appearance was set on the field but is read from the traits object, so the field's
    // setter must pass it on.
    EXPECT_EQ(msg::keyboardAppearance(traits), ui::UIKeyboardAppearanceLight);
    // The replacement sits on the traits class, not on the text field. The field can answer dark
    // only if its getter sends keyboardAppearance to its traits; a getter that read a stored value
    // would still say light.
    MSHookMessageEx(objc_getClass("UITextInputTraits"), msg::keyboardAppearance,
                    [](id self, SEL cmd) {
                        // The result, the light appearance set above, is dropped, so dark can come
                        // only from the replacement.
                        savedAppearance(self, cmd);
                        return ui::UIKeyboardAppearanceDark;
                    },
                    savedAppearance);
    EXPECT_EQ(msg::keyboardAppearance(field), ui::UIKeyboardAppearanceDark);
}

TEST_F(UIKitControlsTest, TextFieldKeepsTextColoursPlaceholdersAndBackground) {
    Id field = rt::make("UITextField");
    EXPECT_TRUE(msg::isKindOfClass(field, objc_getClass("UIControl")));
    EXPECT_EQ(msg::textColor(field), ui::blackColor());
    EXPECT_EQ(msg::pointSize(msg::font(field)), 17.0);
    Id blue = ui::rgba(0, 0, 1);
    msg::setTextColor(field, blue);
    EXPECT_EQ(msg::textColor(field), blue);
    // Nil does not leave the field without a text colour: the getter goes back to the default
    // black.
    msg::setTextColor(field, nullptr);
    EXPECT_EQ(msg::textColor(field), ui::blackColor());

    msg::setText(field, "hello");
    EXPECT_EQ(msg::text(field), ns::Str("hello"));
    msg::setPlaceholder(field, "Search");
    // The plain and the attributed placeholder are two views of one value. A plain one is read as
    // attributed here, and an attributed one is read as plain below.
    EXPECT_EQ(msg::attributedPlaceholder(field)->string(), "Search");
    ns::AttributedString styled("Name");
    // The range is a start and a length: 0 and 4 cover all of "Name".
    styled.addAttribute(ns::NSForegroundColorAttributeName, blue, {0, 4});
    msg::setAttributedPlaceholder(field, styled);
    EXPECT_EQ(msg::placeholder(field), ns::Str("Name"));
    EXPECT_EQ(msg::attributedPlaceholder(field)->objectAttribute(ns::NSForegroundColorAttributeName, 0), blue);

    Id bg = image();
    msg::setBackground(field, bg);
    EXPECT_EQ(msg::background(field), bg);
}

TEST_F(UIKitControlsTest, SelectionViewsCaretAndTheRoundedFieldBackground) {
    Id selection = ui::makeView("UITextSelectionView", CGRectMake(0, 0, 100, 20));
    Id caret = msg::caretView(selection);
    ASSERT_TRUE(caret);
    EXPECT_TRUE(msg::isKindOfClass(caret, objc_getClass("UIView")));
    // The caret is part of the view tree, so code that walks the subviews of the selection view
    // meets it too.
    EXPECT_EQ(msg::superview(caret), selection.get());
    EXPECT_TRUE(msg::layer(caret));

    Id rounded = rt::make("_UITextFieldRoundedRectBackgroundViewNeue");
    EXPECT_EQ(msg::fillColor(rounded), nullptr);
    Id fill = ui::whiteColor(), stroke = ui::lightGrayColor();
    msg::setFillColor(rounded, fill);
    msg::setStrokeColor(rounded, stroke);
    EXPECT_EQ(msg::fillColor(rounded), fill);
    EXPECT_EQ(msg::strokeColor(rounded), stroke);
}

// --- keyboard and backdrops -------------------------------------------------------------------

Saved<Id(cg::CGRect)> savedKeyboardInit;
// Outlives a test, so the test that uses it sets it to zero first.
int g_keyboardInits = 0;

// Making a keyboard with init must reach initWithFrame: by a send, or a replacement of
// initWithFrame: would miss keyboards made that way. The replacement goes in before the keyboard
// is made.
TEST_F(UIKitControlsTest, KeyboardsMadeByInitPassThroughTheirInitWithFrame) {
    MSHookMessageEx(objc_getClass("UIKeyboard"), msg::initWithFrame,
                    [](id self, SEL cmd, cg::CGRect f) {
                        ++g_keyboardInits;
                        // Work continues on the object that the saved initialiser returns, and
                        // that object is handed back, as an initialiser's result is the one its
                        // caller must use.
                        Id kb = savedKeyboardInit(self, cmd, f);
                        msg::setOpaque(kb, false);
                        return kb;
                    },
                    savedKeyboardInit);
    g_keyboardInits = 0;
    Id kb = rt::make("UIKeyboard");
    // Exactly one: init goes through initWithFrame: once, and the saved implementation does not
    // send it again.
    EXPECT_EQ(g_keyboardInits, 1);
    EXPECT_FALSE(msg::isOpaque(kb));
    EXPECT_TRUE(msg::layer(kb)) << "the saved implementation is a full initialiser";

    Id config = msg::defaultConfig(objc_getClass("UIKBRenderConfig"));
    EXPECT_TRUE(msg::lightKeyboard(config));
    msg::setLightKeyboard(config, false);
    EXPECT_FALSE(msg::lightKeyboard(config));
    // Expects the platform's own answer, so a replacement of this getter made in another test must
    // not carry over into this one.
    EXPECT_EQ(msg::keyboardAppearance(rt::make("UITextInputTraits")), ui::UIKeyboardAppearanceDefault);
}

TEST_F(UIKitControlsTest, BackdropsHaveSettingsThatKeepTheColourTint) {
    // Both classes go through the same checks. The second has to be a kind of the first and to
    // behave the same.
    for (const char* name : {"_UIBackdropView", "UIKBBackdropView"}) {
        Id backdrop = msg::initWithStyle(msg::alloc(objc_getClass(name)), 2010);
        EXPECT_TRUE(msg::isKindOfClass(backdrop, objc_getClass("_UIBackdropView"))) << name;
        EXPECT_EQ(msg::style(backdrop), 2010) << name;
        Id settings = msg::inputSettings(backdrop);
        ASSERT_TRUE(settings) << name;
        EXPECT_EQ(msg::inputSettings(backdrop), settings) << "the same settings object each time";
        EXPECT_EQ(msg::style(settings), 2010);
        EXPECT_FALSE(msg::usesColorTintView(settings));

        Id tint = ui::rgba(0.1, 0.7, 0.9);
        // Each write asks the backdrop for its settings again, while the checks below read the
        // object fetched first. If the getter handed out a copy each time, the writes would be
        // lost.
        msg::setUsesColorTintView(msg::inputSettings(backdrop), true);
        msg::setColorTint(msg::inputSettings(backdrop), tint);
        msg::setColorTintAlpha(msg::inputSettings(backdrop), 0.65);
        msg::setGrayscaleTintAlpha(msg::inputSettings(backdrop), 0.3);
        EXPECT_TRUE(msg::usesColorTintView(settings));
        EXPECT_EQ(msg::colorTint(settings), tint);
        EXPECT_EQ(msg::colorTintAlpha(settings), 0.65);
        EXPECT_EQ(msg::grayscaleTintAlpha(settings), 0.3);
    }
    EXPECT_TRUE(msg::inputSettings(ui::makeView("_UIBackdropView"))) << "made with initWithFrame: too";
}

// --- media views ---------------------------------------------------------------------------------

TEST_F(UIKitControlsTest, VignetteViewHoldsItsImageViewInTheInstanceVariable) {
    Id vignette = ui::makeView("MPUVignetteBackgroundView", CGRectMake(0, 0, 320, 320));
    Id imageView = ivarObject(vignette, "_imageView");
    ASSERT_TRUE(imageView);
    EXPECT_TRUE(msg::isKindOfClass(imageView, objc_getClass("UIImageView")));
    EXPECT_EQ(msg::superview(imageView), vignette.get());
    EXPECT_TRUE(msg::image(imageView)) << "the vignette picture is there until removed";
    // The image view already has the full size of the vignette view, though the test asked for no
    // layout.
    EXPECT_EQ(msg::frame(imageView), CGRectMake(0, 0, 320, 320));
}

}  // namespace
