// The contrast audit and `tintara check`: WCAG figures, the pairs the tweak
// makes, suggestions that pass once stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "tests/support/fixtures.h"
#include "tests/support/tool.h"
#include "tools/palette/audit.h"
#include "tools/palette/contrast.h"

using testing_support::runTool;
using testing_support::TempDir;

namespace {

// Gives the first pair whose description begins with the prefix. The result refers into the audit,
// which must outlive it, so callers keep the audit in a variable. A missing pair throws, and the
// test fails with the prefix that was sought.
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
    // #f4f4f4 has a relative luminance of about 0.905, so white on it gives 1.05 / 0.955, about
    // 1.10.
    EXPECT_LT(onPrimary.ratio, 1.2);
    ASSERT_TRUE(onPrimary.suggestion);
    EXPECT_EQ(onPrimary.suggestion->key, "text");
    ASSERT_FALSE(a.fixes.empty());

    // The result is a new audit of the changed scheme, and the first one stays as it was. passes
    // is checked as well as textPasses because it also takes in the tints made from the secondary
    // colour.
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
    const auto textFix = std::find_if(a.fixes.begin(), a.fixes.end(), [](const auto& f) { return f.key == "text"; });
    ASSERT_NE(textFix, a.fixes.end());
    EXPECT_EQ(textFix->value.substr(7), ":0.9");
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

// `check` judges what is drawn; --fix stores only colours with which the
// drawn audit of the scenes checked passes, found by drawing them again.
TEST_F(CheckCommandTest, FixStoresColoursVerifiedByDrawing) {
    ASSERT_EQ(runTool({"settings", "--root", root(), "set", "primary", "#f4f4f4"}).status, 0);
    ASSERT_EQ(runTool({"settings", "--root", root(), "set", "text", "#ffffff"}).status, 0);
    auto failing = runTool({"check", "--root", root(), "--scene", "generic", "--json"});
    EXPECT_EQ(failing.status, 1) << failing.err;
    auto j = nlohmann::json::parse(failing.out);
    EXPECT_FALSE(j["passes"].get<bool>());
    EXPECT_GT(j["fails"].get<int>(), 0);
    ASSERT_EQ(j["scenes"].size(), 1u);
    EXPECT_EQ(j["scenes"][0]["scene"], "generic");
    EXPECT_EQ(j["palette"]["text"], "#ffffff");
    bool account = false;
    for (const auto& t : j["scenes"][0]["texts"]) {
        account = account || (t["text"] == "Account" && t["causedByTweak"].get<bool>());
        EXPECT_LT(t["ratio"].get<double>(), t["required"].get<double>());
    }
    EXPECT_TRUE(account) << "white cell text on a near-white cell";

    auto fixed = runTool({"check", "--root", root(), "--scene", "generic", "--fix"});
    EXPECT_EQ(fixed.status, 0) << fixed.out << fixed.err;
    EXPECT_NE(fixed.out.find("the drawn audit of every scene passes"), std::string::npos) << fixed.out;
    auto again = runTool({"check", "--root", root(), "--scene", "generic"});
    EXPECT_EQ(again.status, 0) << again.out;
    auto text = runTool({"settings", "--root", root(), "get", "text"});
    EXPECT_EQ(text.out.find("#ffffff"), std::string::npos) << text.out;
}

TEST_F(CheckCommandTest, AllCoversPresetsAndOverridesAndFixesThem) {
    for (auto [k, v] : {std::pair{"primary", "#fafafa"}, std::pair{"text", "#eeeeee"}})
        ASSERT_EQ(runTool({"settings", "--root", root(), "set", k, v}).status, 0);
    ASSERT_EQ(runTool({"presets", "--root", root(), "save", "Pale"}).status, 0);
    ASSERT_EQ(runTool({"override", "--root", root(), "use", "Pale", "--app", "net.whatsapp.WhatsApp"}).status, 0);
    for (auto [k, v] : {std::pair{"primary", "navy"}, std::pair{"secondary", "orange"}, std::pair{"text", "white"}})
        ASSERT_EQ(runTool({"settings", "--root", root(), "set", k, v}).status, 0);

    const std::vector<std::string> scene{"--scene", "generic-status-bar"};
    auto with = [&](std::vector<std::string> args) {
        args.insert(args.end(), scene.begin(), scene.end());
        return runTool(args);
    };
    EXPECT_EQ(with({"check", "--root", root()}).status, 0) << "the settings alone pass";
    auto all = with({"check", "--root", root(), "--all", "--json"});
    EXPECT_EQ(all.status, 1);
    auto j = nlohmann::json::parse(all.out);
    std::vector<std::string> sources;
    for (const auto& a : j["audits"]) sources.push_back(a["source"].get<std::string>() + ":" + (a["name"].is_null() ? "" : a["name"].get<std::string>()));
    EXPECT_EQ(sources, (std::vector<std::string>{"settings:", "preset:Pale", "override:net.whatsapp.WhatsApp"}));

    EXPECT_EQ(with({"check", "--root", root(), "--all", "--fix"}).status, 0);
    EXPECT_EQ(with({"check", "--root", root(), "--all"}).status, 0);
}

TEST_F(CheckCommandTest, ColoursGivenNeedNoDeviceAndBadUsageExits2) {
    EXPECT_EQ(runTool({"check", "--primary", "#f4f4f4", "--secondary", "#ce5417", "--text", "white"}).status, 1);
    EXPECT_EQ(runTool({"check", "--primary", "navy", "--secondary", "orange", "--text", "white", "--scene",
                       "generic-status-bar"}).status,
              0);
    auto bad = runTool({"check", "--primary", "#12", "--secondary", "#ce5417", "--text", "#fff"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--primary"), std::string::npos) << bad.err;
    EXPECT_EQ(runTool({"check", "--root", root(), "--text", "#fff", "--fix"}).status, 2);
    // Nothing audited is no pass: an unknown scene or an app not installed is a usage error.
    auto scene = runTool({"check", "--root", root(), "--scene", "no-such-scene"});
    EXPECT_EQ(scene.status, 2);
    EXPECT_EQ(scene.err.rfind("tintara: --scene", 0), 0u) << scene.err;
    auto app = runTool({"check", "--root", root(), "--app", "com.example.missing"});
    EXPECT_EQ(app.status, 2) << app.out;
    EXPECT_NE(app.err.find("not installed"), std::string::npos) << app.err;
}

// The dark palette of the report that started the drawn audit: the status
// bar white on the platform's #efeff4 (kept, as it shares the primary's hue
// 240°, and in Settings and Calendar, which keep their backgrounds), Telegram
// HD's light stripes named for the same reason, and SpringBoard's Control
// Center texts dark on the tinted surface.
TEST_F(CheckCommandTest, DarkPaletteNamesWhatTheTweakMakesUnreadable) {
    for (auto [k, v] : {std::pair{"primary", "#1b1b2f"}, std::pair{"secondary", "#e43f5a"}, std::pair{"text", "#ffffff"}})
        ASSERT_EQ(runTool({"settings", "--root", root(), "set", k, v}).status, 0);
    auto run = runTool({"check", "--root", root(), "--json"});
    EXPECT_EQ(run.status, 1) << run.err;
    const auto j = nlohmann::json::parse(run.out);
    auto scene = [&](const std::string& name, const std::string& app) {
        for (const auto& s : j["scenes"])
            if (s["scene"] == name && s["app"] == app) return s;
        ADD_FAILURE() << "no scene " << name << " in " << app;
        return nlohmann::json::object();
    };
    auto causedTexts = [](const nlohmann::json& s) {
        std::set<std::string> out;
        for (const auto& t : s["texts"])
            if (t["causedByTweak"].get<bool>()) out.insert(t["text"].get<std::string>());
        return out;
    };
    for (auto [name, app] : {std::pair{"settings-respring", "com.apple.Preferences"},
                             std::pair{"generic", "com.apple.mobilecal"}, std::pair{"generic", "com.example.notes"}}) {
        const auto texts = causedTexts(scene(name, app));
        EXPECT_TRUE(texts.count("Carrier") && texts.count("9:41")) << name << " in " << app;
    }
    const auto telegram = scene("telegram-group", "org.telegram.TelegramHD");
    ASSERT_FALSE(telegram["kept"].empty());
    EXPECT_EQ(telegram["kept"][0]["colour"], "#efeff4");
    EXPECT_EQ(telegram["kept"][0]["why"], "the platform's #efeff4 has the primary's hue 240\u00b0, so the tweak keeps it");
    const auto cc = causedTexts(scene("springboard-control-center", "com.apple.springboard"));
    EXPECT_TRUE(cc.count("AirDrop") && cc.count("Blue in Green")) << cc.size();
    EXPECT_GT(j["fails"].get<int>(), 0);
}

// The Tintara pane's pages are scenes of the Settings app: each drawn in a
// Settings process with the tweak and in one without it. With the default
// palette the pictures show every root row dark on the blue primary (readable)
// and the back button "Tintara" of the other pages in the secondary orange on
// blue (1.9:1; blue on grey, 3.7:1, without the tweak); the switches' orange
// on-track against the blue rows is as faint as the platform's green on white.
TEST_F(CheckCommandTest, PanePagesAreAuditedWithTheTweakAndWithout) {
    const std::vector<std::string> pages{"pane-root", "pane-presets", "pane-overrides", "pane-picker"};
    auto run = runTool({"check", "--root", root(), "--app", "com.apple.Preferences", "--json"});
    EXPECT_EQ(run.status, 1) << run.err;
    const auto j = nlohmann::json::parse(run.out);
    std::vector<std::string> names;
    int fails = 0, measured = 0;
    for (const auto& s : j["scenes"]) {
        EXPECT_EQ(s["app"], "com.apple.Preferences");
        names.push_back(s["scene"].get<std::string>());
        fails += s["fails"].get<int>();
        measured += s["measured"].get<int>();
    }
    for (const std::string& page : pages)
        EXPECT_NE(std::find(names.begin(), names.end(), page), names.end()) << page;
    EXPECT_EQ(j["fails"].get<int>(), fails) << "the pages are counted in the totals";
    EXPECT_GE(measured, j["measured"].get<int>());

    for (const auto& s : j["scenes"]) {
        const std::string name = s["scene"].get<std::string>();
        if (name.rfind("pane-", 0) != 0) continue;
        EXPECT_GT(s["measured"].get<int>(), 3) << name;
        if (name == "pane-root") {
            EXPECT_TRUE(s["texts"].empty()) << s["texts"].dump();
            ASSERT_FALSE(s["controls"].empty());
            for (const auto& c : s["controls"]) {
                EXPECT_EQ(c["control"], "switch on-track");
                EXPECT_FALSE(c["causedByTweak"].get<bool>()) << "the platform's switch is as faint without the tweak";
            }
            EXPECT_EQ(s["fails"], 0);
            continue;
        }
        ASSERT_EQ(s["texts"].size(), 1u) << name << ": " << s["texts"].dump();
        const auto& back = s["texts"][0];
        EXPECT_EQ(back["text"], "Tintara") << name;
        EXPECT_NEAR(back["ratio"].get<double>(), 1.9, 0.1) << name;
        EXPECT_EQ(back["foreground"]["hex"], "#ce5417") << name;
        EXPECT_TRUE(back["causedByTweak"].get<bool>()) << name;
        EXPECT_NEAR(back["ratioWithout"].get<double>(), 3.7, 0.15) << name;
    }

    // --scene narrows to one page; the text report names it.
    auto one = runTool({"check", "--root", root(), "--scene", "pane-presets", "--json"});
    const auto jo = nlohmann::json::parse(one.out);
    ASSERT_EQ(jo["scenes"].size(), 1u);
    EXPECT_EQ(jo["scenes"][0]["scene"], "pane-presets");
    EXPECT_EQ(jo["scenes"][0]["app"], "com.apple.Preferences");
    auto text = runTool({"check", "--root", root(), "--scene", "pane-picker"});
    EXPECT_EQ(text.status, 1);
    EXPECT_NE(text.out.find("pane-picker (com.apple.Preferences): 1 caused by the tweak"), std::string::npos) << text.out;
    EXPECT_EQ(runTool({"check", "--root", root(), "--scene", "pane-root", "--app", "com.apple.mobilecal"}).status, 2);

    // Text at 1.1:1 on the primary: every row of the root page fails, and the
    // tweak is the cause (black on white without it); the section titles, on
    // the primary's darker shade, and the grey values fail too, worse than
    // without the tweak.
    ASSERT_EQ(runTool({"settings", "--root", root(), "set", "text", "#30c0f0"}).status, 0);
    auto faint = runTool({"check", "--root", root(), "--scene", "pane-root", "--json"});
    EXPECT_EQ(faint.status, 1);
    const auto jf = nlohmann::json::parse(faint.out);
    ASSERT_EQ(jf["scenes"].size(), 1u);
    std::map<std::string, nlohmann::json> caused;
    for (const auto& t : jf["scenes"][0]["texts"]) {
        if (!t["causedByTweak"].get<bool>()) continue;
        caused[t["text"].get<std::string>()] = t;
        ASSERT_TRUE(t["ratioWithout"].is_number()) << t["text"];
        EXPECT_LT(t["ratio"].get<double>(), t["ratioWithout"].get<double>()) << t["text"];
    }
    for (const char* row : {"Enabled", "Primary", "Manage Presets", "Respring", "Colours", "Off"})
        ASSERT_TRUE(caused.count(row)) << row;
    for (const char* row : {"Enabled", "Primary", "Manage Presets", "Respring"}) {
        EXPECT_LT(caused[row]["ratio"].get<double>(), 1.2) << row;
        EXPECT_GE(caused[row]["ratioWithout"].get<double>(), 15) << row;
    }
    EXPECT_EQ(jf["fails"].get<int>(), jf["scenes"][0]["fails"].get<int>());
    EXPECT_GE(jf["fails"].get<int>(), static_cast<int>(caused.size()));
}

}  // namespace
