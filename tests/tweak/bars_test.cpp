// Bars and status bar with the tweak loaded: what each bar stores and answers
// whatever the app asks for, the tab bar's layout end to end, the status bar
// style forced by the start-up setting, and the foreground colour following the
// live settings. Every case runs in an ordinary app and in a SpringBoard that
// is not excluded, since none of these rules exempts SpringBoard.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/bars/bars.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/views/application.h"
#include "platform/uikit/views/view.h"
#include "tests/support/colours.h"
#include "tests/support/tweak_fixtures.h"

using cg::CGRectMake;
using rt::Id;
using rt::id;
using testing_support::TweakTest;

namespace {

ui::UIViewStorage& viewOf(id v) { return rt::as<ui::UIViewStorage>(v); }

// The tab bar's alphas: 0.75 exactly, 0.45 as a single-precision value widened to double.
constexpr double kTabTint = 0.75;
constexpr double kUnselected = 0.44999998807907104;

class BarsTest : public TweakTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Starts the process under test afresh with these settings; SpringBoard is
    // never excluded here.
    platform::Process& start(ns::Dict settings = {}) { return restartIncludingSpringBoard(GetParam(), std::move(settings)); }
    const tintara::Palette& palette() { return st().palette; }

    // A colour with the secondary colour's red, green and blue and the given alpha.
    void expectSecondaryAt(id colour, double alpha) {
        ASSERT_NE(colour, nullptr);
        EXPECT_NE(colour, palette().secondary.get()) << "a derived colour is a new object";
        colour::RGBA want = testing_support::rgbaOf(palette().secondary), got = testing_support::rgbaOf(colour);
        EXPECT_DOUBLE_EQ(got.r, want.r);
        EXPECT_DOUBLE_EQ(got.g, want.g);
        EXPECT_DOUBLE_EQ(got.b, want.b);
        EXPECT_EQ(got.a, alpha);
    }

    // A window-like container that the bars are placed into, as an app does.
    Id container() { return ui::makeView("UIView", CGRectMake(0, 0, 320, 568)); }
};

INSTANTIATE_TEST_SUITE_P(Processes, BarsTest, ::testing::Values("com.example.notes", "com.apple.springboard"),
                         [](const auto& param) {
                             return std::string(param.param) == "com.apple.springboard" ? "SpringBoard" : "App";
                         });

// --- navigation bar ---------------------------------------------------------------------

TEST_P(BarsTest, NavigationBarTakesPaletteColoursAndLosesTheAppsTitleFont) {
    start();
    Id root = container();
    Id bar = ui::makeView("UINavigationBar", CGRectMake(0, 20, 320, 44));
    Id red = ui::rgba(1, 0, 0);

    for (id asked : {red.get(), static_cast<id>(nullptr)}) {
        msg::setTintColor(bar, asked);
        EXPECT_EQ(viewOf(bar).tintColor.get(), palette().secondary.get());
        msg::setBarTintColor(bar, asked);
        EXPECT_EQ(msg::barTintColor(bar).get(), palette().primary.get());
    }

    // An app's bold title in red becomes the default font in the text colour
    // at the next layout; the background view still lays out its backdrop.
    msg::setTitleTextAttributes(
        bar, {{ns::NSFontAttributeName, ui::boldSystemFont(20)}, {ns::NSForegroundColorAttributeName, red}});
    msg::addSubview(root, bar);
    msg::layoutIfNeeded(root);
    ui::TextAttributes title = msg::titleTextAttributes(bar);
    ASSERT_EQ(title.size(), 1u) << "the whole dictionary is replaced";
    EXPECT_EQ(std::get<Id>(title.at(ns::NSForegroundColorAttributeName)).get(), palette().text.get());
    EXPECT_EQ(viewOf(bar).tintColor.get(), palette().secondary.get());
    EXPECT_EQ(msg::barTintColor(bar).get(), palette().primary.get());

    Id background = rt::as<ui::UINavigationBarStorage>(bar).background;
    ASSERT_EQ(msg::subviews(background).size(), 1u);
    EXPECT_EQ(msg::frame(msg::subviews(background)[0]), CGRectMake(0, 0, 320, 44));
}

// --- search bar -----------------------------------------------------------------------------

