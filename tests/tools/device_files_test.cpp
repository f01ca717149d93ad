// The commands that write the device's files, as an unlucky user or someone
// with a hostile device folder would meet them: names at the length limits and
// in broken UTF-8, links that lead out of the device, writers that hold their
// locks, reset racing saves and imports, and imports that cannot finish.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "layout/device_layout.h"
#include "platform/foundation/files.h"
#include "tests/support/fixtures.h"
#include "tests/support/tool.h"

using testing_support::runTool;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

class DeviceFilesTest : public ::testing::Test {
protected:
    fs::path device() const { return dir_.path() / deviceName_; }
    std::string root() const { return device().string(); }
    fs::path file(std::string_view devicePath) const { return device() / fs::path(devicePath).relative_path(); }
    // Whether a device file exists; false, not a throw, for a name the file system cannot hold.
    bool has(const std::string& devicePath) const {
        std::error_code ec;
        return fs::exists(file(devicePath), ec);
    }
    testing_support::ToolRun tool(std::vector<std::string> args) {
        args.insert(args.begin() + 1, {"--root", root()});
        // A hang is a failure too, not a test that never ends.
        return runTool(args, "timeout 60 ");
    }
    // A theme file with the settings, presets and overrides given.
    std::string theme(const nlohmann::json& presets, const nlohmann::json& overrides,
                      const std::string& primary = "#123456") {
        nlohmann::json doc{{"format", "tintara-theme"},   {"version", 1},
                           {"colours", {{"primary", primary}}}, {"presets", presets},
                           {"overrides", overrides}};
        const fs::path path = dir_.path() / ("theme-" + std::to_string(themes_++) + ".json");
        std::ofstream(path) << doc.dump();
        return path.string();
    }
    static nlohmann::json colours() { return {{"primary", "#0a0b0c"}, {"secondary", "#0d0e0f"}, {"text", "#ffffff"}}; }
    // Every regular file below a folder with its bytes.
    static std::map<std::string, std::string> contents(const fs::path& folder) {
        std::map<std::string, std::string> out;
        for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it)
            if (it->is_regular_file() && !it->is_symlink()) {
                std::stringstream bytes;
                bytes << std::ifstream(it->path()).rdbuf();
                out[fs::relative(it->path(), folder).string()] = bytes.str();
            }
        return out;
    }
    // The preset index's entries and the files of the presets folder agree.
    void expectIndexMatchesFiles(const std::string& when) {
        std::set<std::string> listed, present;
        if (auto index = ns::readPlistHost(file(layout::kPresetIndexPath)))
            if (auto all = index->find("All"); all != index->end() && all->second.array())
                for (const ns::Value& e : *all->second.array()) listed.insert(*e.string());
        if (fs::exists(file(layout::kPresetsFolder)))
            for (const auto& e : fs::directory_iterator(file(layout::kPresetsFolder)))
                if (e.path().extension() == ".plist") present.insert(e.path().filename().string());
        EXPECT_EQ(listed, present) << when;
    }

    TempDir dir_;
    std::string deviceName_ = "device";
    int themes_ = 0;
};

// Names from the longest that has room for everything (227 bytes) through the
// longest allowed (249) save and import; one byte more is refused, by the real
// import and its dry run alike.
TEST_F(DeviceFilesTest, NamesUpToTheLimitAreWrittenAndLongerOnesRefused) {
    for (const std::size_t length : {227u, 228u, 249u, 250u}) {
        SCOPED_TRACE(length);
        const bool fits = length <= layout::kMaxNameBytes;
        const std::string preset(length, 'p');
        const auto saved = tool({"presets", "save", preset});
        EXPECT_EQ(saved.status, fits ? 0 : 1) << saved.err;
        EXPECT_EQ(has(layout::presetFilePath(preset)), fits);
        if (!fits) {
            EXPECT_NE(saved.err.find("Invalid Name"), std::string::npos) << saved.err;
        }

        const std::string app(length, 'a');
        const std::string themeFile = theme(nlohmann::json::array(), {{{"app", app}, {"colours", colours()}}});
        const auto dry = tool({"import", themeFile, "--dry-run"});
        const auto real = tool({"import", themeFile});
        EXPECT_EQ(dry.status, fits ? 0 : 1) << dry.err;
        EXPECT_EQ(real.status, dry.status) << real.err;
        EXPECT_EQ(has(layout::overrideFilePath(app)), fits);
    }
    // Nothing but the files themselves is left beside them.
    for (const char* folder : {layout::kPresetsFolder, layout::kOverridesFolder})
        for (const auto& e : fs::directory_iterator(file(folder)))
            EXPECT_EQ(e.path().extension(), ".plist") << e.path();
    expectIndexMatchesFiles("after the saves");
}

