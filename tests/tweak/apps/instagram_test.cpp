// Instagram: text styles answer and keep the Palette's colours whatever the app
// sets, the timeline header's underlays take the primary colour through both
// getters and setters, and the comment field takes the text colour after the
// app's own viewDidLoad.
#include "platform/apps/instagram/instagram.h"

#include <gtest/gtest.h>

#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/views/view.h"
#include "tests/support/tweak_fixtures.h"
#include "tests/support/colours.h"

using testing_support::hex;
using testing_support::sameColour;
using rt::Id;

namespace {

Id stored(rt::id view) { return rt::as<ui::UIViewStorage>(view).backgroundColor; }

class InstagramTest : public testing_support::TweakTest {
protected:
    void SetUp() override { launch(std::string(instagram::kBundleIdentifier)); }
};

TEST_F(InstagramTest, StringStylesKeepTheTextAndSecondaryColoursWhateverIsSet) {
    Id style = rt::make("IGStringStyle");
    auto& s = rt::as<instagram::IGStringStyleStorage>(style);
    for (Id given : {Id(), hex(0xff0000)}) {
        SCOPED_TRACE(given ? "red" : "nil");
        msg::ig::setDefaultColor(style, given);
        msg::ig::setLinkColor(style, given);
        EXPECT_TRUE(sameColour(s.defaultColor, st().palette.text));
        EXPECT_TRUE(sameColour(s.linkColor, st().palette.secondary));
    }
    // The getters answer the Palette even when the style holds something else.
    s.defaultColor = hex(0x00ff00);
    s.linkColor = hex(0x00ff00);
    EXPECT_EQ(msg::ig::defaultColor(style).get(), st().palette.text.get());
    EXPECT_EQ(msg::ig::linkColor(style).get(), st().palette.secondary.get());
}

TEST_F(InstagramTest, HeaderUnderlaysTakeThePrimaryColourThroughGettersAndSetters) {
    Id header = ui::makeView("IGTimelineHeaderView", cg::CGRectMake(0, 0, 320, 64));
    // The header's own init hands its blue underlays to the setters.
    Id navbar = rt::ivarObject(header, "_navbarUnderlayView");
    Id statusBar = rt::ivarObject(header, "_statusBarUnderlayView");
    ASSERT_TRUE(navbar && statusBar);
    EXPECT_TRUE(sameColour(stored(navbar), st().palette.primary));
    EXPECT_TRUE(sameColour(stored(statusBar), st().palette.primary));

    // A getter colours what it hands out, even when its colour changed since.
    rt::as<ui::UIViewStorage>(navbar).backgroundColor = hex(0x2f5b85);
    rt::as<ui::UIViewStorage>(statusBar).backgroundColor = hex(0x2f5b85);
    EXPECT_EQ(msg::ig::navbarUnderlayView(header).get(), navbar.get());
    EXPECT_EQ(msg::ig::statusBarUnderlayView(header).get(), statusBar.get());
    EXPECT_TRUE(sameColour(stored(navbar), st().palette.primary));
    EXPECT_TRUE(sameColour(stored(statusBar), st().palette.primary));

    // nil is handed on uncoloured: the header lets its underlay go.
    msg::ig::setNavbarUnderlayView(header, nullptr);
    EXPECT_FALSE(rt::ivarObject(header, "_navbarUnderlayView"));
    EXPECT_FALSE(msg::ig::navbarUnderlayView(header));
    EXPECT_EQ(msg::superview(navbar).get(), nullptr);
}

TEST_F(InstagramTest, CommentFieldTakesTheTextColourAfterTheAppsOwnViewDidLoad) {
    Id composer = rt::make("IGKeyboardTextViewViewController");
    ASSERT_TRUE(msg::view(composer));
    Id field = msg::ig::textView(composer);
    ASSERT_TRUE(field);
    EXPECT_EQ(msg::textColor(field).get(), st().palette.text.get());
}

TEST_F(InstagramTest, WithoutTheTweakTheAppKeepsItsOwnColours) {
    platform::Process& bare = device().launch(std::string(instagram::kBundleIdentifier), /*inject=*/false);
    enter(bare);
    Id header = ui::makeView("IGTimelineHeaderView", cg::CGRectMake(0, 0, 320, 64));
    EXPECT_TRUE(sameColour(stored(msg::ig::navbarUnderlayView(header)), hex(0x2f5b85)));
    Id composer = rt::make("IGKeyboardTextViewViewController");
    msg::view(composer);
    EXPECT_TRUE(sameColour(msg::textColor(msg::ig::textView(composer)), hex(0x262626)));
    Id style = rt::make("IGStringStyle");
    EXPECT_TRUE(sameColour(msg::ig::linkColor(style), hex(0x3f729b)));
}

}  // namespace
