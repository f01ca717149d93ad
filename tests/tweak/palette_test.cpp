// Palette resolution: sources, normalisation, overrides, icon hues and the safe
// handling of identifiers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/applist/applist.h"
#include "platform/foundation/files.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/images/uiimage.h"
#include "tests/support/colours.h"
#include "tests/support/images.h"
#include "tests/support/tweak_fixtures.h"
#include "tweak/settings/palette.h"

using namespace tintara;
using testing_support::TweakTest;

namespace {

using colour::HSBA;
using testing_support::hsbaOf;

// Takes the colour as 0xRRGGBB with alpha apart and compares it in the range 0 to 1: for 0x10b6ec
// red is 16 / 255, about 0.063.
void expectRGBA(rt::id c, unsigned rgb, double alpha) {
    colour::RGBA v = testing_support::rgbaOf(c);
    EXPECT_NEAR(v.r, ((rgb >> 16) & 0xff) / 255.0, 1e-9);
    EXPECT_NEAR(v.g, ((rgb >> 8) & 0xff) / 255.0, 1e-9);
    EXPECT_NEAR(v.b, (rgb & 0xff) / 255.0, 1e-9);
    EXPECT_NEAR(v.a, alpha, 1e-6);
}

class PaletteTest : public TweakTest {};

// The default primary and secondary come through normalisation unchanged, so all three can be
// compared with their plain hex values.
TEST_F(PaletteTest, DefaultsAreNormalisedPrimaryAndSecondaryAndTextAsStored) {
    launch(std::string("com.example.notes"));
    const Palette& p = st().palette;
    expectRGBA(p.text, 0x121910, 1.0);
    expectRGBA(p.primary, 0x10b6ec, 1.0);
    expectRGBA(p.secondary, 0xce5417, 1.0);
}

// Hue 0 is moved to 0.5 while saturation stays 1, which turns red into cyan. The ":0.5" suffix is
// dropped for secondary but kept as alpha for text, which is not normalised.
TEST_F(PaletteTest, NormalisationAndAlphaSuffixes) {
    writeSettings({{"primary", "#ff0000"}, {"secondary", "#ce5417:0.5"}, {"text", "#121910:0.5"}});
    launch(std::string("com.example.notes"));
    HSBA primary = hsbaOf(st().palette.primary);
    EXPECT_DOUBLE_EQ(primary.h, 0.5) << "pure red comes out cyan";
    EXPECT_DOUBLE_EQ(primary.s, 1.0);
    EXPECT_DOUBLE_EQ(hsbaOf(st().palette.secondary).a, 1.0);
    EXPECT_NEAR(hsbaOf(st().palette.text).a, 0.5, 1e-7);
}

TEST_F(PaletteTest, OverrideFileIsTheOnlySourceWhenItExists) {
    // The override names only primary. The icon colour style written next has to be ignored as
    // well, since the file shuts out the other sources.
    writeOverride("com.example.notes", {{"primary", "#336699"}});
    writeSettings({{"iconColorStyle", 1}});
    launch(std::string("com.example.notes"));
    expectRGBA(st().palette.primary, 0x336699, 1.0);
    // Text and secondary fall back to the default colour, not to the settings.
    expectRGBA(st().palette.text, 0xa1a1a1, 1.0);
    HSBA secondary = hsbaOf(st().palette.secondary);
    // The default #a1a1a1 is a grey, with hue 0 and saturation 0. Normalisation lifts these to 0.5
    // and 0.0001 and leaves brightness at 161 / 255, about 0.631.
    EXPECT_DOUBLE_EQ(secondary.h, 0.5);
    EXPECT_DOUBLE_EQ(secondary.s, 0.0001);
    EXPECT_NEAR(secondary.b, 161.0 / 255.0, 1e-12);

    ColourLookup l = colorForKey("primary");
    EXPECT_TRUE(l.fromOverride);
    // Without an identifier the lookup is for the running app; another app's name finds no
    // override file and goes to the settings.
    EXPECT_FALSE(colorForKey("primary", std::string("com.example.other")).fromOverride);
}

TEST_F(PaletteTest, UnreadableOverrideGivesDefaultColourFromOverride) {
    auto dir = dir_.path() / "var/mobile/Library/Preferences/Tintara/Overrides";
    // The stream does not create missing folders, so without this the file would not be written.
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "com.example.notes.plist") << "not a plist";
    launch(std::string("com.example.notes"));
    ColourLookup l = colorForKey("secondary");
    // The file's presence decides the source, not whether it can be parsed, so the lookup does not
    // go on to the settings.
    EXPECT_TRUE(l.fromOverride);
    expectRGBA(l.colour, 0xa1a1a1, 1.0);
}