TEST_P(BarsTest, SearchBarBackgroundAlwaysShowsThePrimaryColour) {
    start();
    Id search = ui::makeView("UISearchBar", CGRectMake(0, 0, 320, 44));
    Id background = rt::as<ui::UISearchBarStorage>(search).background;
    Id red = ui::rgba(1, 0, 0);

    // The search bar's own setter is left alone; its background answers the
    // primary colour whatever it stores, and stores it at its next layout.
    msg::setBarTintColor(search, red);
    EXPECT_EQ(rt::as<ui::UISearchBarBackgroundStorage>(background).barTintColor.get(), red.get());
    EXPECT_EQ(msg::barTintColor(background).get(), palette().primary.get());
    msg::layoutSubviews(background);
    EXPECT_EQ(rt::as<ui::UISearchBarBackgroundStorage>(background).barTintColor.get(), palette().primary.get());

    msg::setBarTintColor(search, red);
    Id root = container();
    msg::addSubview(root, search);
    EXPECT_EQ(msg::barTintColor(search).get(), palette().primary.get());
    EXPECT_EQ(rt::as<ui::UISearchBarBackgroundStorage>(background).barTintColor.get(), palette().primary.get());
}

// The search bar sends itself the primary colour as its tint; the search bar has
// no tint setter of its own, so the send reaches the view tint rule, which
// stores the secondary colour.
TEST_P(BarsTest, SearchBarTintSentAsPrimaryIsStoredAsSecondaryByTheTintRule) {
    start();
    Id search = ui::makeView("UISearchBar", CGRectMake(0, 0, 320, 44));
    Id root = container();
    msg::addSubview(root, search);
    EXPECT_EQ(viewOf(search).tintColor.get(), palette().secondary.get());
}

// --- toolbar -----------------------------------------------------------------------------------

TEST_P(BarsTest, ToolbarSettersStoreThePaletteColourOfTheirKind) {
    start();
    Id toolbar = ui::makeView("UIToolbar", CGRectMake(0, 524, 320, 44));
    Id red = ui::rgba(1, 0, 0);
    const struct {
        const char* name;
        std::function<void(id)> set;
        std::function<id()> stored;
        std::function<id()> want;
    } cases[] = {
        {"setTintColor:", [&](id c) { msg::setTintColor(toolbar, c); },
         [&] { return viewOf(toolbar).tintColor.get(); }, [&] { return palette().text.get(); }},
        {"setBarTintColor:", [&](id c) { msg::setBarTintColor(toolbar, c); },
         [&] { return rt::as<ui::UIToolbarStorage>(toolbar).barTintColor.get(); },
         [&] { return palette().primary.get(); }},
        // The forced setter stores the text colour, not the primary colour.
        {"setBarTintColor:force:", [&](id c) { msg::setBarTintColor_force(toolbar, c, false); },
         [&] { return rt::as<ui::UIToolbarStorage>(toolbar).barTintColor.get(); },
         [&] { return palette().text.get(); }},
        {"setBackgroundColor:", [&](id c) { msg::setBackgroundColor(toolbar, c); },
         [&] { return viewOf(toolbar).backgroundColor.get(); }, [&] { return palette().primary.get(); }},
    };
    for (const auto& c : cases) {
        for (id asked : {red.get(), static_cast<id>(nullptr)}) {
            SCOPED_TRACE(std::string(c.name) + (asked ? " red" : " nil"));
            c.set(asked);
            EXPECT_EQ(c.stored(), c.want());
        }
    }
}

TEST_P(BarsTest, TranslucentToolbarBecomesOpaqueWhenPlaced) {
    start();
    Id toolbar = ui::makeView("UIToolbar", CGRectMake(0, 524, 320, 44));
    msg::setTranslucent(toolbar, true);
    auto& s = rt::as<ui::UIToolbarStorage>(toolbar);
    // Storage set behind the replacements' backs, as a toolbar made elsewhere might be.
    s.barTintColor = ui::rgba(1, 1, 1);
    s.backgroundColor = ui::rgba(1, 1, 1);
    Id root = container();
    msg::addSubview(root, toolbar);
    EXPECT_FALSE(msg::isTranslucent(toolbar));
    EXPECT_EQ(s.backgroundColor.get(), palette().primary.get());
    EXPECT_EQ(s.barTintColor.get(), palette().primary.get());
    EXPECT_EQ(s.tintColor.get(), palette().text.get());
}

// --- tab bar -------------------------------------------------------------------------------------

TEST_P(BarsTest, TabBarStoresAndAnswersTheSecondaryColourAtThreeQuarters) {
    start();
    Id bar = ui::makeView("UITabBar", CGRectMake(0, 519, 320, 49));
    auto& s = rt::as<ui::UITabBarStorage>(bar);
    Id red = ui::rgba(1, 0, 0);
    for (id asked : {red.get(), palette().secondary.get(), static_cast<id>(nullptr)}) {
        SCOPED_TRACE(asked ? "a colour" : "nil");
        msg::setTintColor(bar, asked);
        expectSecondaryAt(s.tintColor, kTabTint);
        expectSecondaryAt(msg::tintColor(bar), kTabTint);

        msg::setBarTintColor(bar, asked);
        EXPECT_EQ(s.barTintColor.get(), palette().primary.get());
        msg::setBackgroundColor(bar, asked);
        EXPECT_EQ(s.backgroundColor.get(), palette().primary.get());
        msg::setSelectedImageTintColor(bar, asked);
        EXPECT_EQ(msg::selectedImageTintColor(bar).get(), palette().text.get());
    }
    EXPECT_NE(msg::tintColor(bar).get(), msg::tintColor(bar).get()) << "made anew at every call";
}