// A name that would become a file or a JSON string must be UTF-8: refused in
// one line, and nothing stored that would break every JSON output later.
TEST_F(DeviceFilesTest, NamesThatAreNotUtf8AreRefusedInOneLine) {
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"presets", "save", "bad\xff"}, 1},
        {{"settings", "set", "DisabledApp-\xff", "yes"}, 2},
        {{"settings", "set", "DisabledApp-com.example.\xc3", "yes"}, 2},
        // No installed app has such a name: a usage error, like any app not found.
        {{"override", "use", "Ocean", "--app", "com.example.\xff"}, 2},
    };
    ASSERT_EQ(tool({"presets", "save", "Ocean"}).status, 0);
    for (const auto& c : cases) {
        const auto run = tool(c.args);
        EXPECT_EQ(run.status, c.status) << c.args[0] << " " << c.args[1] << ": " << run.err;
        EXPECT_EQ(run.err.rfind("tintara: ", 0), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"presets", "list", "--json"}, {"export"}, {"list", "apps", "--json"}}) {
        const auto run = tool(args);
        ASSERT_EQ(run.status, 0) << args[0] << ": " << run.err;
        EXPECT_TRUE(nlohmann::json::accept(run.out)) << args[0] << ": " << run.out;
    }
    EXPECT_EQ(contents(file(layout::kPresetsFolder)).size(), 1u) << "Ocean alone";
}

// A name with a newline is a valid name: saved, and shown on one line of the
// text output, so that a list has one line per preset.
TEST_F(DeviceFilesTest, NamesWithControlCharactersAreShownOnOneLine) {
    const auto saved = tool({"presets", "save", "two\nlines"});
    ASSERT_EQ(saved.status, 0) << saved.err;
    EXPECT_EQ(std::count(saved.out.begin(), saved.out.end(), '\n'), 1) << saved.out;
    EXPECT_NE(saved.out.find("saved preset two\\nlines: "), std::string::npos) << saved.out;
    ASSERT_EQ(tool({"presets", "save", "Ocean"}).status, 0);
    const auto list = tool({"presets", "list"});
    EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 2) << list.out;
    const auto json = tool({"presets", "list", "--json"});
    EXPECT_EQ(nlohmann::json::parse(json.out)["presets"][1]["name"], "two\nlines") << "JSON keeps the name as it is";
}