// A key that is present with the wrong type gives #a1a1a1, not the key's own default such as
// #10b6ec. Primary is looked up directly because the palette's copy would be normalised.
TEST_F(PaletteTest, NonStringValueReadsAsTheDefaultColour) {
    writeSettings({{"primary", 42}, {"text", ns::Array{}}});
    launch(std::string("com.example.notes"));
    expectRGBA(colorForKey("primary").colour, 0xa1a1a1, 1.0);
    expectRGBA(st().palette.text, 0xa1a1a1, 1.0);
}

TEST_F(PaletteTest, IdentifiersThatCouldLeaveTheOverridesFolderHaveNoOverrideFile) {
    // A file that "../x" would reach from the Overrides folder.
    writeSettings({{"primary", "#112233"}});
    auto prefs = dir_.path() / "var/mobile/Library/Preferences/Tintara";
    std::filesystem::create_directories(prefs / "Overrides");
    // Planted with a colour of its own: if "../x" were followed, the lookup would answer #ff00ff
    // and not the #112233 of the settings.
    ns::writePlistHost({{"primary", "#ff00ff"}}, prefs / "x.plist");
    launch(std::string("com.example.notes"));
    for (const char* id : {"../x", "..", ".", "a/b"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(overrideFilePath(id).has_value());
        ColourLookup l = colorForKey("primary", std::string(id));
        EXPECT_FALSE(l.fromOverride);
        expectRGBA(l.colour, 0x112233, 1.0);
    }
    // Dots inside an ordinary identifier are accepted. The path returned is the one on the device,
    // without the test's temporary folder in front.
    EXPECT_EQ(overrideFilePath("com.example.notes"),
              std::string("/var/mobile/Library/Preferences/Tintara/Overrides/com.example.notes.plist"));
}

TEST_F(PaletteTest, IconColourTakesTheIconHueAndTheGivenSaturationAndBrightness) {
    writeSettings({{"iconColorStyle", 1}});
    launch(std::string("net.whatsapp.WhatsApp"));
    rt::Id given = ui::hsba(0.9, 0.4, 0.7);
    rt::Id c = iconColorForApp(std::string("net.whatsapp.WhatsApp"), given);
    ASSERT_NE(c, nullptr);

    // Worked out here from the icon's own pixels: JPEG composites them over
    // black, their mean is the average colour, and raising its saturation
    // leaves its hue, the hue of that mean by the hexcone formula.
    rt::Id icon = msg::iconOfSize_forDisplayIdentifier(msg::sharedApplicationList(rt::objc_getClass("ALApplicationList")),
                                                       59, std::string("net.whatsapp.WhatsApp"));
    ASSERT_TRUE(icon);
    const cg::CGImageRef bitmap = msg::CGImage(icon);
    double mean[3] = {};
    for (int y = 0; y < bitmap->height(); ++y)
        for (int x = 0; x < bitmap->width(); ++x) {
            const testing_support::RGBA px = testing_support::pixelOf(icon, x, y);
            // Over black a component is simply scaled by its alpha: 200 at alpha 128 adds 0.784 *
            // 0.502, about 0.394.
            for (int i = 0; i < 3; ++i) mean[i] += px[i] / 255.0 * (px[3] / 255.0);
        }
    // Divides by all pixels, transparent ones included, since those count as black in the mean.
    for (double& m : mean) m /= bitmap->width() * bitmap->height();
    const double hi = std::max({mean[0], mean[1], mean[2]}), lo = std::min({mean[0], mean[1], mean[2]});
    // For a nearly grey mean the division below would magnify small errors, and the hue would say
    // nothing.
    ASSERT_GT(hi - lo, 0.05) << "the icon has a hue";
    double hue = hi == mean[0]   ? (mean[1] - mean[2]) / (hi - lo)
                 : hi == mean[1] ? 2 + (mean[2] - mean[0]) / (hi - lo)
                                 : 4 + (mean[0] - mean[1]) / (hi - lo);
    // Turns sixths of the circle into 0 to 1. Adding 1 first keeps a negative hue in range: -0.5 /
    // 6 + 1 gives 0.917, while 2.4 / 6 + 1 gives 1.4 and wraps to 0.4.
    hue = std::fmod(hue / 6 + 1, 1.0);
    HSBA got = hsbaOf(c);
    // Within what JPEG's rounding and the scaled draw may move the mean.
    EXPECT_NEAR(got.h, hue, 0.003);
    // The components pass through float, and 0.4f is about 0.400000006 as a double, too far from
    // 0.4 for this comparison.
    EXPECT_DOUBLE_EQ(got.s, static_cast<double>(0.4f));
    EXPECT_DOUBLE_EQ(got.b, static_cast<double>(0.7f));
    EXPECT_EQ(got.a, 1.0);
    // WhatsApp's icon is green: the hue is far from the given 0.9.
    EXPECT_NEAR(got.h, 0.4, 0.06);

    // The Palette takes the icon hue for all three colours.
    EXPECT_NEAR(hsbaOf(st().palette.primary).h, got.h, 1e-6);
    EXPECT_NEAR(hsbaOf(st().palette.text).h, got.h, 1e-6);
}

TEST_F(PaletteTest, IconColourIsAbsentWhenOffInSpringBoardWithoutIconOrIdentifier) {
    writeSettings({{"iconColorStyle", 0}});
    launch(std::string("net.whatsapp.WhatsApp"));
    rt::Id given = ui::hsba(0.9, 0.4, 0.7);
    EXPECT_EQ(iconColorForApp(std::string("net.whatsapp.WhatsApp"), given), nullptr);

    // Style 7 is enough for an icon colour elsewhere, as the launch of com.example.notes below
    // shows with the same settings, so the null here is due to SpringBoard alone.
    writeSettings({{"iconColorStyle", 7}, {"DisabledApp-com.apple.springboard", false}});
    launch(std::string("com.apple.springboard"));
    ASSERT_TRUE(st().isSpringBoard);
    EXPECT_EQ(iconColorForApp(std::string("net.whatsapp.WhatsApp"), given), nullptr);

    launch(std::string("com.example.notes"));
    EXPECT_NE(iconColorForApp(std::string("net.whatsapp.WhatsApp"), given), nullptr) << "every non-zero style alike";
    // The style is on and the process suitable, so these two nulls come from the missing icon and
    // the missing identifier.
    EXPECT_EQ(iconColorForApp(std::string("com.example.not-installed"), given), nullptr);
    EXPECT_EQ(iconColorForApp(std::nullopt, given), nullptr);
}

TEST_F(PaletteTest, ProcessWithoutBundleIdentifierUsesTheSettings) {
    // With no identifier there is neither an override file nor an icon to look up, so the stored
    // primary is used although the icon style is on.
    writeSettings({{"iconColorStyle", 1}, {"primary", "#204060"}});
    launch(std::nullopt);
    EXPECT_FALSE(colorForKey("primary").fromOverride);
    expectRGBA(st().palette.primary, 0x204060, 1.0);
}

}  // namespace
