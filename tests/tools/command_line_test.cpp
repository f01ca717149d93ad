// The tool's command-line conventions: exit statuses, one-line errors, the
// per-user device, --root anywhere in a command, the listings.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/fixtures.h"
#include "tests/support/tool.h"

using testing_support::runTool;
using testing_support::shellQuote;
using testing_support::TempDir;
using testing_support::ToolRun;

namespace {

// Counts newline characters, so a message without a final newline counts as no line and fails the
// one-line checks.
std::size_t lines(const std::string& s) { return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n')); }

TEST(CommandLine, UsageErrorsExitTwoWithOneLine) {
    TempDir dir;
    const std::string root = (dir.path() / "device").string();
    // Each row is wrong in a different way, from no command at all to a colour of two digits. Rows
    // that name a root point it into the temporary folder, so they do not depend on a device made
    // elsewhere.
    const std::vector<std::vector<std::string>> usage = {
        {},
        {"bogus"},
        {"preview", "--bogus"},
        {"explain", "--root", root},                    // --app missing
        {"settings", "--root", root, "set", "primary"},  // value missing
        {"settings", "--root", root, "get", "a", "b"},   // extra argument
        {"settings", "--root", root, "set", "primary", "#12"},
        {"settings", "--root", root, "get", "bogusKey"},
        {"list", "widgets"},
        {"preview", "--primary", "nope"},
    };
    for (const auto& args : usage) {
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        ToolRun r = runTool(args);
        EXPECT_EQ(r.status, 2) << shown << r.err;
        EXPECT_EQ(lines(r.err), 1u) << shown << r.err;
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(r.err.rfind("tintara: ", 0), 0u) << shown << r.err;
    }
    EXPECT_NE(runTool({"bogus"}).err.find("unknown command bogus; one of: "), std::string::npos);
    EXPECT_NE(runTool({"settings", "--root", root, "get", "bogusKey"}).err.find("known: enabled, primary"),
              std::string::npos);
}

TEST(CommandLine, WorkFailuresExitOneWithoutAnAbort) {
    TempDir dir;
    const std::string file = (dir.path() / "plain-file").string();
    // A regular file stands where a folder is needed, so no device can be made below it. Unlike a
    // folder without write permission, this also stops a test run as root.
    std::ofstream(file) << "x";
    // The commands are well formed, so they get past the usage checks and fail in the work itself,
    // which gives 1 and not 2. The last row has a usable root and fails on its scene file.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"settings", "--root", file + "/device", "get"},
             {"explain", "--root", file + "/device", "--app", "none"},
             {"launch-image", "--root", file, "--app", "com.apple.mobilemail"},
             {"run", "--root", (dir.path() / "d").string(), "--scene", (dir.path() / "missing.json").string()},
         }) {
        ToolRun r = runTool(args);
        EXPECT_EQ(r.status, 1) << args[0] << ": " << r.err;
        EXPECT_EQ(lines(r.err), 1u) << r.err;
    }
}

TEST(CommandLine, VersionAndRootAfterTheCommandsOwnWords) {
    ToolRun v = runTool({"--version"});
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out.rfind("tintara ", 0), 0u) << v.out;

    TempDir dir;
    const std::string root = (dir.path() / "device").string();
    // Here --root comes after the value, and in the next command it stands between "get" and the
    // key; both must reach the same device for the value to be read back.
    ASSERT_EQ(runTool({"settings", "set", "statusBarStyle", "3", "--root", root}).status, 0);
    ToolRun get = runTool({"settings", "get", "--root", root, "statusBarStyle"});
    EXPECT_EQ(get.status, 0) << get.err;
    // The newline is part of the search, so that a value such as 30 would not match.
    EXPECT_NE(get.out.find("statusBarStyle = 3\n"), std::string::npos) << get.out;
}

TEST(CommandLine, WithoutRootTheUsersOwnDeviceIsUsedAndAnnouncedOnce) {
    TempDir home;
    // Moves the per-user data folder into the temporary home, so the test neither reads nor
    // changes the device of the person running it.
    const std::string env = "XDG_DATA_HOME=" + shellQuote((home.path() / "data").string()) + " ";
    ToolRun first = runTool({"settings", "set", "statusBarStyle", "1"}, env);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.err.find("made a new simulated device at " + (home.path() / "data/tintara/device").string()),
              std::string::npos)
        << first.err;
    ToolRun second = runTool({"settings", "get", "statusBarStyle"}, env);
    // The second run finds the device of the first, so its error stream must be entirely empty.
    EXPECT_EQ(second.err, "") << "announced only when made";
    EXPECT_NE(second.out.find("statusBarStyle = 1\n"), std::string::npos) << second.out;
}

TEST(CommandLine, ListingsKeepTheirShapes) {
    TempDir dir;
    const std::string root = (dir.path() / "device").string();
    for (const std::string what : {"scenes", "apps", "settings"}) {
        ToolRun r = runTool({"list", what, "--root", root, "--json"});
        ASSERT_EQ(r.status, 0) << what << r.err;
        auto j = nlohmann::json::parse(r.out);
        // Stops here on an empty or misshapen listing, before the checks below look inside the
        // entries.
        ASSERT_TRUE(j.is_array() && !j.empty()) << what;
    }
    auto apps = nlohmann::json::parse(runTool({"list", "apps", "--root", root, "--json"}).out);
    // Without this flag a listing that lacks the app would skip the checks in the loop and pass.
    bool contacts = false;
    for (const auto& a : apps)
        if (a["bundleIdentifier"] == "com.apple.MobileAddressBook") {
            contacts = true;
            EXPECT_EQ(a["scene"], "contacts");
            // No override has been stored on this new device, and the listing gives that as null,
            // not as a missing string.
            EXPECT_TRUE(a["override"].is_null());
        }
    EXPECT_TRUE(contacts);
    auto settings = nlohmann::json::parse(runTool({"list", "settings", "--json"}).out);
    // Comparing the whole object fixes the set of fields as well as their values, and the index
    // fixes "enabled" as the first entry. The default is the text "true", not a JSON boolean.
    EXPECT_EQ(settings[0], nlohmann::json({{"key", "enabled"},
                                           {"type", "Boolean"},
                                           {"default", "true"},
                                           {"meaning", "master switch of all recolouring"}}));
}

}  // namespace
