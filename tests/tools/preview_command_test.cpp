// tintara preview and tintara run, as a person would use them: the default
// before/after picture, previewing colours without touching the device's
// settings, scene reports, and scenes that fail without drawing anything.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/fixtures.h"
#include "tests/support/tool.h"

using testing_support::runTool;
using testing_support::shellQuote;
using testing_support::TempDir;

namespace {

struct Png {
    explicit Png(const std::filesystem::path& file) : s(cairo_image_surface_create_from_png(file.c_str())) {}
    ~Png() { cairo_surface_destroy(s); }
    bool ok() const { return cairo_surface_status(s) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(s); }
    int height() const { return cairo_image_surface_get_height(s); }
    std::uint32_t pixel(int x, int y) const {
        return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                      y * cairo_image_surface_get_stride(s))[x];
    }
    cairo_surface_t* s;
};

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class PreviewCommandTest : public ::testing::Test {
protected:
    std::string root() const { return (dir_.path() / "device").string(); }
    std::filesystem::path settingsFile() const {
        return dir_.path() / "device/var/mobile/Library/Preferences/com.quillmere.Tintara2.plist";
    }
    std::filesystem::path writeScene(const std::string& name, const std::string& text) const {
        std::filesystem::path file = dir_.path() / name;
        std::ofstream(file) << text;
        return file;
    }
    TempDir dir_;
};

TEST_F(PreviewCommandTest, WithNoArgumentsWritesTheDefaultBeforeAndAfterPicture) {
    auto run = runTool({"preview"}, "cd " + shellQuote(dir_.path().string()) + " && ");
    ASSERT_EQ(run.status, 0) << run.err;
    std::filesystem::path file = dir_.path() / "tintara-preview.png";
    EXPECT_EQ(run.out, "wrote " + file.string() + "\n");
    Png png(file);
    ASSERT_TRUE(png.ok());
    // Two 320 x 568 screens with margins, heading and Palette, at scale 2.
    EXPECT_EQ(png.width(), (24 * 3 + 320 * 2) * 2);
    EXPECT_EQ(png.height(), (64 + 568 + 96) * 2);
    // The navigation bar's middle (y 42 of the screen) differs between the two
    // screens: the recolouring shows.
    auto at = [&](int column, double x, double y) {
        return png.pixel(static_cast<int>((24 + column * (320 + 24) + x) * 2), static_cast<int>((64 + y) * 2));
    };
    EXPECT_NE(at(0, 60, 30), at(1, 60, 30));
    EXPECT_NE(at(0, 160, 300), at(1, 160, 300));  // the table
    // Nothing was left behind but the picture (the fresh device was temporary).
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1);
}

// New devices get their apps copied from a template drawn once per build into
// the user's cache: whole (no half-built folder left), reused by the next run,
// and copied, so a device's files are its own.
TEST_F(PreviewCommandTest, NewDevicesCopyTheirAppsFromATemplateKeptPerBuild) {
    const std::filesystem::path cache = dir_.path() / "cache";
    const std::string env = "XDG_CACHE_HOME=" + shellQuote(cache.string()) + " ";
    auto first = runTool({"preview", "--root", root(), "-o", (dir_.path() / "a.png").string()}, env);
    ASSERT_EQ(first.status, 0) << first.err;
    std::vector<std::filesystem::path> templates;
    for (const auto& e : std::filesystem::directory_iterator(cache / "tintara")) templates.push_back(e.path());
    ASSERT_EQ(templates.size(), 1u) << "one template, no half-built folder";
    EXPECT_EQ(templates[0].filename().string().rfind("apps-", 0), 0u);
    const std::filesystem::path icon = "Applications/MobileMail.app/Icon.png";
    ASSERT_TRUE(std::filesystem::exists(templates[0] / icon));
    EXPECT_EQ(readFile(templates[0] / icon), readFile(dir_.path() / "device" / icon));
    EXPECT_EQ(std::filesystem::hard_link_count(dir_.path() / "device" / icon), 1u) << "a copy, not a link";
    const auto drawn = std::filesystem::last_write_time(templates[0] / icon);

    auto second = runTool({"preview", "--root", (dir_.path() / "other").string(), "-o", (dir_.path() / "b.png").string()}, env);
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(std::filesystem::last_write_time(templates[0] / icon), drawn) << "the template is reused, not redrawn";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cache / "tintara"), {}), 1);
    EXPECT_EQ(readFile(dir_.path() / "a.png"), readFile(dir_.path() / "b.png"));
}