// One layout followed through the bar, its new buttons and their parts.
TEST_P(BarsTest, TabBarLayoutGivesButtonsTheirUnselectedTintAndTheBarsStoredTint) {
    start();
    Id root = container();
    Id bar = ui::makeView("UITabBar", CGRectMake(0, 519, 320, 49));
    msg::setItems(bar, {ui::makeTabBarItem("Inbox"), ui::makeTabBarItem("Sent")});
    msg::addSubview(root, bar);
    msg::layoutIfNeeded(root);

    auto& s = rt::as<ui::UITabBarStorage>(bar);
    // Layout sends the tint at 0.8; the bar's setter stores it at 0.75.
    expectSecondaryAt(s.tintColor, kTabTint);
    EXPECT_EQ(s.barTintColor.get(), palette().primary.get());
    EXPECT_EQ(s.backgroundColor.get(), palette().primary.get());

    ASSERT_EQ(s.buttons.size(), 2u);
    for (const Id& button : s.buttons) {
        auto& b = rt::as<ui::UITabBarButtonStorage>(button);
        expectSecondaryAt(b.unselectedTintColor, kUnselected);
        // "UITab" views answer through their saved implementation: the tint they
        // inherit from the bar, not the secondary colour itself.
        expectSecondaryAt(msg::tintColor(button), kTabTint);
        expectSecondaryAt(msg::tintColor(b.label), kTabTint);
        expectSecondaryAt(msg::tintColor(b.imageView), kTabTint);
    }
    // Any other view in the bar takes the secondary colour itself.
    Id badge = ui::makeView("UIView");
    msg::addSubview(bar, badge);
    EXPECT_EQ(msg::tintColor(badge).get(), palette().secondary.get());
}

TEST_P(BarsTest, TabBarButtonInitialisersSetTheUnselectedTint) {
    platform::Process& p = start();
    Id plain = rt::make("UITabBarButton");
    ASSERT_TRUE(plain);
    expectSecondaryAt(rt::as<ui::UITabBarButtonStorage>(plain).unselectedTintColor, kUnselected);

    // A subclass whose designated initialiser fails: init answers nil, without a crash.
    rt::ClassBuilder(p.runtime(), "FailingTabBarButton", "UITabBarButton")
        .method(msg::initWithImage_selectedImage_label_withInsets,
                [](id, rt::SEL, id, id, ns::Str, cg::UIEdgeInsets) { return Id(); });
    EXPECT_EQ(rt::make("FailingTabBarButton"), nullptr);
}

// --- status bar --------------------------------------------------------------------------------

struct StyleSetter {
    const char* selector;
    std::function<void(id app, long style)> call;
    std::function<void(const ui::StatusBarStyleChange&)> checkOtherArguments;
};

std::vector<StyleSetter> styleSetters(id parameters) {
    return {
        {"setStatusBarStyle:", [](id a, long s) { msg::setStatusBarStyle(a, s); }, [](const auto&) {}},
        {"setStatusBarStyle:animated:", [](id a, long s) { msg::setStatusBarStyle_animated(a, s, true); },
         [](const auto& c) { EXPECT_TRUE(c.animated); }},
        {"setStatusBarStyle:duration:", [](id a, long s) { msg::setStatusBarStyle_duration(a, s, 0.3); },
         [](const auto& c) { EXPECT_EQ(c.duration, 0.3); }},
        {"setStatusBarStyle:animation:", [](id a, long s) { msg::setStatusBarStyle_animation(a, s, 2); },
         [](const auto& c) { EXPECT_EQ(c.animation, 2); }},
        {"setStatusBarStyle:animation:startTime:duration:curve:",
         [](id a, long s) { msg::setStatusBarStyle_animation_startTime_duration_curve(a, s, 1, 5.5, 0.25, 3); },
         [](const auto& c) {
             EXPECT_EQ(c.animation, 1);
             EXPECT_EQ(c.startTime, 5.5);
             EXPECT_EQ(c.duration, 0.25);
             EXPECT_EQ(c.curve, 3);
         }},
        {"_setStatusBarStyle:animationParameters:",
         [parameters](id a, long s) { msg::_setStatusBarStyle_animationParameters(a, s, parameters); },
         [parameters](const auto& c) { EXPECT_EQ(c.animationParameters.get(), parameters); }},
        {"setStatusBarStyle:animationParameters:",
         [parameters](id a, long s) { msg::setStatusBarStyle_animationParameters(a, s, parameters); },
         [parameters](const auto& c) { EXPECT_EQ(c.animationParameters.get(), parameters); }},
    };
}

