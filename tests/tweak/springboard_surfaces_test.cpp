// SpringBoard's surfaces: the blurs of Control Center, the lock screen,
// Notification Center and the HUD, Control Center's highlight, the dock, the
// fake blur views and the folder backgrounds, with SpringBoard excluded (the
// default) and not excluded, and what start-up does for them.
#include <gtest/gtest.h>

#include "platform/runtime/nsobject.h"
#include "platform/springboard/springboard.h"
#include "platform/springboard/surfaces.h"
#include "platform/uikit/keyboard.h"
#include "platform/uikit/uiimage.h"
#include "tests/support/tweak_fixtures.h"
#include "tools/engine/preview.h"
#include "tools/engine/rows.h"
#include "tweak/springboard/surfaces.h"

using namespace tintara;
using cg::CGRectMake;
using rt::Id;
using testing_support::TweakTest;

namespace {

constexpr const char* kSpringBoard = "com.apple.springboard";

struct Tint {
    bool uses = false;
    rt::id colour = nullptr;
    double alpha = 0;
};

Tint tintOf(rt::id backdrop) {
    Id settings = msg::inputSettings(backdrop);
    if (!settings) return {};
    return {msg::usesColorTintView(settings), msg::colorTint(settings).get(), msg::colorTintAlpha(settings)};
}

void clearTint(rt::id backdrop) {
    Id settings = msg::inputSettings(backdrop);
    msg::setUsesColorTintView(settings, false);
    msg::setColorTint(settings, nullptr);
    msg::setColorTintAlpha(settings, 0);
}

class SurfacesTest : public TweakTest {
protected:
    // SpringBoard with its per-app switch: excluded (the default) or not.
    void launchSpringBoard(bool excluded) {
        if (!excluded) writeSettings({{"DisabledApp-com.apple.springboard", false}});
        launch(std::string(kSpringBoard));
    }
    rt::id primary() { return st().palette.primary.get(); }
    static Id view(const char* cls, cg::CGRect frame = CGRectMake(0, 0, 320, 568)) { return ui::makeView(cls, frame); }
    static Id screen() { return view("UIView"); }
    // How often the replacement of that row has run while counting.
    static std::uint64_t sendsOf(const std::string& row) {
        for (const scene::RowReach& r : scene::installedRows())
            if (r.describe() == row) return r.sends;
        return 0;
    }
};

TEST_F(SurfacesTest, StartUpResolvesThePaletteForSpringBoardsOwnSurfacesOnly) {
    const struct {
        const char* name;
        ns::Dict settings;
        const char* app;
        bool palette, enabled, isSpringBoard, uikit;
    } cases[] = {
        {"SpringBoard excluded (defaults)", {}, kSpringBoard, true, false, false, false},
        {"SpringBoard not excluded",
         {{"DisabledApp-com.apple.springboard", false}},
         kSpringBoard,
         true,
         true,
         true,
         true},
        {"master switch off", {{"enabled", false}}, kSpringBoard, false, false, false, false},
        {"another excluded app",
         {{"DisabledApp-com.apple.mobilemail", true}},
         "com.apple.mobilemail",
         false,
         false,
         false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeSettings(c.settings);
        launch(std::string(c.app));
        EXPECT_EQ(!st().palette.empty(), c.palette);
        EXPECT_EQ(st().enabled, c.enabled);
        EXPECT_EQ(st().isSpringBoard, c.isSpringBoard);
        EXPECT_EQ(st().groups[static_cast<std::size_t>(Group::UIKit)].installed, c.uikit);
        if (c.palette) {
            // The colours of an enabled process: the stored primary and secondary.
            EXPECT_EQ(scene::colourValueString(st().palette.primary.get()), "#10b6ec");
            EXPECT_EQ(scene::colourValueString(st().palette.secondary.get()), "#ce5417");
        }
        if (std::string(c.app) == kSpringBoard) {
            const GroupReport& sb = st().groups[static_cast<std::size_t>(Group::SpringBoard)];
            EXPECT_EQ(sb.installed, c.palette);
            EXPECT_EQ(sb.active, c.palette ? 10 : 0);
        }
        device().terminate(*device().findProcess(c.app));
    }
}

// The three blurs with an instance variable, after their own method: primary
// at 0.6, the lock screen's at 0.65, whichever SpringBoard's switch says.
TEST_F(SurfacesTest, BlursInInstanceVariablesTakePrimaryAtTheirAlphas) {
    for (bool excluded : {true, false}) {
        SCOPED_TRACE(excluded ? "excluded" : "not excluded");
        launchSpringBoard(excluded);
        const struct {
            const char* cls;
            const char* ivar;
            void (*trigger)(rt::id view);
            double alpha;
        } cases[] = {
            {"SBControlCenterContentContainerView", "_backdropView", [](rt::id v) { msg::layoutSubviews(v); }, 0.6},
            {"SBLockScreenView", "_wallpaperBlurView", [](rt::id v) { msg::layoutSubviews(v); }, 0.65},
            {"SBHUDView", "_backdropView", [](rt::id v) { msg::addSubview(screen(), v); }, 0.6},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.cls);
            Id v = view(c.cls);
            Id blur = rt::ivarObject(v, c.ivar);
            ASSERT_TRUE(blur);
            EXPECT_FALSE(tintOf(blur).uses) << "the platform's blur has no colour tint of its own";
            c.trigger(v);
            Tint t = tintOf(blur);
            EXPECT_TRUE(t.uses);
            EXPECT_EQ(t.colour, primary());
            EXPECT_DOUBLE_EQ(t.alpha, c.alpha);
        }
        device().terminate(*device().findProcess(kSpringBoard));
    }
}

// Every request of the controller's backdropView tints the view it answers,
// and each of the four controller replacements asks for it three times.
TEST_F(SurfacesTest, NotificationCenterTintsOnEveryBackdropRequest) {
    launchSpringBoard(true);
    Id controller = rt::make("SBNotificationCenterViewController");
    ASSERT_TRUE(msg::view(controller));  // loads the view: _loadContainerView, then viewDidLoad
    Id blur = rt::as<springboard::SBNotificationCenterViewControllerStorage>(controller).backdropView;
    ASSERT_TRUE(blur);
    EXPECT_EQ(tintOf(blur).colour, primary()) << "tinted while the view loaded";

    const std::string request = "-[SBNotificationCenterViewController backdropView]";
    const std::pair<const char*, void (*)(rt::id)> events[] = {
        {"backdropView", [](rt::id c) { msg::backdropView(c); }},
        {"viewDidLoad", [](rt::id c) { msg::viewDidLoad(c); }},
        {"viewWillAppear:", [](rt::id c) { msg::viewWillAppear(c, true); }},
        {"_loadContainerView", [](rt::id c) { msg::_loadContainerView(c); }},
        {"viewWillLayoutSubviews", [](rt::id c) { msg::viewWillLayoutSubviews(c); }},
    };
    scene::SendCounting counting;
    for (const auto& [name, event] : events) {
        SCOPED_TRACE(name);
        clearTint(blur);
        const std::uint64_t before = sendsOf(request);
        event(controller);
        Tint t = tintOf(blur);
        EXPECT_TRUE(t.uses);
        EXPECT_EQ(t.colour, primary());
        EXPECT_DOUBLE_EQ(t.alpha, 0.6);
        EXPECT_EQ(sendsOf(request) - before, std::string(name) == "backdropView" ? 1u : 3u)
            << "the backdrop view is asked for anew before each of the three sends";
    }
    // Asking twice leaves the same settings as once.
    EXPECT_EQ(msg::backdropView(controller), blur);
    EXPECT_EQ(msg::backdropView(controller), blur);
    EXPECT_EQ(tintOf(blur).colour, primary());
    EXPECT_DOUBLE_EQ(tintOf(blur).alpha, 0.6);
}

TEST_F(SurfacesTest, ControlCenterHighlightIsTheSecondaryColourItself) {
    for (bool excluded : {true, false}) {
        SCOPED_TRACE(excluded ? "excluded" : "not excluded");
        launchSpringBoard(excluded);
        Id settings = msg::sharedInstance(rt::objc_getClass("SBControlCenterSettings"));
        EXPECT_EQ(msg::highlightColor(settings).get(), st().palette.secondary.get());
        EXPECT_TRUE(st().palette.secondary);
        device().terminate(*device().findProcess(kSpringBoard));
    }
}

// The dock, fake blur and folder rows are the UIKit group's: only in a
// SpringBoard that is not excluded.
TEST_F(SurfacesTest, FolderBackgroundsTakePrimaryAtPointSixWithThePhaseUnchanged) {
    for (bool excluded : {true, false}) {
        SCOPED_TRACE(excluded ? "excluded" : "not excluded");
        launchSpringBoard(excluded);
        Id folder = view("SBFolderIconBackgroundView", CGRectMake(0, 0, 60, 60));
        const int before = rt::as<springboard::SBFolderIconBackgroundViewStorage>(folder).colourSets;
        msg::setWallpaperColor_phase(folder, msg::CGColor(ui::rgba(1, 0, 0, 1)), 0.75);
        const cg::CGColorRef stored = msg::wallpaperColor(folder);
        EXPECT_EQ(rt::as<springboard::SBFolderIconBackgroundViewStorage>(folder).colourSets, before + 1)
            << "the saved implementation runs once";
        EXPECT_DOUBLE_EQ(msg::wallpaperPhase(folder), 0.75);
        ASSERT_TRUE(stored.present);
        if (excluded) {
            EXPECT_DOUBLE_EQ(stored.components[0], 1.0) << "SpringBoard's own colour";
            EXPECT_DOUBLE_EQ(stored.components[3], 1.0);
        } else {
            double r, g, b, a;
            msg::getRed_green_blue_alpha(primary(), &r, &g, &b, &a);
            EXPECT_NEAR(stored.components[0], r, 1e-9);
            EXPECT_NEAR(stored.components[1], g, 1e-9);
            EXPECT_NEAR(stored.components[2], b, 1e-9);
            EXPECT_DOUBLE_EQ(stored.components[3], 0.6);
        }
        device().terminate(*device().findProcess(kSpringBoard));
    }
}

TEST_F(SurfacesTest, FakeBlurImagesTakePrimaryEachTimeTheyArePlaced) {
    for (bool excluded : {true, false}) {
        SCOPED_TRACE(excluded ? "excluded" : "not excluded");
        launchSpringBoard(excluded);
        Id home = screen();
        Id blur = view("_SBFakeBlurView", CGRectMake(0, 472, 320, 96));
        Id imageView = rt::ivarObject(blur, "_imageView");
        for (int placing = 0; placing < 2; ++placing) {
            msg::addSubview(home, blur);
            Id image = msg::image(imageView);
            ASSERT_TRUE(image);
            EXPECT_EQ(msg::size(image), (cg::CGSize{320, 96}));
            auto px = msg::CGImage(image)->pixelRGBA(20, 20);
            if (excluded) {
                EXPECT_NE((std::array<std::uint8_t, 4>{px[0], px[1], px[2], 255}),
                          (std::array<std::uint8_t, 4>{0x10, 0xb6, 0xec, 255}))
                    << "the blurred wallpaper";
            } else {
                EXPECT_NEAR(px[0], 0x10, 1);
                EXPECT_NEAR(px[1], 0xb6, 1);
                EXPECT_NEAR(px[2], 0xec, 1);
                EXPECT_EQ(px[3], 255);
            }
            msg::removeFromSuperview(blur);
        }
        // A view without area gets no image from SpringBoard: it stays absent.
        Id empty = view("_SBFakeBlurView", CGRectMake(0, 0, 0, 0));
        msg::addSubview(home, empty);
        EXPECT_FALSE(msg::image(rt::ivarObject(empty, "_imageView")));

        // The dock's own layout still arranges its icons.
        Id dock = view("SBDockIconListView", CGRectMake(0, 472, 320, 96));
        Id icon = view("SBIconView", CGRectMake(0, 0, 60, 76));
        msg::addSubview(dock, icon);
        msg::layoutSubviews(dock);
        EXPECT_DOUBLE_EQ(msg::frame(icon).origin.x, 130);
        device().terminate(*device().findProcess(kSpringBoard));
    }
}

// Where the UIKit group is installed in SpringBoard, the general backdrop rule
// tints every blur at 0.65 after its own layout: the tint applied last is in force.
TEST_F(SurfacesTest, TheLastTintAppliedIsInForce) {
    for (bool excluded : {true, false}) {
        SCOPED_TRACE(excluded ? "excluded" : "not excluded");
        launchSpringBoard(excluded);
        Id container = view("SBControlCenterContentContainerView");
        Id blur = rt::ivarObject(container, "_backdropView");
        msg::layoutIfNeeded(container);  // the container first, then its blur
        EXPECT_DOUBLE_EQ(tintOf(blur).alpha, excluded ? 0.6 : 0.65);
        msg::layoutSubviews(container);
        EXPECT_DOUBLE_EQ(tintOf(blur).alpha, 0.6);
        device().terminate(*device().findProcess(kSpringBoard));
    }
}

// Objects without the instance variable, nil backdrops and nil images: the
// replacements do nothing after their saved implementation.
TEST_F(SurfacesTest, MissingInstanceVariablesAndNilObjectsAreLeftAlone) {
    launchSpringBoard(false);
    Id plain = view("UIView");
    const rt::SEL layout = msg::layoutSubviews.sel(), moved = msg::didMoveToSuperview.sel();
    SBControlCenterContentContainerView_layoutSubviews.imp(plain, layout);
    SBLockScreenView_layoutSubviews.imp(plain, layout);
    SBHUDView_didMoveToSuperview.imp(plain, moved);
    SBFakeBlurView_didMoveToSuperview.imp(plain, moved);
    EXPECT_TRUE(msg::subviews(plain).empty());

    // Instance variables that hold nothing.
    for (const auto& [cls, ivar] :
         {std::pair{"SBControlCenterContentContainerView", "_backdropView"},
          std::pair{"SBLockScreenView", "_wallpaperBlurView"}, std::pair{"SBHUDView", "_backdropView"},
          std::pair{"_SBFakeBlurView", "_imageView"}}) {
        SCOPED_TRACE(cls);
        Id v = view(cls);
        rt::setIvarObject(v, ivar, nullptr);
        msg::layoutSubviews(v);
        msg::addSubview(screen(), v);
        EXPECT_FALSE(rt::ivarObject(v, ivar));
    }
    // A controller whose view is not loaded has no backdrop yet.
    Id controller = rt::make("SBNotificationCenterViewController");
    msg::viewWillAppear(controller, false);
    msg::viewWillLayoutSubviews(controller);
    EXPECT_FALSE(msg::backdropView(controller));
    EXPECT_FALSE(msg::isViewLoaded(controller));
}

}  // namespace
