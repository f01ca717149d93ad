// tintara presets, override, reset, respring and pane on a device folder, as a
// person would use them one after another.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/foundation/files.h"
#include "tests/support/fixtures.h"
#include "tests/support/tool.h"

using testing_support::runTool;
using testing_support::TempDir;

namespace {

// Drives the command line tool against a device folder and checks its exit status, its JSON or
// error text, and the files it leaves. State passes from one run to the next only through that
// folder, so the order of commands within a test matters: a preset has to be saved before it can
// be used, loaded or deleted. Runs that should succeed and be read as JSON go through one helper,
// while runs that should fail call the tool directly and look at its error output.
class PaneCommandsTest : public ::testing::Test {
protected:
    std::string root() const { return (dir_.path() / "device").string(); }
    // The options go in after the first word, so {"presets", "list"} runs as "presets --root
    // <root> --json list"; args must therefore hold at least the command. A failed run is recorded
    // without stopping the test and yields a null value, so later lookups find nothing to match.
    nlohmann::json json(std::vector<std::string> args) {
        args.insert(args.begin() + 1, {"--root", root(), "--json"});
        auto run = runTool(args);
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        return run.status == 0 ? nlohmann::json::parse(run.out) : nlohmann::json();
    }
    // devicePath must be relative: joining a path that starts with a slash would drop the
    // temporary folder and point at the host's own files.
    std::filesystem::path file(const std::string& devicePath) const { return dir_.path() / "device" / devicePath; }
    // GoogleTest builds a new fixture for each test, so no test sees another's presets or
    // overrides.
    TempDir dir_;
};

TEST_F(PaneCommandsTest, APresetSavedAndUsedForAnAppIsWhatTheTweakShowsThere) {
    ASSERT_EQ(runTool({"settings", "--root", root(), "set", "primary", "#2e7d32"}).status, 0);
    ASSERT_EQ(runTool({"settings", "--root", root(), "set", "secondary", "#ffb300"}).status, 0);
    ASSERT_EQ(runTool({"settings", "--root", root(), "set", "text", "#ffffff"}).status, 0);
    auto saved = json({"presets", "save", "Forest"});
    EXPECT_EQ(saved["saved"], "Forest");
    EXPECT_EQ(saved["primary"], "#2e7d32");
    // With primary unset again, the green can reach WhatsApp only through the preset. Left set,
    // both apps would show #2e7d32 and the comparison with the other app below would fail.
    ASSERT_EQ(runTool({"settings", "--root", root(), "unset", "primary"}).status, 0);

    auto list = json({"presets", "list"});
    ASSERT_EQ(list["presets"].size(), 1u);
    EXPECT_EQ(list["presets"][0]["name"], "Forest");
    EXPECT_EQ(list["presets"][0]["text"], "#ffffff");
    EXPECT_EQ(list["presets"][0]["oldFormat"], false);

    auto used = json({"override", "use", "Forest", "--app", "net.whatsapp.WhatsApp"});
    EXPECT_EQ(used["preset"], "Forest");
    auto overrides = json({"override", "list"});
    ASSERT_EQ(overrides["overrides"].size(), 1u);
    EXPECT_EQ(overrides["overrides"][0]["app"], "net.whatsapp.WhatsApp");
    EXPECT_EQ(overrides["overrides"][0]["name"], "WhatsApp (Forest)");

    auto explain = json({"explain", "--app", "net.whatsapp.WhatsApp"});
    auto other = json({"explain", "--app", "com.example.notes"});
    EXPECT_EQ(explain["palette"]["text"]["hex"], "#ffffff") << "white text from the preset";
    const std::vector<double> primary = explain["palette"]["primary"]["rgba"].get<std::vector<double>>();
    const double expected[] = {0x2e / 255.0, 0x7d / 255.0, 0x32 / 255.0};
    // Components run from 0 to 1: 0x2e is 46, and 46 / 255 is about 0.180. The tolerance is under
    // one 8-bit step (about 0.0039), so a neighbouring hex value fails.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(primary.at(i), expected[i], 1e-3) << i;
    EXPECT_NE(other["palette"]["primary"], explain["palette"]["primary"]) << "other apps keep the main settings";

    auto cleared = json({"override", "clear", "--app", "net.whatsapp.WhatsApp"});
    EXPECT_EQ(cleared["cleared"], true);
    EXPECT_FALSE(std::filesystem::exists(file("var/mobile/Library/Preferences/Tintara/Overrides/net.whatsapp.WhatsApp.plist")));

    // The settings no longer hold a primary, so this value has to come from the stored preset.
    auto loaded = json({"presets", "load", "Forest"});
    EXPECT_EQ(loaded["primary"], "#2e7d32");
    auto deleted = json({"presets", "delete", "Forest"});
    EXPECT_EQ(deleted["deleted"], "Forest");
    EXPECT_TRUE(json({"presets", "list"})["presets"].empty());
}

TEST_F(PaneCommandsTest, RefusalsAndUnknownNamesFailAndChangeNothing) {
    ASSERT_EQ(runTool({"presets", "--root", root(), "save", "Keep"}).status, 0);
    // Taken once "Keep" is saved, so the comparison after the loop covers an index with an entry
    // in it.
    const auto index = ns::readPlistHost(file("var/mobile/Library/Tintara/Presets.plist"));
    struct Case {
        std::vector<std::string> args;
        std::string message;
        int status = 1;  // refused by the pane; 2: an --app that names no installed app
    };
    // "Keep" exists, so the cases that use it can fail only on the app. "--app=--root" joins
    // option and value, making "--root" the app's name. The last case expects the line break
    // escaped, as a raw one would split the message in two.
    const std::vector<Case> cases = {
        {{"presets", "save", "../escape"}, "Invalid Name"},
        {{"presets", "save", ".."}, "Invalid Name"},
        {{"presets", "load", "Missing"}, "no preset named \"Missing\""},
        {{"presets", "delete", "Missing"}, "no preset named \"Missing\""},
        {{"override", "use", "Missing", "--app", "net.whatsapp.WhatsApp"}, "no preset named \"Missing\""},
        {{"override", "use", "Keep", "--app", "com.example.absent"}, "no installed app matches --app com.example.absent", 2},
        {{"override", "use", "Keep", "--app", "../../Tintara/Presets/Keep"}, "no installed app matches", 2},
        {{"override", "clear", "--app", "com.example.absent"}, "no installed app matches", 2},
        {{"override", "use", "Keep", "--app=--root"}, "no installed app matches", 2},
        {{"presets", "load", "two\nlines"}, "no preset named \"two\\nlines\""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin() + 1, {"--root", root()});
        auto run = runTool(args);
        EXPECT_EQ(run.status, c.status) << c.args[1] << " " << c.args.back() << run.out;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << "one line: " << run.err;
    }
    EXPECT_EQ(ns::readPlistHost(file("var/mobile/Library/Tintara/Presets.plist")), index);
    EXPECT_FALSE(std::filesystem::exists(file("var/mobile/Library/Preferences/Tintara/Overrides/net.whatsapp.WhatsApp.plist")));
    // Only a nonzero status is required here, for an unknown subcommand and an unknown page.
    EXPECT_NE(runTool({"presets", "--root", root(), "rename", "Keep"}).status, 0);
    EXPECT_NE(runTool({"pane", "--root", root(), "--page", "settings", "-o", "x.png"}).status, 0);
}

// A write that fails is named as a write, and a preset whose index entry
// cannot be written is not left behind without it.
TEST_F(PaneCommandsTest, FailedWritesSayWhatFailedAndLeaveNoOrphan) {
    // The preset must exist, or the override below would be refused for its name before any write
    // is tried.
    ASSERT_EQ(runTool({"presets", "--root", root(), "save", "Keep"}).status, 0);
    // A folder where a file is to be written makes that write fail.
    const auto override = file("var/mobile/Library/Preferences/Tintara/Overrides/net.whatsapp.WhatsApp.plist");
    std::filesystem::create_directories(override);
    auto used = runTool({"override", "--root", root(), "use", "Keep", "--app", "net.whatsapp.WhatsApp"});
    EXPECT_EQ(used.status, 1);
    EXPECT_NE(used.err.find("the override of net.whatsapp.WhatsApp could not be written"), std::string::npos) << used.err;

    // A folder in the lock file's place makes saving fail from here on, so "Keep" had to be saved
    // earlier.
    std::filesystem::create_directories(file("var/mobile/Library/Tintara/.Presets.plist.lock"));
    auto saved = runTool({"presets", "--root", root(), "save", "Orphan"});
    EXPECT_EQ(saved.status, 1);
    EXPECT_NE(saved.err.find("could not be written"), std::string::npos) << saved.err;
    EXPECT_FALSE(std::filesystem::exists(file("var/mobile/Library/Tintara/Presets/Orphan.plist")));
    // Cleaning up after the failed save must remove only the new preset, not those already there.
    EXPECT_TRUE(std::filesystem::exists(file("var/mobile/Library/Tintara/Presets/Keep.plist")));
}

TEST_F(PaneCommandsTest, ResetRespringAndEveryPageOfThePane) {
    // Saving a preset also creates the Tintara folder, without which the last check would pass
    // even if reset did nothing.
    ASSERT_EQ(runTool({"presets", "--root", root(), "save", "Dusk"}).status, 0);
    for (const std::string page : {"root", "presets", "overrides", "picker"}) {
        // Pictures go beside the device folder, not in it.
        const std::string out = (dir_.path() / (page + ".png")).string();
        auto drawn = json({"pane", "--page", page, "-o", out});
        EXPECT_EQ(drawn["page"], page);
        ASSERT_TRUE(std::filesystem::exists(out)) << page;
        EXPECT_GT(std::filesystem::file_size(out), 5000u) << page;
    }
    auto respring = runTool({"respring", "--root", root()});
    EXPECT_EQ(respring.status, 0) << respring.err;
    auto reset = runTool({"reset", "--root", root()});
    EXPECT_EQ(reset.status, 0) << reset.err;
    EXPECT_FALSE(std::filesystem::exists(file("var/mobile/Library/Tintara")));
}

}  // namespace
