// The Phone app with the tweak loaded: the keypad's root, dialer, display,
// keys, bottom bar and telephony buttons take the Palette, the dimming view is
// hidden, the revealing ring and the rounded panel are recoloured or cleared.
#include "platform/apps/phone/phone.h"

#include <gtest/gtest.h>

#include "platform/runtime/nsobject.h"
#include "platform/uikit/controls/controls.h"
#include "platform/uikit/drawing/cgcontext.h"
#include "platform/uikit/drawing/string_drawing.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/images/uiimage.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/views/view.h"
#include "tests/support/colours.h"
#include "tests/support/images.h"
#include "tests/support/tweak_fixtures.h"
#include "tweak/core/state.h"

using cg::CGRectMake;
using rt::Id;
using rt::id;
using testing_support::darkened;
using testing_support::sameColour;
using testing_support::shapeFilledWith;
using testing_support::TweakTest;

namespace {

// Each test gets its own launch of the Phone app in SetUp, so the views its body makes already run
// under the tweak's replacements.
class PhoneTest : public TweakTest {
protected:
    void SetUp() override { launch(std::string(phone::kPhoneBundleIdentifier)); }
    // A reference into the tweak's state, so a check on get() asks for the palette's very own
    // colour object and not just an equal one.
    const tintara::Palette& palette() { return st().palette; }
};

// Reads the stored fields without sending a message. Several getters are replaced, so a message
// could return the tweak's answer and hide what the view really holds.
ui::UIViewStorage& viewOf(id v) { return rt::as<ui::UIViewStorage>(v); }

// An opaque image of one colour, 4 by 4 pixels.
Id solidImage() {
    return testing_support::makeTestImage(4, 4, [](int, int) { return testing_support::RGBA{200, 30, 30, 255}; });
}

TEST_F(PhoneTest, KeypadPartsTakeThePalette) {
    Id root = ui::makeView("PhoneRootView", CGRectMake(0, 0, 320, 568));
    Id dialer = ui::makeView("PHHandsetDialerView", CGRectMake(0, 20, 320, 499));
    // Starts at half alpha so that the 1.0 expected below can't be a value the view simply kept.
    msg::setAlpha(dialer, 0.5);
    msg::addSubview(root, dialer);
    Id lcd = msg::lcdView(dialer);
    // The label is taken from its ivar because the numberLabel getter is under test. The tag goes
    // on before the grey, since UILabel's setTextColor: is replaced as well and might not let the
    // grey through.
    msg::setTag(rt::ivarObject(lcd, "_numberLabel"), tintara::kExemptTag);
    msg::setTextColor(rt::ivarObject(lcd, "_numberLabel"), ui::grayColor());
    // The root and the LCD view are coloured by their layoutSubviews replacements, so this pass
    // has to run before the checks.
    msg::layoutIfNeeded(root);

    EXPECT_EQ(viewOf(root).backgroundColor.get(), palette().primary.get());
    // The dialer: primary and opaque, but it answers clear.
    EXPECT_EQ(viewOf(dialer).backgroundColor.get(), palette().primary.get());
    EXPECT_EQ(viewOf(dialer).alpha, 1.0);
    EXPECT_EQ(msg::backgroundColor(dialer).get(), ui::clearColor().get());
    EXPECT_EQ(viewOf(lcd).backgroundColor.get(), palette().primary.get());
    // The exempt label shows that the getter itself colours the number.
    EXPECT_EQ(rt::as<ui::UILabelStorage>(msg::numberLabel(lcd)).textColor.get(), palette().text.get());
    for (const auto* blank : {&msg::topBlankView, &msg::bottomBlankView, &msg::leftBlankView, &msg::rightBlankView})
        EXPECT_EQ(viewOf((*blank)(dialer)).backgroundColor.get(), palette().primary.get()) << blank->name();

    // Read from the ivar, since the dimmingView getter is replaced too and calling it could affect
    // the result.
    Id dimming = rt::ivarObject(dialer, "_dimmingView");
    EXPECT_TRUE(viewOf(dimming).hidden);
    EXPECT_EQ(viewOf(dimming).alpha, 0.0);

    // The dialer makes its call button green before adding it; the colour the
    // row sends when it is added comes last, and the view rules keep it (dark).
    EXPECT_TRUE(sameColour(viewOf(msg::callButton(dialer)).backgroundColor, darkened(palette().secondary, 20)));
    // The tag keeps the general view rules off, so the colour can only come from the button's own
    // didMoveToSuperview row. It must be set before addSubview, which triggers that row.
    Id exempt = ui::makeView("TPSuperBottomBarButton");
    msg::setTag(exempt, tintara::kExemptTag);
    msg::addSubview(root, exempt);
    EXPECT_TRUE(sameColour(viewOf(exempt).backgroundColor, darkened(palette().secondary, 20)));

    // This view is neither added to a parent nor laid out, which leaves the getter as the one step
    // that can turn the grey label into the text colour.
    Id name = ui::makeView("PHHandsetDialerNameLabelView");
    Id nameLabel = rt::ivarObject(name, "_nameAndLabelLabel");
    msg::setTag(nameLabel, tintara::kExemptTag);
    msg::setTextColor(nameLabel, ui::grayColor());
    EXPECT_EQ(rt::as<ui::UILabelStorage>(msg::nameAndLabelLabel(name)).textColor.get(), palette().text.get());
}

// Covers the move by itself, with no layout pass. The first check proves that the dimming view
// starts out visible.
TEST_F(PhoneTest, DialerMovedIntoAViewHidesItsDimmingView) {
    Id dialer = ui::makeView("PHHandsetDialerView", CGRectMake(0, 0, 320, 499));
    Id dimming = rt::ivarObject(dialer, "_dimmingView");
    EXPECT_FALSE(viewOf(dimming).hidden);
    msg::addSubview(ui::makeView("UIView"), dialer);
    EXPECT_TRUE(viewOf(dimming).hidden);
}

// The three selectors have separate rows, so each is called directly, with a different character
// and mixed highlighted flags.
TEST_F(PhoneTest, KeyImagesFromEveryClassMethodShowTheTextColour) {
    rt::Class key = rt::objc_getClass("TPNumberPadLightStyleButton");
    ASSERT_TRUE(key);
    const Id images[] = {msg::imageForCharacter(key, 1), msg::imageForCharacter_highlighted(key, 5, true),
                         msg::imageForCharacter_highlighted_whiteVersion(key, 11, false, true)};
    for (const Id& image : images) EXPECT_TRUE(shapeFilledWith(image, palette().text));
}

TEST_F(PhoneTest, ButtonsTintOnlyTheirOwnImageViews) {
    Id button = ui::makeView("TPButton", CGRectMake(0, 0, 60, 40));
    msg::setImage_forState(button, solidImage(), ui::UIControlStateNormal);
    Id second = msg::initWithImage(msg::alloc(rt::objc_getClass("UIImageView")), solidImage());
    msg::addSubview(button, second);
    Id holder = ui::makeView("UIView");
    Id nested = msg::initWithImage(msg::alloc(rt::objc_getClass("UIImageView")), solidImage());
    // Kept before layout so that the pointer comparison at the end notices even a recoloured copy.
    Id nestedImage = msg::image(nested);
    msg::addSubview(holder, nested);
    msg::addSubview(button, holder);
    msg::layoutIfNeeded(button);

    Id tint = darkened(palette().primary, 18);
    EXPECT_TRUE(shapeFilledWith(msg::image(msg::imageView(button)), tint));
    EXPECT_TRUE(shapeFilledWith(msg::image(second), tint));
    EXPECT_EQ(msg::image(nested).get(), nestedImage.get()) << "a deeper image view is left alone";
}

TEST_F(PhoneTest, RevealingRingAndRoundedPanel) {
    Id ring = ui::makeView("TPRevealingRingView");
    Id ringColour = darkened(palette().primary, 40);
    // A white and a null argument must both store the same darkened primary, so the setter ignores
    // what it is given. Storage is checked first, apart from the getter, which is replaced too.
    for (Id given : {Id(ui::whiteColor()), Id()}) {
        msg::setColorInsideRing(ring, given);
        EXPECT_TRUE(sameColour(rt::as<phone::TPRevealingRingViewStorage>(ring).colorInsideRing, ringColour));
    }
    EXPECT_TRUE(sameColour(msg::colorInsideRing(ring), ringColour));

    Id panel = ui::makeView("TPBackgroundRoundedRectView", CGRectMake(0, 0, 8, 8));
    msg::setRoundedRectColor(panel, ui::blackColor());
    // Not opaque and at scale 1, the context starts fully transparent and one point is one pixel.
    // Any alpha above 0 in the 8 by 8 picture would therefore mean that drawRect: painted the
    // black panel.
    cg::UIGraphicsBeginImageContextWithOptions({8, 8}, false, 1);
    msg::drawRect(panel, CGRectMake(0, 0, 8, 8));
    Id picture = cg::UIGraphicsGetImageFromCurrentImageContext();
    cg::UIGraphicsEndImageContext();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(testing_support::pixelOf(picture, x, y)[3], 0) << "drew at " << x;
    EXPECT_EQ(viewOf(panel).backgroundColor.get(), ui::clearColor().get());
}

}  // namespace
