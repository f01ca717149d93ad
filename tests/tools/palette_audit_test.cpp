// The contrast audit and `tintara check`: WCAG figures, the pairs the tweak
// makes, suggestions that pass once stored.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/fixtures.h"
#include "tests/support/tool.h"
#include "tools/palette/audit.h"
#include "tools/palette/contrast.h"

using testing_support::runTool;
using testing_support::TempDir;

namespace {

const palette::Pair& pairNamed(const palette::Audit& a, const std::string& prefix) {
    for (const palette::Pair& p : a.pairs)
        if (p.what.rfind(prefix, 0) == 0) return p;
    throw std::runtime_error("no pair " + prefix);
}

TEST(Contrast, PublishedWcagFigures) {
    struct Row {
        const char* name;
        const char* a;
        const char* b;
        double ratio;
    };
    // Figures as the W3C's and WebAIM's checkers give them (two decimals).
    const Row rows[] = {
        {"black on white", "#000000", "#ffffff", 21.0},
        {"same colour", "#10b6ec", "#10b6ec", 1.0},
        {"#777 on white, just below AA", "#777777", "#ffffff", 4.48},
        {"#767676 on white, just AA", "#767676", "#ffffff", 4.54},
        {"#595959 on white, AAA", "#595959", "#ffffff", 7.0},
        {"pure red on white", "#ff0000", "#ffffff", 4.0},
        {"pure blue on black", "#0000ff", "#000000", 2.44},
    };
    for (const Row& r : rows) {
        const double got = palette::contrastRatio(*palette::rgbOfHex(r.a), *palette::rgbOfHex(r.b));
        EXPECT_NEAR(got, r.ratio, 0.005) << r.name;
    }
    // Alpha: half-transparent black over white composites to mid grey.
    EXPECT_NEAR(palette::contrastOver({0, 0, 0, 0.5}, colour::opaque(1, 1, 1)),
                palette::contrastRatio(colour::opaque(0.5, 0.5, 0.5), colour::opaque(1, 1, 1)), 1e-12);
}

TEST(Contrast, OklchRoundTripsAndNearestPassingKeepsHue) {
    for (const char* hex : {"#10b6ec", "#ce5417", "#121910", "#ffffff", "#000000", "#7f7f7f", "#ff00ff"}) {
        const palette::RGBA c = *palette::rgbOfHex(hex);
        EXPECT_EQ(palette::hexOf(palette::fromOklch(palette::toOklch(c))), hex);
    }
    // A light blue moved until it reaches 4.5 on white: darker, same hue.
    const palette::RGBA start = *palette::rgbOfHex("#9ad0f5");
    auto passes = [](palette::RGBA c) { return palette::contrastRatio(c, colour::opaque(1, 1, 1)) >= 4.5; };
    const auto found = palette::nearestPassing(start, passes);
    ASSERT_TRUE(found);
    EXPECT_GE(palette::contrastRatio(*found, colour::opaque(1, 1, 1)), 4.5);
    EXPECT_LT(palette::contrastRatio(*found, colour::opaque(1, 1, 1)), 4.8) << "the nearest, not any";
    EXPECT_NEAR(palette::toOklch(*found).h, palette::toOklch(start).h, 3.0);
    EXPECT_FALSE(palette::nearestPassing(start, [](palette::RGBA) { return false; }));
}

TEST(Audit, WhiteTextOnNearWhitePrimaryFailsAndTheFixPasses) {
    palette::Scheme s;
    s.primary = "#f4f4f4";
    s.secondary = "#ffd0c0";
    s.text = "#ffffff";
    const palette::Audit a = palette::audit(s);
    EXPECT_FALSE(a.textPasses());
    const palette::Pair& onPrimary = pairNamed(a, "text on primary");
    EXPECT_LT(onPrimary.ratio, 1.2);
    ASSERT_TRUE(onPrimary.suggestion);
    EXPECT_EQ(onPrimary.suggestion->key, "text");
    ASSERT_FALSE(a.fixes.empty());

    const palette::Audit fixed = palette::applyFixes(a);
    EXPECT_TRUE(fixed.textPasses());
    EXPECT_TRUE(fixed.passes()) << "secondary tints were fixed too";
    EXPECT_EQ(fixed.scheme.primary, "#f4f4f4") << "text and secondary move, primary stays";
}

TEST(Audit, TextAlphaIsKeptAndCountedInTheFix) {
    palette::Scheme s;
    s.primary = "#1b3a1d";
    s.text = "#3d8a40:0.9";
    const palette::Audit a = palette::audit(s);
    EXPECT_FALSE(a.textPasses());
    ASSERT_FALSE(a.fixes.empty());
    EXPECT_EQ(a.fixes.front().value.substr(7), ":0.9");
    EXPECT_TRUE(palette::applyFixes(a).textPasses());
}

TEST(Audit, StatusBarForegroundFollowsTheStyleSetting) {
    struct Row {
        long long style;
        const char* primary;
        std::string fg;
    };
    // Style 2 picks white on a dark primary and black on a light one;
    // 3 secondary, 4 text; 0 and 5 keep dark content, 1 light.
    const Row rows[] = {{2, "#10b6ec", "#000000"}, {2, "#121910", "#ffffff"}, {3, "#10b6ec", "#ce5417"},
                        {4, "#10b6ec", "#121910"}, {0, "#121910", "#000000"}, {1, "#10b6ec", "#ffffff"},
                        {5, "#121910", "#000000"}};
    for (const Row& r : rows) {
        palette::Scheme s;
        s.primary = r.primary;
        s.statusBarStyle = r.style;
        const palette::Audit a = palette::audit(s);
        const palette::Pair& p = pairNamed(a, "status bar");
        EXPECT_EQ(palette::hexOf(p.foreground), r.fg) << "style " << r.style << " on " << r.primary;
    }
}

TEST(Audit, ShadesFollowThePrimary) {
    // A light primary gets darker shades; a dark one lighter shades (the
    // tweak's light-text decision), so the header stays on the far side.
    for (const char* primary : {"#f0f0e0", "#202840"}) {
        palette::Scheme s;
        s.primary = primary;
        const palette::Audit a = palette::audit(s);
        const double lp = palette::relativeLuminance(*palette::rgbOfHex(primary));
        const double table = palette::relativeLuminance(pairNamed(a, "text on the table background").background);
        if (lp > 0.5)
            EXPECT_LT(table, lp) << primary;
        else
            EXPECT_GT(table, lp) << primary;
        EXPECT_LT(palette::relativeLuminance(pairNamed(a, "text on section headers").background), lp) << primary;
        EXPECT_NEAR(pairNamed(a, "faded text").foreground.a, 0.75, 1e-9);
    }
    palette::Scheme off;
    off.colorKeyboard = false;
    for (const palette::Pair& p : palette::audit(off).pairs) EXPECT_EQ(p.what.find("keyboard"), std::string::npos);
    palette::Scheme bad;
    bad.text = "white";
    EXPECT_THROW(palette::audit(bad), std::invalid_argument);
}

class CheckCommandTest : public ::testing::Test {
protected:
    std::string root() const { return (dir_.path() / "device").string(); }
    TempDir dir_;
};

TEST_F(CheckCommandTest, FixStoresSuggestionsThatPassOnTheDevice) {
    ASSERT_EQ(runTool({"settings", "--root", root(), "set", "primary", "#f4f4f4"}).status, 0);
    ASSERT_EQ(runTool({"settings", "--root", root(), "set", "text", "#ffffff"}).status, 0);
    auto failing = runTool({"check", "--root", root(), "--json"});
    EXPECT_EQ(failing.status, 1) << failing.err;
    auto j = nlohmann::json::parse(failing.out);
    EXPECT_FALSE(j["textPasses"].get<bool>());
    ASSERT_EQ(j["audits"].size(), 1u);
    EXPECT_EQ(j["audits"][0]["source"], "settings");
    EXPECT_EQ(j["audits"][0]["palette"]["text"], "#ffffff");

    auto fixed = runTool({"check", "--root", root(), "--fix"});
    EXPECT_EQ(fixed.status, 0) << fixed.out << fixed.err;
    auto again = runTool({"check", "--root", root()});
    EXPECT_EQ(again.status, 0) << again.out;
    auto text = runTool({"settings", "--root", root(), "get", "text"});
    EXPECT_EQ(text.out.find("#ffffff"), std::string::npos) << text.out;
}

TEST_F(CheckCommandTest, AllCoversPresetsAndOverridesAndFixesThem) {
    for (auto [k, v] : {std::pair{"primary", "#fafafa"}, std::pair{"text", "#eeeeee"}})
        ASSERT_EQ(runTool({"settings", "--root", root(), "set", k, v}).status, 0);
    ASSERT_EQ(runTool({"presets", "--root", root(), "save", "Pale"}).status, 0);
    ASSERT_EQ(runTool({"override", "--root", root(), "use", "Pale", "--app", "net.whatsapp.WhatsApp"}).status, 0);
    ASSERT_EQ(runTool({"settings", "--root", root(), "unset", "primary"}).status, 0);
    ASSERT_EQ(runTool({"settings", "--root", root(), "unset", "text"}).status, 0);

    EXPECT_EQ(runTool({"check", "--root", root()}).status, 0) << "the settings alone pass";
    auto all = runTool({"check", "--root", root(), "--all", "--json"});
    EXPECT_EQ(all.status, 1);
    auto j = nlohmann::json::parse(all.out);
    std::vector<std::string> sources;
    for (const auto& a : j["audits"]) sources.push_back(a["source"].get<std::string>() + ":" + (a["name"].is_null() ? "" : a["name"].get<std::string>()));
    EXPECT_EQ(sources, (std::vector<std::string>{"settings:", "preset:Pale", "override:net.whatsapp.WhatsApp"}));

    EXPECT_EQ(runTool({"check", "--root", root(), "--all", "--fix"}).status, 0);
    EXPECT_EQ(runTool({"check", "--root", root(), "--all"}).status, 0);
    EXPECT_EQ(runTool({"check", "--root", root(), "--app", "net.whatsapp.WhatsApp"}).status, 0);
}

TEST_F(CheckCommandTest, ColoursGivenNeedNoDeviceAndBadUsageExits2) {
    EXPECT_EQ(runTool({"check", "--primary", "#f4f4f4", "--secondary", "#ce5417", "--text", "white"}).status, 1);
    EXPECT_EQ(runTool({"check", "--primary", "navy", "--secondary", "orange", "--text", "white"}).status, 0);
    auto bad = runTool({"check", "--primary", "#12", "--secondary", "#ce5417", "--text", "#fff"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--primary"), std::string::npos) << bad.err;
    EXPECT_EQ(runTool({"check", "--root", root(), "--text", "#fff", "--fix"}).status, 2);
}

}  // namespace