// A link anywhere under the device root that leads out of it: the command
// refuses with one line naming the link, and nothing outside is written,
// removed or shown.
TEST_F(DeviceFilesTest, LinksLeadingOutOfTheDeviceAreRefusedAndNamed) {
    const struct {
        const char* name;
        const char* link;  // device path made a link to the outside folder
        std::vector<std::string> args;
    } cases[] = {
        {"save into a linked presets folder", "/var/mobile/Library/Tintara/Presets", {"presets", "save", "Ocean"}},
        {"reset through a linked Library", "/var/mobile/Library", {"reset"}},
        {"settings into a linked Preferences", "/var/mobile/Library/Preferences", {"settings", "set", "primary", "#654321"}},
        {"import into linked overrides", "/var/mobile/Library/Preferences/Tintara/Overrides", {"import", "THEME"}},
        {"override into linked overrides", "/var/mobile/Library/Preferences/Tintara/Overrides",
         {"override", "use", "Ocean", "--app", "com.apple.mobilesafari"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir outside;
        // What a linked folder would expose: files at every level it could reach.
        for (const char* f : {"Ocean.plist", "Tintara/Presets/Ocean.plist", "Tintara/Presets.plist",
                              "Preferences/Tintara/Overrides/com.apple.mobilesafari.plist",
                              "Preferences/com.quillmere.Tintara2.plist", "com.apple.mobilesafari.plist"}) {
            fs::create_directories((outside.path() / f).parent_path());
            std::ofstream(outside.path() / f) << "kept";
        }
        deviceName_ = std::string("device-") + c.name;
        ASSERT_EQ(tool({"presets", "save", "Ocean"}).status, 0);
        const std::string themeFile =
            theme({{{"name", "Sea"}, {"colours", colours()}}}, {{{"app", "com.apple.mobilesafari"}, {"colours", colours()}}});
        fs::remove_all(file(c.link));
        fs::create_directories(file(c.link).parent_path());
        fs::create_symlink(outside.path(), file(c.link));
        const auto before = contents(outside.path());

        std::vector<std::string> args = c.args;
        for (std::string& a : args)
            if (a == "THEME") a = themeFile;
        const auto run = tool(args);
        EXPECT_EQ(run.status, 1) << run.out << run.err;
        EXPECT_NE(run.err.find(std::string(c.link) + " is a link that leads out of the device"), std::string::npos)
            << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(contents(outside.path()), before);
        EXPECT_TRUE(fs::is_symlink(file(c.link)));
    }
}

// A file link inside the device that leads out does not lend its content.
TEST_F(DeviceFilesTest, FileLinksLeadingOutAreNotRead) {
    TempDir outside;
    ASSERT_TRUE(ns::writePlistHost({{"primary", "#abcdef"}, {"colorSMS", false}}, outside.path() / "secret.plist"));
    fs::create_directories(file(layout::kSettingsPath).parent_path());
    fs::create_symlink(outside.path() / "secret.plist", file(layout::kSettingsPath));
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"settings", "get", "primary"}, {"export"}, {"explain", "--json"}}) {
        const auto run = tool(args);
        EXPECT_EQ(run.out.find("abcdef"), std::string::npos) << args[0] << ": " << run.out;
    }
    // A link that stays inside the device is followed as before.
    ASSERT_TRUE(ns::writePlistHost({{"primary", "#fedcba"}}, file("/var/mobile/inside.plist")));
    fs::remove(file(layout::kSettingsPath));
    fs::create_symlink("../../inside.plist", file(layout::kSettingsPath));
    const auto run = tool({"settings", "get", "primary"});
    EXPECT_NE(run.out.find("#fedcba"), std::string::npos) << run.out << run.err;
}

// A writer that stops while holding a lock costs the others a few seconds and
// one line naming the file and the holder; a reset waits for the preset
// writers' lock instead of removing what a save is writing.
TEST_F(DeviceFilesTest, HeldLocksAreWaitedForABoundedTimeAndNamed) {
    ASSERT_EQ(tool({"presets", "save", "Ocean"}).status, 0);
    const auto before = contents(file("/var/mobile"));
    {
        // This test process holds the index's lock, as a save in progress does.
        auto held = ns::FileLock::acquire(file(layout::kPresetIndexPath));
        ASSERT_TRUE(held);
        const std::string holder = "process " + std::to_string(::getpid());
        for (const std::vector<std::string>& args :
             std::vector<std::vector<std::string>>{{"presets", "save", "Sea"}, {"reset"}, {"presets", "delete", "Ocean"}}) {
            const auto run = tool(args);
            EXPECT_EQ(run.status, 1) << args[1 % args.size()] << run.out << run.err;
            EXPECT_NE(run.err.find(layout::kPresetIndexPath), std::string::npos) << run.err;
            EXPECT_NE(run.err.find(holder), std::string::npos) << run.err;
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        }
        auto settings = ns::FileLock::acquire(file(layout::kSettingsPath));
        ASSERT_TRUE(settings);
        const auto run = tool({"settings", "set", "primary", "#654321"});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(layout::kSettingsPath), std::string::npos) << run.err;
    }
    EXPECT_EQ(contents(file("/var/mobile")), before) << "nothing changed while the locks were held";
    EXPECT_EQ(tool({"reset"}).status, 0) << "and once they are let go, the writers go ahead";
    EXPECT_FALSE(fs::exists(file(layout::presetFilePath("Ocean"))));
}

