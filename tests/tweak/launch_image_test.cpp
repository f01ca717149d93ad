// Launch images in SpringBoard: when they are replaced, by which colour, and
// that the app's own image is always asked for first.
#include <gtest/gtest.h>

#include "platform/springboard/springboard.h"
#include "platform/uikit/images/uiimage.h"
#include "tests/support/tweak_fixtures.h"

using testing_support::TweakTest;

namespace {

// Runs the launch-image method inside a simulated SpringBoard. launchImage() starts SpringBoard if
// needed and keeps the application it asked in application_, which ownImageLoads() then reads. A
// test writes its settings first, calls launchImage(), and only then looks at the image or the
// load count.
class LaunchImageTest : public TweakTest {
protected:
    // SpringBoard is started only when it is not already running, so a second call reuses the same
    // process and the settings it has loaded. A test that wants a fresh start has to terminate it
    // first. The one orientation is passed both as the launching and as the current orientation,
    // with no screen.
    rt::Id launchImage(const std::string& app, long orientation = 1) {
        if (!device().findProcess("com.apple.springboard")) launch(std::string("com.apple.springboard"));
        application_ = springboard::applicationWithDisplayIdentifier(app);
        return msg::_defaultPNGForScreen_launchingOrientation_orientation(application_, nullptr, orientation,
                                                                          orientation);
    }
    // Counts the loads of the application set by the last launchImage(), so that call has to come
    // first.
    int ownImageLoads() { return rt::as<springboard::SBApplicationStorage>(application_).launchImageLoads; }
    // A replaced launch image is a single pixel at scale 1, which is how the tests tell it from
    // the app's own. An image without a bitmap counts as not replaced.
    static bool isOnePixel(rt::id image) {
        auto& s = rt::as<ui::UIImageStorage>(image);
        return s.bitmap && s.bitmap->width() == 1 && s.bitmap->height() == 1 && s.scale == 1.0;
    }
    // Reads the bitmap without checking for one, so the image must have it.
    static std::array<std::uint8_t, 4> pixel(rt::id image) {
        return rt::as<ui::UIImageStorage>(image).bitmap->pixelRGBA(0, 0);
    }
    rt::Id application_;
};

// Each case blocks the replacement by a different route: the colour switch left at its default,
// the master switch off, and the one app disabled. The last two turn colorSplashScreens on, so it
// cannot be what stops them.
TEST_F(LaunchImageTest, OwnImageUnlessEverySwitchAllows) {
    const std::pair<const char*, ns::Dict> cases[] = {
        {"default settings", {}},
        {"master switch off", {{"enabled", false}, {"colorSplashScreens", true}}},
        {"app disabled", {{"colorSplashScreens", true}, {"DisabledApp-com.apple.mobilemail", true}}},
    };
    for (const auto& [name, settings] : cases) {
        SCOPED_TRACE(name);
        writeSettings(settings);
        // launchImage() would reuse a running SpringBoard; ending it makes the next one start with
        // the settings just written.
        if (platform::Process* sb = device().findProcess("com.apple.springboard")) device().terminate(*sb);
        rt::Id image = launchImage("com.apple.mobilemail");
        ASSERT_NE(image, nullptr);
        EXPECT_FALSE(isOnePixel(image));
        EXPECT_EQ(rt::as<ui::UIImageStorage>(image).size, (cg::CGSize{320, 568}));
        EXPECT_EQ(ownImageLoads(), 1) << "the saved implementation runs exactly once";
    }
}

TEST_F(LaunchImageTest, ColoursFollowOverridesIconsAndNormalisation) {
    const struct {
        const char* name;
        ns::Dict settings;
        std::optional<std::string> overridePrimary;
        std::array<int, 4> rgba;
    } cases[] = {
        // #10b6ec round-trips through HSB to the same bytes.
        {"main primary", {{"colorSplashScreens", true}}, std::nullopt, {0x10, 0xb6, 0xec, 255}},
        {"alpha suffix is dropped", {{"colorSplashScreens", true}, {"primary", "#10b6ec:0.5"}}, std::nullopt,
         {0x10, 0xb6, 0xec, 255}},
        // Hue 0 becomes 0.5: red turns cyan.
        {"red turns cyan", {{"colorSplashScreens", true}, {"primary", "#ff0000"}}, std::nullopt, {0, 255, 255, 255}},
        // Black becomes brightness 0.0001: still black in 8 bits.
        {"black", {{"colorSplashScreens", true}, {"primary", "#000000"}}, std::nullopt, {0, 0, 0, 255}},
        {"override wins over icon colours", {{"colorSplashScreens", true}, {"iconColorStyle", 1}}, "#336699",
         {0x33, 0x66, 0x99, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeSettings(c.settings);
        // Clears the override of an earlier round, which would otherwise win over the settings of
        // this one, whatever the order of the cases.
        std::filesystem::remove_all(dir_.path() / "var/mobile/Library/Preferences/Tintara/Overrides");
        if (c.overridePrimary) writeOverride("com.apple.mobilemail", {{"primary", *c.overridePrimary}});
        if (platform::Process* sb = device().findProcess("com.apple.springboard")) device().terminate(*sb);
        rt::Id image = launchImage("com.apple.mobilemail");
        ASSERT_TRUE(isOnePixel(image));
        auto px = pixel(image);
        // One step of 255 is allowed for rounding on the way through HSB and back to bytes.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(px[i], c.rgba[i], 1) << "component " << i;
        // Even when a colour replaces it, the app's own image has been loaded once.
        EXPECT_EQ(ownImageLoads(), 1);
    }
}

TEST_F(LaunchImageTest, IconColourWhenSpringBoardIsExcluded) {
    // The stored primary has more blue (0xec, 236) than green (0xb6, 182). Green above blue
    // therefore shows that the colour came from the icon and not from this setting.
    writeSettings({{"colorSplashScreens", true}, {"iconColorStyle", 1}, {"primary", "#10b6ec"}});
    rt::Id image = launchImage("net.whatsapp.WhatsApp");
    ASSERT_TRUE(isOnePixel(image));
    auto px = pixel(image);
    // WhatsApp's icon is green: green dominates, unlike the blue primary.
    EXPECT_GT(px[1], px[2]);
    EXPECT_GT(px[1], px[0]);
}

TEST_F(LaunchImageTest, SameImageForEveryScreenAndOrientationAndLiveSettings) {
    writeSettings({{"colorSplashScreens", true}});
    auto first = pixel(launchImage("com.apple.mobilemail", 1));
    // Orientation 1 gives the reference pixel; the other three are asked of the same running
    // SpringBoard.
    for (long o : {2L, 3L, 4L}) EXPECT_EQ(pixel(launchImage("com.apple.mobilemail", o)), first);

    // A reloaded SettingsStore applies at the next launch, without restarting SpringBoard.
    writeSettings({{"colorSplashScreens", false}});
    device().post("com.quillmere.Tintara.settingsChanged");
    // Lets the posted notification be handled before the next launch image is asked for; until
    // then the old settings may still be in force.
    device().runUntilIdle();
    EXPECT_FALSE(isOnePixel(launchImage("com.apple.mobilemail")));
}

TEST_F(LaunchImageTest, LoadsTheSettingsItselfWhenNoneAreLoaded) {
    writeSettings({{"colorSplashScreens", true}});
    launch(std::string("com.apple.springboard"));
    // SpringBoard is already running, so launchImage() will not start it again and nothing but the
    // launch-image call is left to load the settings. The last check shows that the loaded
    // settings are also kept in the state.
    st().settings.reset();
    EXPECT_TRUE(isOnePixel(launchImage("com.apple.mobilemail")));
    EXPECT_TRUE(st().settings.has_value());
}

}  // namespace