// "statusBarStyle" at load below 2 (signed) forces that style in every setter
// and the getter; 2 and above leave the app's own style.
TEST_P(BarsTest, StatusBarStyleIsForcedOnlyByALoadValueBelowTwo) {
    for (long loaded : {0L, 1L, -1L, 2L, 3L, 4L, 5L}) {
        SCOPED_TRACE("statusBarStyle " + std::to_string(loaded));
        start({{"statusBarStyle", static_cast<int>(loaded)}});
        Id app = ui::sharedApplication();
        Id parameters = rt::make("NSObject");
        const long asked = loaded == 1 ? 0 : 1;
        const long want = loaded < 2 ? loaded : asked;
        auto& storage = rt::as<ui::UIApplicationStorage>(app);
        for (const StyleSetter& setter : styleSetters(parameters)) {
            SCOPED_TRACE(setter.selector);
            storage.lastStyleChange = {};
            setter.call(app, asked);
            EXPECT_EQ(storage.lastStyleChange.selector, setter.selector) << "its own saved implementation ran";
            EXPECT_EQ(storage.lastStyleChange.style, want);
            setter.checkOtherArguments(storage.lastStyleChange);
            EXPECT_EQ(msg::statusBarStyle(app), want);
        }
        // A forced getter answers without asking the saved implementation.
        storage.statusBarStyle = 7;
        EXPECT_EQ(msg::statusBarStyle(app), loaded < 2 ? loaded : 7);
    }
}

Id makeAttributes(id request, id background, id foreground) {
    return msg::initWithRequest_backgroundColor_foregroundColor(
        msg::alloc(rt::objc_getClass("UIStatusBarNewUIStyleAttributes")), request, background, foreground);
}

TEST_P(BarsTest, StatusBarForegroundFollowsTheSetting) {
    enum Want { Asked, Secondary, Text, White, Black };
    const struct {
        int setting;
        const char* primary;
        Want want;
    } cases[] = {
        {0, "#1a2b5c", Asked}, {1, "#ffe680", Asked},   {2, "#1a2b5c", White}, {2, "#ffe680", Black},
        {3, "#ffe680", Secondary}, {4, "#ffe680", Text}, {5, "#1a2b5c", Asked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("statusBarStyle " + std::to_string(c.setting) + ", primary " + c.primary);
        start({{"statusBarStyle", c.setting}, {"primary", c.primary}});
        Id request = rt::make("NSObject"), background = ui::rgba(0.2, 0.4, 0.6), asked = ui::rgba(0.9, 0.1, 0.1);
        Id attributes = makeAttributes(request, background, asked);
        ASSERT_TRUE(attributes);
        auto& s = rt::as<ui::UIStatusBarNewUIStyleAttributesStorage>(attributes);
        EXPECT_EQ(s.request.get(), request.get());
        EXPECT_EQ(s.backgroundColor.get(), background.get());
        id want = nullptr;
        switch (c.want) {
            case Asked: want = asked; break;
            case Secondary: want = palette().secondary; break;
            case Text: want = palette().text; break;
            case White: want = ui::whiteColor(); break;
            case Black: want = ui::blackColor(); break;
        }
        EXPECT_EQ(msg::foregroundColor(attributes).get(), want);
    }
}

// A live change of "statusBarStyle" reaches the next status bar foreground once
// the settings have reloaded, but the style keeps the value read at load.
TEST_P(BarsTest, LiveSettingsChangeMovesTheForegroundButNotTheStyle) {
    platform::Process& p = start({{"statusBarStyle", 2}, {"primary", "#1a2b5c"}});
    Id app = ui::sharedApplication();
    Id asked = ui::rgba(0.9, 0.1, 0.1);
    EXPECT_EQ(msg::foregroundColor(makeAttributes(nullptr, nullptr, asked)).get(), ui::whiteColor().get());

    const struct {
        int setting;
        std::function<id()> foreground;
    } steps[] = {
        {4, [&] { return palette().text.get(); }},
        {0, [&] { return asked.get(); }},
        {3, [&] { return palette().secondary.get(); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE("changed to " + std::to_string(step.setting));
        writeSettings({{"DisabledApp-com.apple.springboard", false},
                       {"statusBarStyle", step.setting},
                       {"primary", "#1a2b5c"}});
        device().post("com.quillmere.Tintara.settingsChanged");
        device().runUntilIdle();
        enter(p);
        EXPECT_EQ(msg::foregroundColor(makeAttributes(nullptr, nullptr, asked)).get(), step.foreground());
        EXPECT_EQ(st().statusBarStyle, 2);
        msg::setStatusBarStyle_animated(app, 1, false);
        EXPECT_EQ(msg::statusBarStyle(app), 1) << "the style rule keeps the start-up value";
    }
}

}  // namespace
