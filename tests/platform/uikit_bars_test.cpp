// UIKit's bars and application: the structure of bar backgrounds, title
// attributes, the toolbar's two bar tint setters, the tab bar's layout making
// its buttons through sends and the buttons' inherited tint, and the status bar
// style setters of the application.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/bars/bars.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/text/keyboard.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/views/application.h"
#include "platform/uikit/views/view.h"
#include "tests/support/fixtures.h"

using namespace rt;
using cg::CGRectMake;

namespace {

// Exercises bars and the shared application through message sends, then compares getters, subview
// trees and the native storage behind the objects. Where a test must know which method a call went
// through, it replaces that method with a counting version that forwards to the saved one, so
// behaviour stays the same while the route becomes visible. The replacements capture nothing, so
// their saved implementations, counters and colours live at namespace scope, and counters are set
// to zero before the objects under test are made. Tab bar tests follow one order: set items, lay
// out, then read the buttons.
class UIKitBarsTest : public testing_support::DeviceTest {
protected:
    void SetUp() override { startBare(); }
};

// The first subview of the given class under v, depth first; null when none.
Id findSubview(id v, const char* className) {
    for (const Id& sub : msg::subviews(v)) {
        // A child is tested before its own subtree and before its later siblings; v itself is not
        // tested. Subclasses of the named class match too.
        if (msg::isKindOfClass(sub, objc_getClass(className))) return sub;
        if (Id deeper = findSubview(sub, className)) return deeper;
    }
    return {};
}

// --- navigation bar, search bar, toolbar ------------------------------------------------

TEST_F(UIKitBarsTest, NavigationAndTabBarBackdropsSitTwoLevelsBelowTheirBar) {
    for (const char* bar : {"UINavigationBar", "UITabBar"}) {
        Id b = ui::makeView(bar, CGRectMake(0, 0, 320, 44));
        Id backdrop = findSubview(b, "_UIBackdropView");
        ASSERT_TRUE(backdrop) << bar;
        // The first hop up gives the background view and the second the bar, so a backdrop added
        // straight to the bar would fail.
        EXPECT_EQ(msg::superview(msg::superview(backdrop)), b.get()) << bar;

        // Both width and height change, and layout is asked of the bar alone, so the new size has
        // to reach the backdrop through the view between them.
        msg::setFrame(b, CGRectMake(0, 0, 480, 49));
        msg::layoutIfNeeded(b);
        EXPECT_EQ(msg::frame(backdrop), CGRectMake(0, 0, 480, 49)) << bar << ": the backdrop fills the bar";
    }
    Id nav = rt::make("UINavigationBar");
    EXPECT_TRUE(msg::isKindOfClass(msg::superview(findSubview(nav, "_UIBackdropView")),
                                   objc_getClass("_UINavigationBarBackground")));
}

TEST_F(UIKitBarsTest, NavigationBarKeepsItsTitleAttributesWhole) {
    Id nav = rt::make("UINavigationBar");
    Id red = ui::rgba(1, 0, 0), bold = ui::boldSystemFont(18);
    msg::setTitleTextAttributes(nav, {{ns::NSFontAttributeName, bold}, {ns::NSForegroundColorAttributeName, red}});
    // The attribute values are variants: `at` throws when the key is missing and `std::get` when
    // the value is not an object, so either mistake fails the test.
    EXPECT_EQ(std::get<Id>(msg::titleTextAttributes(nav).at(ns::NSFontAttributeName)), bold);

    Id text = ui::whiteColor();
    msg::setTitleTextAttributes(nav, {{ns::NSForegroundColorAttributeName, text}});
    ui::TextAttributes now = msg::titleTextAttributes(nav);
    EXPECT_EQ(now.size(), 1u);
    EXPECT_EQ(now.count(ns::NSFontAttributeName), 0u) << "a new dictionary replaces the old one, font and all";
    EXPECT_EQ(std::get<Id>(now.at(ns::NSForegroundColorAttributeName)), text);

    Id barTint = ui::rgba(0, 0, 1);
    msg::setBarTintColor(nav, barTint);
    EXPECT_EQ(msg::barTintColor(nav), barTint);
    // Giving the bar a tint colour must leave it translucent.
    EXPECT_TRUE(msg::isTranslucent(nav));
}

Saved<void(id, bool)> savedForce;
int g_forceCalls = 0;

TEST_F(UIKitBarsTest, ToolbarsTwoBarTintSettersEachStoreWithoutTheOther) {
    // Counts calls to the two-argument setter and passes them on, so the colour is still stored.
    MSHookMessageEx(objc_getClass("UIToolbar"), msg::setBarTintColor_force,
                    [](id self, SEL cmd, id c, bool force) {
                        ++g_forceCalls;
                        savedForce(self, cmd, c, force);
                    },
                    savedForce);
    g_forceCalls = 0;
    Id toolbar = rt::make("UIToolbar");
    Id a = ui::rgba(1, 0, 0), b = ui::rgba(0, 1, 0);
    msg::setBarTintColor(toolbar, a);
    EXPECT_EQ(msg::barTintColor(toolbar), a);
    // The count would be 1 if the plain setter were written as a call to the forcing one.
    EXPECT_EQ(g_forceCalls, 0);
    msg::setBarTintColor_force(toolbar, b, true);
    // b differs from a, so a forcing setter that stored nothing would leave the red and fail.
    EXPECT_EQ(msg::barTintColor(toolbar), b);

    msg::setBackgroundColor(toolbar, a);
    EXPECT_EQ(msg::backgroundColor(toolbar), a) << "its own setter passes the colour on to UIView's";
    msg::setTranslucent(toolbar, false);
    EXPECT_FALSE(msg::isTranslucent(toolbar));
}

Saved<void(id)> savedBackgroundBarTint;
int g_backgroundBarTints = 0;

TEST_F(UIKitBarsTest, SearchBarSendsItsBarTintToItsBackground) {
    // The replacement sits on the background's class, not the search bar's, so it sees what the
    // bar sends onwards.
    MSHookMessageEx(objc_getClass("UISearchBarBackground"), msg::setBarTintColor,
                    [](id self, SEL cmd, id c) {
                        ++g_backgroundBarTints;
                        savedBackgroundBarTint(self, cmd, c);
                    },
                    savedBackgroundBarTint);
    g_backgroundBarTints = 0;
    Id search = rt::make("UISearchBar");
    Id background = findSubview(search, "UISearchBarBackground");
    ASSERT_TRUE(background);
    Id colour = ui::rgba(0.3, 0.3, 0.9);
    msg::setBarTintColor(search, colour);
    EXPECT_EQ(msg::barTintColor(search), colour);
    EXPECT_EQ(msg::barTintColor(background), colour);
    // One set on the search bar must give exactly one send to the background. Writing the colour
    // straight into the background would satisfy the check above but leave the count at 0.
    EXPECT_EQ(g_backgroundBarTints, 1);
}

// --- tab bar ------------------------------------------------------------------------------------

Saved<Id(id, id, ns::Str, cg::UIEdgeInsets)> savedButtonInit;
int g_buttonInits = 0;
Saved<Id()> savedTabRuleTint;
// The colour that the tint replacement gives for views outside the tab bar classes. The test sets
// it before use and clears it at the end.
Id g_secondary;

std::vector<Id> buttonsOf(id tabBar) {
    std::vector<Id> out;
    for (const Id& sub : msg::subviews(tabBar))
        if (msg::isKindOfClass(sub, objc_getClass("UITabBarButton"))) out.push_back(sub);
    return out;
}

TEST_F(UIKitBarsTest, TabBarLayoutMakesOneButtonPerItemThroughSends) {
    // Replacing the initialiser shows how buttons come to be: a bar that built them without
    // sending it would leave the counter at 0.
    MSHookMessageEx(objc_getClass("UITabBarButton"), msg::initWithImage_selectedImage_label_withInsets,
                    [](id self, SEL cmd, id image, id selected, ns::Str label, cg::UIEdgeInsets insets) {
                        ++g_buttonInits;
                        // The saved initialiser's result must be returned, since the sender takes
                        // that as the new button.
                        return savedButtonInit(self, cmd, image, selected, std::move(label), insets);
                    },
                    savedButtonInit);
    g_buttonInits = 0;
    Id bar = ui::makeView("UITabBar", CGRectMake(0, 0, 300, 49));
    Id icon = rt::make("UIImage"), iconSelected = rt::make("UIImage");
    msg::setItems(bar, {ui::makeTabBarItem("Chats", icon, iconSelected), ui::makeTabBarItem("Calls"),
                        ui::makeTabBarItem("Settings")});
    EXPECT_TRUE(buttonsOf(bar).empty()) << "buttons come with layout";
    msg::layoutIfNeeded(bar);

    std::vector<Id> buttons = buttonsOf(bar);
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(g_buttonInits, 3);
    const char* titles[] = {"Chats", "Calls", "Settings"};
    for (std::size_t i = 0; i < 3; ++i) {
        // Each of the three buttons is 300 / 3 = 100 wide, so they start at x = 0, 100 and 200.
        EXPECT_EQ(msg::frame(buttons[i]), CGRectMake(100.0 * static_cast<double>(i), 0, 100, 49));
        auto& s = as<ui::UITabBarButtonStorage>(buttons[i]);
        EXPECT_EQ(msg::text(s.label), ns::Str(titles[i]));
        EXPECT_EQ(NSStringFromClass(msg::class_(s.label)), "UITabBarButtonLabel");
        EXPECT_EQ(NSStringFromClass(msg::class_(s.imageView)), "UITabBarSwappableImageView");
        EXPECT_EQ(msg::superview(s.label), buttons[i].get());
    }
    // Nothing is selected yet, so the image view shows the normal icon while the button keeps the
    // selected one apart.
    EXPECT_EQ(msg::image(as<ui::UITabBarButtonStorage>(buttons[0]).imageView), icon);
    EXPECT_EQ(msg::selectedImage(buttons[0]), iconSelected);

    for (const Id& b : buttons) EXPECT_FALSE(msg::isSelected(b)) << "no item is selected yet";
    // Selection is by item object, so the item is fetched from the bar itself; index 1 is "Calls".
    msg::setSelectedItem(bar, msg::items(bar)[1]);
    msg::layoutIfNeeded(bar);
    // Compares the button objects in order, so a selection change that rebuilt them would fail
    // even if they looked the same.
    EXPECT_EQ(buttonsOf(bar), buttons) << "same items, same buttons";
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(msg::isSelected(buttons[i]), i == 1) << "the selected item's button";

    msg::setItems(bar, {ui::makeTabBarItem("Only")});
    msg::layoutIfNeeded(bar);
    ASSERT_EQ(buttonsOf(bar).size(), 1u);
    EXPECT_EQ(msg::frame(buttonsOf(bar)[0]), CGRectMake(0, 0, 300, 49));
    // `buttons` still holds the old objects, which is why a removed one can be asked for its
    // superview.
    EXPECT_EQ(msg::superview(buttons[0]), nullptr) << "the old buttons are gone from the bar";
}

TEST_F(UIKitBarsTest, TabBarButtonsAndTheirPartsInheritTheBarsOwnTint) {
    // A UIView tint replacement that, like the one the tweak installs, lets views
    // whose class name contains "UITab" answer through the saved implementation.
    g_secondary = ui::rgba(0, 0.5, 1);
    MSHookMessageEx(objc_getClass("UIView"), msg::tintColor,
                    [](id self, SEL cmd) -> Id {
                        // The test is on the receiver's runtime class name. The bar, its buttons,
                        // UITabBarButtonLabel and UITabBarSwappableImageView all contain "UITab"
                        // and so reach the saved method; a plain UIView does not.
                        if (NSStringFromClass(msg::class_(self)).find("UITab") != std::string::npos)
                            return savedTabRuleTint(self, cmd);
                        return g_secondary;
                    },
                    savedTabRuleTint);
    Id bar = ui::makeView("UITabBar", CGRectMake(0, 0, 320, 49));
    Id barTint = ui::rgba(1, 0.5, 0, 0.75);
    msg::setTintColor(bar, barTint);
    msg::setItems(bar, {ui::makeTabBarItem("One")});
    msg::layoutIfNeeded(bar);
    Id button = buttonsOf(bar).at(0);
    EXPECT_EQ(msg::tintColor(bar), barTint);
    EXPECT_EQ(msg::tintColor(button), barTint);
    // The label has no tint set here, so the answer climbs from label to button to bar. A step
    // through a class without "UITab" in its name would give g_secondary instead.
    EXPECT_EQ(msg::tintColor(as<ui::UITabBarButtonStorage>(button).label), barTint);
    EXPECT_EQ(msg::tintColor(as<ui::UITabBarButtonStorage>(button).imageView), barTint);

    // Without a tint of its own the bar answers what UIView's method answers: here
    // the inherited tint, asked of its superview.
    Id parent = rt::make("UIView"), plain = rt::make("UITabBar");
    msg::addSubview(parent, plain);
    // The bar's name sends it to the saved method, which asks the parent; the parent is a plain
    // UIView, so the replacement answers g_secondary for it.
    EXPECT_EQ(msg::tintColor(plain), g_secondary);
    // Drops the global's reference so the colour is not kept beyond this test.
    g_secondary = nullptr;
}

TEST_F(UIKitBarsTest, TabBarButtonInitSendsTheDesignatedInitialiser) {
    Id button = rt::make("UITabBarButton");
    auto& s = as<ui::UITabBarButtonStorage>(button);
    ASSERT_TRUE(s.label);
    // A button made without arguments has a label with no text at all, which differs from an empty
    // string.
    EXPECT_EQ(msg::text(s.label), std::nullopt);
    EXPECT_EQ(msg::image(s.imageView), nullptr);
    Id unselected = ui::rgba(0, 0, 1, 0.45);
    msg::_setUnselectedTintColor(button, unselected);
    EXPECT_EQ(s.unselectedTintColor, unselected);

    Id bar = rt::make("UITabBar");
    Id selectedTint = ui::whiteColor(), barTint = ui::blackColor();
    // The two tints get different colours, so setters sharing one field would fail the checks
    // below.
    msg::setSelectedImageTintColor(bar, selectedTint);
    msg::setBarTintColor(bar, barTint);
    EXPECT_EQ(msg::selectedImageTintColor(bar), selectedTint);
    EXPECT_EQ(msg::barTintColor(bar), barTint);
}

// --- application and status bar ----------------------------------------------------------------

TEST_F(UIKitBarsTest, SharedApplicationIsOnePerProcess) {
    Id app = ui::sharedApplication();
    ASSERT_TRUE(app);
    EXPECT_EQ(ui::sharedApplication(), app);
    EXPECT_EQ(msg::statusBarStyle(app), ui::UIStatusBarStyleDefault);

    platform::Process& other = device().launch(std::string("com.example.other"), false);
    // While this scope lives, the other process is the current one and sharedApplication answers
    // for it. `otherApp` is declared later, so it is released before the scope ends.
    platform::Process::Scope scope(other);
    Id otherApp = ui::sharedApplication();
    EXPECT_NE(otherApp, app);
    EXPECT_EQ(msg::isKindOfClass(otherApp, objc_getClass("UIApplication")), true);
}

TEST_F(UIKitBarsTest, EveryStatusBarStyleSetterStoresTheStyleAndKeepsItsOtherArguments) {
    Id app = ui::sharedApplication();
    Id params = rt::make("NSObject");
    // One table row per setter: its selector, a call to it, and the record it should leave. The
    // lambdas must convert to plain function pointers and cannot capture, so the parameters object
    // is passed in as an argument.
    struct Row {
        const char* selector;
        void (*set)(id, id params);
        ui::StatusBarStyleChange expected;
    };
    // Fields left out of an expected record keep their defaults, so a setter must also leave the
    // arguments it does not take at those defaults. The duration-only row, for example, expects
    // style 1 and 0.3 with nothing else set.
    const Row rows[] = {
        {"setStatusBarStyle:", [](id a, id) { msg::setStatusBarStyle(a, 1); }, {.style = 1}},
        {"setStatusBarStyle:animated:", [](id a, id) { msg::setStatusBarStyle_animated(a, 0, true); },
         {.style = 0, .animated = true}},
        {"setStatusBarStyle:duration:", [](id a, id) { msg::setStatusBarStyle_duration(a, 1, 0.3); },
         {.style = 1, .duration = 0.3}},
        {"setStatusBarStyle:animation:", [](id a, id) { msg::setStatusBarStyle_animation(a, 3, 2); },
         {.style = 3, .animation = 2}},
        {"setStatusBarStyle:animation:startTime:duration:curve:",
         [](id a, id) { msg::setStatusBarStyle_animation_startTime_duration_curve(a, 1, 1, 5.5, 0.25, 7); },
         {.style = 1, .duration = 0.25, .animation = 1, .startTime = 5.5, .curve = 7}},
        {"_setStatusBarStyle:animationParameters:",
         [](id a, id p) { msg::_setStatusBarStyle_animationParameters(a, 0, p); }, {.style = 0}},
        {"setStatusBarStyle:animationParameters:",
         [](id a, id p) { msg::setStatusBarStyle_animationParameters(a, 1, p); }, {.style = 1}},
    };
    for (const Row& row : rows) {
        // 9 is not the style of any row, so a setter that stored nothing would be caught even
        // where two rows in sequence expect the same style.
        msg::setStatusBarStyle(app, 9);  // something else first
        row.set(app, params);
        const auto& got = as<ui::UIApplicationStorage>(app).lastStyleChange;
        // Two selectors contain "Parameters" with a capital P, the last two rows; the others must
        // record a null parameters object.
        const bool withParams = std::string(row.selector).find("Parameters") != std::string::npos;
        EXPECT_EQ(msg::statusBarStyle(app), row.expected.style) << row.selector;
        EXPECT_EQ(got.selector, row.selector);
        EXPECT_EQ(got.animated, row.expected.animated) << row.selector;
        EXPECT_EQ(got.duration, row.expected.duration) << row.selector;
        EXPECT_EQ(got.animation, row.expected.animation) << row.selector;
        EXPECT_EQ(got.startTime, row.expected.startTime) << row.selector;
        EXPECT_EQ(got.curve, row.expected.curve) << row.selector;
        // Compares raw pointers, so the recorded object must be the very one passed in, not an
        // equal copy.
        EXPECT_EQ(got.animationParameters.get(), withParams ? params.get() : nullptr) << row.selector;
    }
}

TEST_F(UIKitBarsTest, StatusBarStyleAttributesKeepTheirColours) {
    Id request = rt::make("NSObject"), bg = ui::blackColor(), fg = ui::whiteColor();
    // The object that init returns is the one kept, as alloc and init are separate sends.
    Id attrs = msg::initWithRequest_backgroundColor_foregroundColor(
        msg::alloc(objc_getClass("UIStatusBarNewUIStyleAttributes")), request, bg, fg);
    EXPECT_EQ(msg::foregroundColor(attrs), fg);
    EXPECT_EQ(msg::backgroundColor(attrs), bg);
    EXPECT_EQ(as<ui::UIStatusBarNewUIStyleAttributesStorage>(attrs).request, request);
    // A send to a null receiver answers null instead of failing, as in Objective-C.
    EXPECT_EQ(msg::foregroundColor(nullptr), nullptr);
}

}  // namespace
