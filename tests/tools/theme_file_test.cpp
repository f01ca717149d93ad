// tintara export and import: one theme file carries a device's settings,
// presets and overrides; an import validates all of it before writing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/foundation/files.h"
#include "tests/support/fixtures.h"
#include "tests/support/tool.h"

using testing_support::runTool;
using testing_support::TempDir;

namespace {

// Every file under a device's user folder with its bytes, lock files aside.
std::map<std::string, std::string> snapshot(const std::filesystem::path& root) {
    // A device nothing has written to has no such folder and gives an empty map, so the same call
    // works before and after a first import.
    std::map<std::string, std::string> files;
    const auto base = root / "var/mobile";
    if (!std::filesystem::exists(base)) return files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(base)) {
        // The rfind at position 0 matches only a leading dot, so ".x" is skipped and "a.x" is
        // kept. It looks at the last path component alone, so a plainly named file inside a dotted
        // folder still counts.
        if (!e.is_regular_file() || e.path().filename().string().rfind(".", 0) == 0) continue;
        std::ifstream in(e.path(), std::ios::binary);
        // Keys are relative to root because source and target lie in different folders and their
        // maps are compared whole.
        files[std::filesystem::relative(e.path(), root).string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

// The property-list files a theme carries, as dictionaries.
std::map<std::string, ns::Dict> themeFiles(const std::filesystem::path& root) {
    std::map<std::string, ns::Dict> out;
    for (const auto& [path, bytes] : snapshot(root)) {
        const bool ours = path.find("Tintara") != std::string::npos || path.find("com.quillmere.Tintara2") != std::string::npos;
        if (!ours) continue;
        // Parsing first makes a later comparison one of content, not of byte encoding. A file that
        // does not parse is left out of the map instead of failing here.
        if (auto d = ns::parsePlist(bytes)) out[path] = *d;
    }
    return out;
}

// Each test gets its own temporary folder, holding a "source" device built by running the tool and
// the theme.json exported from it. The "target" device is left for the test to create.
class ThemeFileTest : public ::testing::Test {
protected:
    // Step order matters: Forest is saved while primary is #2e7d32, and only then does primary
    // become #1a237e for Night. The failures here are fatal, so Google Test skips the test body if
    // the device could not be built.
    void SetUp() override {
        // A device a user has set up: colours, switches, two presets, an override.
        const std::vector<std::vector<std::string>> steps = {
            {"settings", "set", "primary", "#2e7d32"},   {"settings", "set", "secondary", "#ffb300"},
            {"settings", "set", "text", "#ffffff:0.9"}, {"settings", "set", "statusBarStyle", "4"},
            {"settings", "set", "colorKeyboard", "false"}, {"settings", "set", "DisabledApp-com.apple.mobilemail", "true"},
            {"presets", "save", "Forest"},               {"settings", "set", "primary", "#1a237e"},
            {"presets", "save", "Night"},                {"override", "use", "Forest", "--app", "net.whatsapp.WhatsApp"},
        };
        for (auto args : steps) {
            // Puts the folder right after the command, so "settings set primary" becomes "settings
            // --root <source> set primary". The loop takes args by value, which lets it edit a
            // const list, and args[3] below is then the subcommand.
            args.insert(args.begin() + 1, {"--root", source()});
            auto run = runTool(args);
            ASSERT_EQ(run.status, 0) << args[0] << " " << args[3] << ": " << run.err;
        }
        auto exported = runTool({"export", "--root", source(), "-o", theme().string()});
        ASSERT_EQ(exported.status, 0) << exported.err;
    }
    std::string source() const { return (dir_.path() / "source").string(); }
    std::string target() const { return (dir_.path() / "target").string(); }
    std::filesystem::path theme() const { return dir_.path() / "theme.json"; }
    nlohmann::json themeJson() const {
        std::ifstream in(theme());
        return nlohmann::json::parse(in);
    }
    TempDir dir_;
};

TEST_F(ThemeFileTest, ExportThenImportOnAFreshDeviceGivesTheSameFiles) {
    const nlohmann::json j = themeJson();
    EXPECT_EQ(j["format"], "tintara-theme");
    EXPECT_EQ(j["version"], 1);
    // The alpha travels inside the colour text, while the switches below must come out as a JSON
    // number and boolean although they were typed as text.
    EXPECT_EQ(j["colours"]["text"], "#ffffff:0.9");
    EXPECT_EQ(j["settings"]["statusBarStyle"], 4);
    EXPECT_EQ(j["settings"]["colorKeyboard"], false);
    ASSERT_EQ(j["presets"].size(), 2u);
    EXPECT_EQ(j["presets"][0]["name"], "Forest");
    // Forest keeps the primary it was saved with, not the #1a237e set afterwards.
    EXPECT_EQ(j["presets"][0]["colours"]["primary"], "#2e7d32");
    ASSERT_EQ(j["overrides"].size(), 1u);
    EXPECT_EQ(j["overrides"][0]["app"], "net.whatsapp.WhatsApp");
    EXPECT_EQ(j["overrides"][0]["preset"], "Forest");

    // This has to come before the real import: only on an untouched target is "create" the right
    // action throughout, and only there does an empty result prove that nothing was written.
    auto dry = runTool({"import", theme().string(), "--root", target(), "--dry-run", "--json"});
    ASSERT_EQ(dry.status, 0) << dry.err;
    // Kept in a named variable because looping straight over parse(...)["changes"] would walk a
    // reference into a temporary that is already destroyed, before C++23.
    const nlohmann::json dryChanges = nlohmann::json::parse(dry.out)["changes"];
    for (const auto& c : dryChanges) EXPECT_EQ(c["action"], "create") << c["path"];
    EXPECT_TRUE(themeFiles(target()).empty()) << "a dry run writes nothing";

    auto imported = runTool({"import", theme().string(), "--root", target()});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(themeFiles(target()), themeFiles(source()));
    // A second import of the same theme finds its values in place, so it must report no change.
    // The dry run after it checks the text form, where "unchanged" takes no "would" in front.
    auto again = runTool({"import", theme().string(), "--root", target(), "--json"});
    const nlohmann::json againChanges = nlohmann::json::parse(again.out)["changes"];
    for (const auto& c : againChanges) EXPECT_EQ(c["action"], "unchanged") << c["path"];
    auto againDry = runTool({"import", theme().string(), "--root", target(), "--dry-run"});
    EXPECT_NE(againDry.out.find("unchanged  /var/mobile/Library/Preferences/com.quillmere.Tintara2.plist\n"),
              std::string::npos)
        << againDry.out;
    EXPECT_EQ(againDry.out.find("would unchanged"), std::string::npos) << againDry.out;

    // What the tweak shows in WhatsApp on the new device is the override's colours.
    auto explain = runTool({"explain", "--root", target(), "--app", "net.whatsapp.WhatsApp", "--json"});
    // The override picks Forest's #2e7d32 over the device's own primary, #1a237e, so this fails if
    // the import drops either the preset or its link to the app.
    EXPECT_EQ(nlohmann::json::parse(explain.out)["palette"]["primary"]["hex"], "#2e7d32");
}

TEST_F(ThemeFileTest, ADamagedFileChangesNothing) {
    // The target already has settings of its own, which must survive.
    ASSERT_EQ(runTool({"settings", "--root", target(), "set", "primary", "#abcdef"}).status, 0);
    ASSERT_EQ(runTool({"presets", "--root", target(), "save", "Mine"}).status, 0);
    // Uses snapshot rather than themeFiles, so a file rewritten with the same meaning but other
    // bytes also counts as a change.
    const auto before = snapshot(target());
    const nlohmann::json good = themeJson();

    struct Damage {
        const char* name;
        std::function<void(nlohmann::json&)> apply;
    };
    // Each edit spoils one thing in an otherwise good theme. Some come late on purpose: with a bad
    // colour in the last preset, an import that wrote as it read would already have stored the
    // settings and Forest. 4294967296 is 2 to the power 32, one more than 32 bits can hold.
    // Renaming presets[1], which is Night, to Forest makes the duplicate.
    const Damage cases[] = {
        {"a newer version", [](auto& j) { j["version"] = 2; }},
        {"another format", [](auto& j) { j["format"] = "other"; }},
        {"a colour that is no colour value", [](auto& j) { j["colours"]["primary"] = "#12345"; }},
        {"a colour name", [](auto& j) { j["colours"]["text"] = "white"; }},
        {"an alpha above 1", [](auto& j) { j["colours"]["text"] = "#ffffff:1.5"; }},
        {"a switch as text", [](auto& j) { j["settings"]["enabled"] = "yes"; }},
        {"an integer as a real", [](auto& j) { j["settings"]["statusBarStyle"] = 2.5; }},
        {"an integer out of range", [](auto& j) { j["settings"]["iconColorStyle"] = 4294967296LL; }},
        {"an unknown setting", [](auto& j) { j["settings"]["bogusKey"] = true; }},
        {"a colour among the switches", [](auto& j) { j["settings"]["primary"] = "#000000"; }},
        {"a preset name that climbs out", [](auto& j) { j["presets"][1]["name"] = "../../Preferences/x"; }},
        {"a hidden preset name", [](auto& j) { j["presets"][0]["name"] = ".hidden"; }},
        {"the same preset twice", [](auto& j) { j["presets"][1]["name"] = "Forest"; }},
        {"a bad colour in the last preset", [](auto& j) { j["presets"][1]["colours"]["secondary"] = "#zzzzzz"; }},
        {"an app identifier that is a path", [](auto& j) { j["overrides"][0]["app"] = "../x"; }},
        {"an override's preset not a string", [](auto& j) { j["overrides"][0]["preset"] = 3; }},
        {"presets not a list", [](auto& j) { j["presets"] = nlohmann::json::object(); }},
        {"an unknown top-level field", [](auto& j) { j["extra"] = 1; }},
        {"not an object", [](auto& j) { j = nlohmann::json::array(); }},
    };
    for (const Damage& d : cases) {
        // A fresh copy for each case keeps one damage from hiding the next.
        nlohmann::json j = good;
        d.apply(j);
        // The stream below is a temporary, closed at the end of its own statement, so the text is
        // on disk before the tool opens the file.
        const auto file = dir_.path() / "damaged.json";
        { std::ofstream(file) << j.dump(); }
        auto run = runTool({"import", file.string(), "--root", target()});
        EXPECT_EQ(run.status, 1) << d.name;
        // One newline means one line of error text, whatever was wrong.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << d.name << ": " << run.err;
        EXPECT_EQ(snapshot(target()), before) << d.name;
    }
    // Text that is not JSON: where it broke as an editor counts (line, column of
    // the character, one past the end for text that stops short), not the
    // parser's internal names.
    const std::pair<const char*, const char*> broken[] = {
        {"", "line 1, column 1"},
        {"{", "line 1, column 2"},
        {"{\"format\": \"tintara-theme\", \"version\": 1", "line 1, column 41"},
        {"\xff\xfe", "line 1, column 1"},
        {"{\n  \"format\": \"tintara-theme\",\n  \"version\": 1,,\n}", "line 3, column 16"},
        {"{\"name\": \"Caf\xc3\xa9\" x}", "line 1, column 17"},
    };
    // Columns start at 1 and count characters, not bytes. The third text has 40 characters and
    // stops short, giving 41. In the last one the é takes two bytes but one column, so the stray x
    // is at 17, where bytes would give 18.
    for (const auto& [text, where] : broken) {
        const auto file = dir_.path() / "broken.json";
        { std::ofstream(file) << text; }
        auto run = runTool({"import", file.string(), "--root", target()});
        EXPECT_EQ(run.status, 1) << text;
        EXPECT_NE(run.err.find("is not JSON: " + std::string(where) + ": "), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("json.exception"), std::string::npos) << run.err;
    }
    // A key given twice in one object: one of its values would be lost without a word.
    {
        std::string text = good.dump();
        // Made in the text because a parsed JSON object cannot hold a key twice. dump() writes no
        // spaces, so the pattern matches, and its 11 characters put the insertion just inside the
        // brace, ahead of the exported primary.
        const std::size_t at = text.find("\"colours\":{");
        ASSERT_NE(at, std::string::npos) << text;
        text.insert(at + 11, "\"primary\":\"#000000\",");
        const auto file = dir_.path() / "twice.json";
        { std::ofstream(file) << text; }
        // The dry run must refuse the file too, or it would promise an import that then fails.
        for (const bool dryRun : {true, false}) {
            std::vector<std::string> args{"import", file.string(), "--root", target()};
            if (dryRun) args.push_back("--dry-run");
            auto run = runTool(args);
            EXPECT_EQ(run.status, 1) << dryRun << text;
            EXPECT_NE(run.err.find("the key \"primary\" appears twice in one object"), std::string::npos) << run.err;
        }
    }
    // A folder or an absent file is a failed import, status 1. Leaving the file argument out is a
    // usage error, status 2.
    EXPECT_EQ(runTool({"import", dir_.path().string(), "--root", target()}).status, 1) << "a folder";
    EXPECT_EQ(runTool({"import", (dir_.path() / "none.json").string(), "--root", target()}).status, 1);
    EXPECT_EQ(runTool({"import", "--root", target()}).status, 2);
    // Covers everything since the damage loop: broken text, the doubled key and the bad paths.
    EXPECT_EQ(snapshot(target()), before);
}

TEST_F(ThemeFileTest, ExportNeverReplacesWhatIsNotARegularFile) {
    const auto fifo = dir_.path() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for writing waits until a reader appears, and there is none here, so the tool
    // has to look at the file type first or the test would hang.
    auto run = runTool({"export", "--root", source(), "-o", fifo.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
    // The pipe must still be there, not swapped for a regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    auto toStdout = runTool({"export", "--root", source(), "-o", "-"});
    EXPECT_EQ(toStdout.status, 0);
    EXPECT_EQ(nlohmann::json::parse(toStdout.out), themeJson());
}

}  // namespace
