// tintara preview and tintara run, as a person would use them: the default
// before/after picture, previewing colours without touching the device's
// settings, scene reports, and scenes that fail without drawing anything.
#include <cairo.h>
#include <gtest/gtest.h>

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
    auto run = runTool({"preview", "--root", root(), "--app", "com.example.other", "-o", out, "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out)["app"], "com.example.other");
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
        if (row["replacement"] == "-[UISwitch setOn:]") EXPECT_EQ(row["sends"], 1) << "one setOn: in the scene";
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

}  // namespace