TEST_F(PreviewCommandTest, ChosenColoursArePreviewedWithoutChangingTheDevice) {
    ASSERT_EQ(runTool({"settings", "--root", root(), "set", "primary", "#10b6ec"}).status, 0);
    const std::string before = readFile(settingsFile());
    std::string out = (dir_.path() / "red.png").string();
    auto run = runTool({"preview", "--root", root(), "--primary", "#cc2200", "--text", "#ffffff", "-o", out, "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    auto j = nlohmann::json::parse(run.out);
    EXPECT_EQ(j["palette"]["primary"]["hex"], "#cc2200");
    EXPECT_EQ(j["palette"]["text"]["hex"], "#ffffff");
    EXPECT_EQ(j["palette"]["text"]["rgba"], nlohmann::json({1.0, 1.0, 1.0, 1.0}));
    EXPECT_EQ(j["app"], "com.example.notes");
    EXPECT_TRUE(j["after"].contains("table background"));
    EXPECT_NE(j["before"]["table background"], j["after"]["table background"]);
    EXPECT_TRUE(std::filesystem::exists(out));
    EXPECT_EQ(readFile(settingsFile()), before) << "the device's settings file must not change";

    auto bad = runTool({"preview", "--root", root(), "--primary", "reddish", "-o", out});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--primary: expected a colour"), std::string::npos) << bad.err;
}

// The tool reads "#rgb" and colour names for the user, and says so; the
// design's normalisation of a hue of exactly 0 is announced, not hidden.
TEST_F(PreviewCommandTest, ColoursTheToolRewritesAreAnnounced) {
    std::string out = (dir_.path() / "named.png").string();
    auto named = runTool({"preview", "--root", root(), "--primary", "navy", "--text", "#fff", "-o", out, "--json"});
    ASSERT_EQ(named.status, 0) << named.err;
    auto j = nlohmann::json::parse(named.out);
    EXPECT_EQ(j["palette"]["primary"]["hex"], "#000080");
    EXPECT_EQ(j["palette"]["text"]["hex"], "#ffffff");
    EXPECT_NE(named.err.find("--primary navy read as #000080"), std::string::npos) << named.err;

    auto red = runTool({"preview", "--root", root(), "--primary", "#ff0000", "-o", out, "--json"});
    ASSERT_EQ(red.status, 0) << red.err;
    EXPECT_EQ(nlohmann::json::parse(red.out)["palette"]["primary"]["hex"], "#00ffff");
    EXPECT_NE(red.err.find("shows as #00ffff"), std::string::npos) << red.err;
}

TEST_F(PreviewCommandTest, AnAppWithoutASceneOfItsOwnShowsTheGenericScreenInThatApp) {
    std::string out = (dir_.path() / "mail.png").string();
    auto run = runTool({"preview", "--root", root(), "--app", "com.apple.mobilecal", "-o", out, "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out)["app"], "com.apple.mobilecal");
    EXPECT_NE(run.err.find("has no scene of its own"), std::string::npos) << run.err;
}

// Drawers go by the platform's class, not by name: an app's own class named
// like Mail's compose body is drawn as the plain view it is (the body's drawer
// would send it messages it does not answer), while a subclass of the real
// compose body in Mail gets the body's drawer and shows its text.
TEST_F(PreviewCommandTest, RunRendersAnAppsOwnClassNamedLikeAStandInAsWhatItIs) {
    using nlohmann::json;
    struct Case {
        const char* app;
        const char* subclass;
        const char* of;
        bool withText;
    } cases[] = {
        {"com.example.notes", "MFComposeBodyField", "UIView", false},
        {"com.apple.mobilemail", "NotesBody", "MFComposeBodyField", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.app);
        json steps = {
            {{"subclass", c.subclass}, {"of", c.of}},
            {{"new", "screen"}, {"class", "UIView"}, {"init", "initWithFrame:"}, {"args", {{0, 0, 320, 568}}}},
            {{"new", "body"},
             {"class", c.subclass},
             {"init", "initWithFrame:"},
             {"args", {{0, 100, 320, 200}}},
             {"in", "screen"}},
            {{"send", "setBackgroundColor:"}, {"to", "body"}, {"args", {{{"color", "white"}}}}},
        };
        if (c.withText) steps.push_back({{"send", "setText:"}, {"to", "body"}, {"args", {"HHHH HHHH HHHH"}}});
        auto scene = writeScene("own.json", json{{"app", c.app}, {"root", "screen"}, {"steps", steps}}.dump());
        const std::string png = (dir_.path() / "own.png").string();
        auto run = runTool({"run", "--root", root(), "--scene", scene.string(), "--render", png});
        ASSERT_EQ(run.status, 0) << run.err;
        Png picture(png);
        ASSERT_TRUE(picture.ok());
        int dark = 0;  // pixels of the body's first lines (scale 2)
        for (int y = 200; y < 260; ++y)
            for (int x = 0; x < picture.width(); ++x) dark += (picture.pixel(x, y) & 0xff) < 100 ? 1 : 0;
        if (c.withText)
            EXPECT_GT(dark, 100);
        else
            EXPECT_EQ(dark, 0);
    }
}

TEST_F(PreviewCommandTest, RunPrintsTheReportAndDrawsOnlyScenesThatWork) {
    auto scene = writeScene("card.json", R"({
  "app": "com.example.notes",
  "root": "card",
  "steps": [
    {"new": "card", "class": "UIView", "init": "initWithFrame:", "args": [[0, 0, 320, 568]]},
    {"new": "toggle", "class": "UISwitch", "init": "initWithFrame:", "args": [[20, 40, 51, 31]], "in": "card"},
    {"send": "setOn:", "to": "toggle", "args": [true]}
  ],
  "report": [{"name": "on", "object": "toggle", "get": "isOn"}, {"object": "toggle", "get": "onTintColor"}]
})");
    std::string png = (dir_.path() / "card.png").string();
    auto run = runTool({"run", "--root", root(), "--scene", scene.string(), "--json", "--render", png});
    ASSERT_EQ(run.status, 0) << run.err;
    auto j = nlohmann::json::parse(run.out);
    EXPECT_EQ(j["on"], true);
    ASSERT_TRUE(j["toggle.onTintColor"].is_array());
    EXPECT_EQ(j["toggle.onTintColor"].size(), 4u);
    EXPECT_TRUE(Png(png).ok());

    // Which replacements the scene reached, drawing included.
    auto rows =
        nlohmann::json::parse(runTool({"run", "--root", root(), "--scene", scene.string(), "--json", "--rows"}).out);
    EXPECT_EQ(rows["report"], j);
    auto has = [](const nlohmann::json& list, const std::string& row) {
        return std::find(list.begin(), list.end(), row) != list.end();
    };
    EXPECT_TRUE(has(rows["reached"], "-[UISwitch didMoveToSuperview]"));
    EXPECT_TRUE(
        has(rows["reached"], "-[UIStatusBarNewUIStyleAttributes initWithRequest:backgroundColor:foregroundColor:]"));
    EXPECT_TRUE(has(rows["unreached"], "-[UITableView setSeparatorColor:]"));
    EXPECT_GE(rows["reached"].size() + rows["unreached"].size(), 124u) << "every installed row is listed";
    ASSERT_EQ(rows["rows"].size(), rows["reached"].size() + rows["unreached"].size());
    for (const auto& row : rows["rows"]) {
        EXPECT_EQ(row["sends"].get<std::uint64_t>() > 0, has(rows["reached"], row["replacement"])) << row;
        if (row["replacement"] == "-[UISwitch setOn:]") {
            EXPECT_EQ(row["sends"], 1) << "one setOn: in the scene";
        }
    }

    auto plain = runTool({"run", "--root", root(), "--scene", scene.string()});
    EXPECT_NE(plain.out.find("on = true\n"), std::string::npos) << plain.out;

    auto broken = writeScene("broken.json", R"({
  "app": "com.example.notes",
  "root": "card",
  "steps": [
    {"new": "card", "class": "UIView", "init": "initWithFrame:", "args": [[0, 0, 320, 568]]},
    {"send": "setFrame:", "to": "card", "args": ["big"]}
  ]
})");
    std::string nothing = (dir_.path() / "nothing.png").string();
    auto failed = runTool({"run", "--root", root(), "--scene", broken.string(), "--render", nothing});
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find(broken.string() + ":6:"), std::string::npos) << failed.err;
    EXPECT_NE(failed.err.find("argument 1 of -[UIView setFrame:] must be a rectangle"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(nothing));

    auto previewFailed = runTool({"preview", "--root", root(), "--scene", broken.string(), "-o", nothing});
    EXPECT_EQ(previewFailed.status, 1);
    EXPECT_FALSE(std::filesystem::exists(nothing));
}

// --scene takes a file or the name of a built-in scene; an existing file wins.
TEST_F(PreviewCommandTest, SceneByNameOrFile) {
    auto byName = runTool({"run", "--root", root(), "--scene", "generic-exact-class", "--json"});
    ASSERT_EQ(byName.status, 0) << byName.err;
    EXPECT_TRUE(nlohmann::json::parse(byName.out).contains("subclass table"));

    writeScene("generic-exact-class", R"({"app": "com.example.notes", "root": "v",
        "steps": [{"new": "v", "class": "UIView"}], "report": [{"name": "mine", "object": "v", "get": "isHidden"}]})");
    auto byFile = runTool({"run", "--root", root(), "--scene", "generic-exact-class", "--json"},
                          "cd " + shellQuote(dir_.path().string()) + " && ");
    ASSERT_EQ(byFile.status, 0) << byFile.err;
    EXPECT_EQ(nlohmann::json::parse(byFile.out), nlohmann::json::parse(R"({"mine": false})"));

    auto unknown = runTool({"preview", "--root", root(), "--scene", "no-such-scene"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("no scene file or built-in scene named \"no-such-scene\" (built-in: "), std::string::npos)
        << unknown.err;
    auto missingFile = runTool({"preview", "--root", root(), "--scene", "missing.json"});
    EXPECT_EQ(missingFile.status, 1);
    EXPECT_NE(missingFile.err.find("missing.json: cannot read the scene file"), std::string::npos) << missingFile.err;
}

// A scene that changes settings is previewed from the same settings on both
// sides and leaves the device's own settings as they were.
TEST_F(PreviewCommandTest, PreviewOfASettingsChangeLeavesTheDeviceAlone) {
    ASSERT_EQ(runTool({"settings", "--root", root(), "set", "primary", "#10b6ec"}).status, 0);
    const std::string before = readFile(settingsFile());
    std::string out = (dir_.path() / "respring.png").string();
    auto run = runTool({"preview", "--root", root(), "--scene", "settings-respring", "-o", out, "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    auto j = nlohmann::json::parse(run.out);
    EXPECT_EQ(j["before"]["alerts"], nlohmann::json::array());
    EXPECT_EQ(j["after"]["alerts"], nlohmann::json::parse(R"(["Settings Changed"])"));
    EXPECT_EQ(j["after"]["SpringBoard starts"], 1);
    EXPECT_EQ(j["palette"]["primary"]["hex"], "#10b6ec") << "the Palette is resolved at start, before the change";
    EXPECT_EQ(readFile(settingsFile()), before);

    // `run` works on the device itself, as `tintara settings set` does.
    ASSERT_EQ(runTool({"run", "--root", root(), "--scene", "settings-respring"}).status, 0);
    auto primary = runTool({"settings", "--root", root(), "get", "primary"});
    EXPECT_EQ(primary.out, "primary = #2e7d32\n");
}

}  // namespace

namespace {

// SpringBoard's own picture: its surfaces in one image, the blurs tinted with
// the primary colour even though the default settings exclude SpringBoard.
TEST_F(PreviewCommandTest, SpringBoardPreviewShowsItsSurfacesInThePalette) {
    const std::string out = (dir_.path() / "sb.png").string();
    auto run = runTool({"preview", "--app", "com.apple.springboard", "-o", out, "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out)["scene"], "SpringBoard");
    Png png(out);
    ASSERT_TRUE(png.ok());
    // Four 320 x 568 screens in a square 12 points apart, at scale 1, twice.
    const int screen = 2 * 320 + 12, margin = 24, heading = 64;
    EXPECT_EQ(png.width(), margin * 3 + screen * 2);
    // A point of the lock screen's blur (lower left screen), before and after.
    auto rgb = [&](int column) {
        std::uint32_t p = png.pixel(margin + column * (screen + margin) + 40, heading + 568 + 12 + 300);
        return std::array<int, 3>{int(p >> 16 & 0xff), int(p >> 8 & 0xff), int(p & 0xff)};
    };
    auto before = rgb(0), after = rgb(1);
    // Primary #10b6ec over the blur at 0.65: mostly blue-green, little red.
    EXPECT_LT(after[0], 70);
    EXPECT_GT(after[2], 150);
    EXPECT_GT(std::abs(before[1] - after[1]) + std::abs(before[2] - after[2]), 80) << "the blur was tinted";

    // Each surface by its built-in scene's name; a name that is neither a file
    // nor a built-in scene is an error.
    for (const char* name : {"springboard-hud", "springboard-lock-screen"}) {
        auto one = runTool({"run", "--root", (dir_.path() / "device").string(), "--scene", name, "--json"});
        EXPECT_EQ(one.status, 0) << name << ": " << one.err;
    }
    auto missing = runTool({"preview", "--scene", "springboard-nope", "-o", out});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("springboard-nope"), std::string::npos) << missing.err;
}

// A screen the tweak leaves alone says why, in words that name the setting
// and the command that changes it; running that command changes the screen.
TEST_F(PreviewCommandTest, HalvesThatDoNotDifferNameTheSettingThatHoldsThemBack) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> settings;  // set before the preview
        std::string scene;
        std::string reason, mention;
        std::pair<std::string, std::string> fix;  // the setting the notice names
    };
    const std::vector<Case> cases = {
        {"SpringBoard excluded", {}, "springboard-home", "springboardExcluded",
         "set DisabledApp-com.apple.springboard false", {"DisabledApp-com.apple.springboard", "false"}},
        {"launch images off", {}, "springboard-launch-image", "launchImagesOff", "set colorSplashScreens true",
         {"colorSplashScreens", "true"}},
        {"tweak off", {{"enabled", "false"}}, "generic", "tweakOff", "set enabled true", {"enabled", "true"}},
        {"app switched off", {{"DisabledApp-com.example.notes", "true"}}, "generic", "appSwitchedOff",
         "set DisabledApp-com.example.notes false", {"DisabledApp-com.example.notes", "false"}},
    };
    const std::string out = (dir_.path() / "case.png").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string device = (dir_.path() / c.reason).string();
        for (const auto& [key, value] : c.settings)
            ASSERT_EQ(runTool({"settings", "--root", device, "set", key, value}).status, 0);
        auto run = runTool({"preview", "--root", device, "--scene", c.scene, "-o", out, "--json"});
        ASSERT_EQ(run.status, 0) << run.err;
        auto j = nlohmann::json::parse(run.out);
        EXPECT_TRUE(j["sameHalves"].get<bool>());
        std::vector<std::string> codes;
        for (const auto& r : j["reasons"]) codes.push_back(r["reason"]);
        EXPECT_NE(std::find(codes.begin(), codes.end(), c.reason), codes.end()) << j["reasons"];
        EXPECT_NE(run.err.find("tintara settings --root " + device + " " + c.mention), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("the two halves are the same (" ), std::string::npos) << run.err;

        ASSERT_EQ(runTool({"settings", "--root", device, "set", c.fix.first, c.fix.second}).status, 0);
        auto fixed = runTool({"preview", "--root", device, "--scene", c.scene, "-o", out, "--json"});
        ASSERT_EQ(fixed.status, 0) << fixed.err;
        auto k = nlohmann::json::parse(fixed.out);
        EXPECT_FALSE(k["sameHalves"].get<bool>()) << "following the notice recolours the screen";
        for (const auto& r : k["reasons"]) EXPECT_NE(r["reason"], c.reason);
        EXPECT_EQ(fixed.err.find("the two halves are the same"), std::string::npos) << fixed.err;
    }
}

// What shows although the screen changed: an app's override file in place of
// the settings, and light greys kept because they share the primary's hue.
TEST_F(PreviewCommandTest, OverridesAndColoursKeptForTheirHueAreSaid) {
    ASSERT_EQ(runTool({"presets", "--root", root(), "save", "Ocean"}).status, 0);
    auto use = runTool({"override", "--root", root(), "use", "Ocean", "--app", "Messages"});
    ASSERT_EQ(use.status, 0) << use.err;
    const std::string out = (dir_.path() / "o.png").string();
    auto messages = runTool({"preview", "--root", root(), "--app", "com.apple.MobileSMS", "-o", out, "--json"});
    ASSERT_EQ(messages.status, 0) << messages.err;
    auto j = nlohmann::json::parse(messages.out);
    ASSERT_FALSE(j["reasons"].empty());
    EXPECT_EQ(j["reasons"][0]["reason"], "override");
    EXPECT_NE(messages.err.find("takes its colours from its override file (preset \"Ocean\")"), std::string::npos)
        << messages.err;
    // The command that removes it works on this device, not the user's own.
    EXPECT_NE(messages.err.find("`tintara override --root " + root() + " clear --app com.apple.MobileSMS` removes it"),
              std::string::npos)
        << messages.err;

    // #2a2a9c has the hue of the grouped background #efeff4 (red equals green,
    // blue above): the background stays grey. The default primary's hue differs.
    auto blue = runTool({"preview", "--root", root(), "--primary", "#2a2a9c", "-o", out, "--json"});
    ASSERT_EQ(blue.status, 0) << blue.err;
    auto b = nlohmann::json::parse(blue.out);
    ASSERT_EQ(b["reasons"].size(), 1u) << b["reasons"];
    EXPECT_EQ(b["reasons"][0]["reason"], "keptHue");
    EXPECT_NE(b["reasons"][0]["text"].get<std::string>().find("#efeff4"), std::string::npos);
    EXPECT_NE(blue.err.find("#efeff4 keeps its colour"), std::string::npos) << blue.err;
    auto plain = runTool({"preview", "--root", root(), "-o", out, "--json"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_TRUE(nlohmann::json::parse(plain.out)["reasons"].empty()) << plain.out;
    EXPECT_EQ(plain.err, "");
}

// Without --root the preview shows the user's own device, settings and
// overrides, on a copy it never writes back; --fresh and a first run on a
// machine without a device show the default settings.
TEST_F(PreviewCommandTest, WithoutARootTheUsersOwnDeviceIsPreviewedOnACopy) {
    const std::filesystem::path data = dir_.path() / "data";
    const std::string env = "XDG_DATA_HOME=" + shellQuote(data.string()) + " ";
    const std::string out = (dir_.path() / "own.png").string();
    auto primaryOf = [&](const std::vector<std::string>& args) {
        auto run = runTool(args, env);
        EXPECT_EQ(run.status, 0) << run.err;
        return std::pair{nlohmann::json::parse(run.out)["palette"]["primary"]["hex"].get<std::string>(), run.err};
    };
    auto [first, firstErr] = primaryOf({"preview", "-o", out, "--json"});
    EXPECT_EQ(first, "#10b6ec");
    EXPECT_EQ(firstErr, "");
    EXPECT_FALSE(std::filesystem::exists(data / "tintara/device")) << "a preview makes no device of the user's";

    ASSERT_EQ(runTool({"settings", "set", "primary", "#2e7d32"}, env).status, 0);
    auto listing = [&] {
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::recursive_directory_iterator(data / "tintara/device"))
            files.push_back(e.path().string() + (e.is_regular_file() ? " " + std::to_string(e.file_size()) : ""));
        std::sort(files.begin(), files.end());
        return files;
    };
    const auto before = listing();
    auto [own, ownErr] = primaryOf({"preview", "-o", out, "--json"});
    EXPECT_EQ(own, "#2e7d32");
    EXPECT_NE(ownErr.find("previewing your device at " + (data / "tintara/device").string()), std::string::npos)
        << ownErr;
    EXPECT_EQ(listing(), before) << "the user's device is left as it was";
    auto [fresh, freshErr] = primaryOf({"preview", "--fresh", "-o", out, "--json"});
    EXPECT_EQ(fresh, "#10b6ec");
    EXPECT_EQ(freshErr, "");
    EXPECT_EQ(runTool({"preview", "--fresh", "--root", root(), "-o", out}, env).status, 2);
}

// --app takes what people type: any case, or the app's name, with a notice;
// a name that matches nothing is a usage error naming the closest apps.
TEST_F(PreviewCommandTest, AppsNamedLooselyAreFoundOrTheClosestAreListed) {
    const std::vector<std::tuple<std::string, std::string, bool>> cases = {
        {"com.apple.MobileSMS", "com.apple.MobileSMS", false},
        {"com.apple.mobilesms", "com.apple.MobileSMS", true},
        {"Messages", "com.apple.MobileSMS", true},
        {"app store", "com.apple.AppStore", true},
        {"com.apple.springboard", "com.apple.springboard", false},
        {"SpringBoard", "com.apple.springboard", true},
    };
    for (const auto& [typed, id, notice] : cases) {
        auto run = runTool({"explain", "--root", root(), "--app", typed, "--json"});
        ASSERT_EQ(run.status, 0) << typed << ": " << run.err;
        EXPECT_EQ(nlohmann::json::parse(run.out)["bundleIdentifier"], id) << typed;
        if (notice)
            EXPECT_NE(run.err.find("tintara: notice: --app " + typed + " read as " + id), std::string::npos) << run.err;
        else
            EXPECT_EQ(run.err, "") << typed;
    }
    auto none = runTool({"explain", "--root", root(), "--app", "Mesages"});
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("no installed app matches --app Mesages; closest: com.apple.MobileSMS"), std::string::npos)
        << none.err;

    const std::string out = (dir_.path() / "m.png").string();
    auto messages = runTool({"preview", "--root", root(), "--app", "Messages", "-o", out, "--json"});
    ASSERT_EQ(messages.status, 0) << messages.err;
    auto j = nlohmann::json::parse(messages.out);
    EXPECT_EQ(j["app"], "com.apple.MobileSMS");
    EXPECT_EQ(messages.err.find("no scene of its own"), std::string::npos) << "Messages' own scene runs";
    auto sb = runTool({"preview", "--root", root(), "--app", "com.apple.springboard", "-o", out});
    EXPECT_EQ(sb.status, 0);
    EXPECT_EQ(sb.err, "") << "SpringBoard is an installed app";
    // Commands that cannot serve SpringBoard say why, not that it is missing.
    ASSERT_EQ(runTool({"presets", "--root", root(), "save", "Sea"}).status, 0);
    const std::vector<std::pair<std::vector<std::string>, std::string>> refused = {
        {{"launch-image", "--root", root(), "--app", "com.apple.springboard"}, "SpringBoard has no launch image"},
        {{"override", "--root", root(), "use", "Sea", "--app", "com.apple.springboard"},
         "SpringBoard is not in the pane's override list"},
    };
    for (const auto& [args, why] : refused) {
        auto run = runTool(args);
        EXPECT_NE(run.status, 0) << args[0];
        EXPECT_NE(run.err.find("tintara: " + why), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("not installed"), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

}  // namespace