// Saves, imports and resets at the same time, in every order the machine
// picks: the index lists exactly the preset files there are.
TEST_F(DeviceFilesTest, ResetRacingSavesAndImportsLeavesIndexAndFilesAgreeing) {
    const std::string themeFile = theme({{{"name", "Imported1"}, {"colours", colours()}},
                                         {{"name", "Imported2"}, {"colours", colours()}}},
                                        nlohmann::json::array());
    for (int round = 0; round < 4; ++round) {
        std::vector<std::thread> runs;
        for (int i = 0; i < 3; ++i)
            runs.emplace_back([&, i] { tool({"presets", "save", "Saved" + std::to_string(i)}); });
        runs.emplace_back([&] { tool({"import", themeFile}); });
        runs.emplace_back([&] { tool({"reset"}); });
        for (std::thread& t : runs) t.join();
        expectIndexMatchesFiles("round " + std::to_string(round));
    }
}

// An import writes everything or nothing: what cannot be written is found
// before the first write (the dry run finds it too), and a write that fails
// later puts back the files written before it.
TEST_F(DeviceFilesTest, ImportsAreAllOrNothing) {
    ASSERT_EQ(tool({"settings", "set", "primary", "#111111"}).status, 0);
    ASSERT_EQ(tool({"presets", "save", "Ocean"}).status, 0);
    const std::string app = "com.apple.mobilesafari";
    const std::string themeFile = theme({{{"name", "Ocean"}, {"colours", colours()}}, {{"name", "Sea"}, {"colours", colours()}}},
                                        {{{"app", app}, {"colours", colours()}}}, "#222222");
    fs::create_directories(file(layout::kOverridesFolder));
    const auto before = contents(file("/var/mobile"));

    // A FIFO where the override file goes: refused before anything is written.
    ASSERT_EQ(::mkfifo(file(layout::overrideFilePath(app)).c_str(), 0644), 0);
    for (const bool dryRun : {true, false}) {
        const auto run = dryRun ? tool({"import", themeFile, "--dry-run"}) : tool({"import", themeFile});
        EXPECT_EQ(run.status, 1) << dryRun << run.out;
        EXPECT_NE(run.err.find(layout::overrideFilePath(app) + " is not a regular file"), std::string::npos) << run.err;
        EXPECT_EQ(contents(file("/var/mobile")), before) << dryRun;
    }
    fs::remove(file(layout::overrideFilePath(app)));

    // The override file's lock held past the wait: the settings, presets and
    // index already written are put back.
    {
        auto held = ns::FileLock::acquire(file(layout::overrideFilePath(app)));
        ASSERT_TRUE(held);
        const auto run = tool({"import", themeFile});
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_NE(run.err.find("nothing imported"), std::string::npos) << run.err;
    }
    EXPECT_EQ(contents(file("/var/mobile")), before);
    ASSERT_EQ(tool({"import", themeFile}).status, 0);
    EXPECT_TRUE(fs::exists(file(layout::overrideFilePath(app))));
    expectIndexMatchesFiles("after the import");
}

// The rule every part applies to the names of its files.
TEST(SafeFileNameTest, NamesThatCanBeOneFileOfOurs) {
    const struct {
        std::string name;
        bool safe;
    } cases[] = {
        {"Ocean", true},
        {"Ocean blue \xc3\xa9t\xc3\xa9", true},
        {std::string(249, 'x'), true},
        {std::string(250, 'x'), false},
        {std::string(248, 'x') + "\xc3\xa9", false},  // 250 bytes, 249 characters
        {"", false},
        {".", false},
        {"..", false},
        {".hidden", false},
        {"a/b", false},
        {std::string("a\0b", 3), false},
        {"bad\xff", false},
        {"cut \xc3", false},
        {"\xed\xa0\x80surrogate", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(layout::isSafeFileName(c.name), c.safe) << c.name;
        EXPECT_EQ(layout::unsafeNameReason(c.name).has_value(), !c.safe) << c.name;
    }
}

}  // namespace
