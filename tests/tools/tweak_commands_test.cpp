// tintara explain, settings and launch-image on a device folder, as a person
// would use them one after another.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/foundation/files.h"
#include "tests/support/fixtures.h"
#include "tests/support/tool.h"

using testing_support::runTool;
using testing_support::TempDir;

namespace {

// Every test has its own device folder under a temporary directory. State builds up within a test
// through successive tool runs, so the order of the commands in a test body matters.
class TweakCommandsTest : public ::testing::Test {
protected:
    std::string root() const { return (dir_.path() / "device").string(); }
    // Runs a command that is expected to succeed and parses what it prints, so args must include
    // --json. It uses EXPECT because the fatal ASSERT macros need a void function. Calls meant to
    // fail use runTool directly.
    nlohmann::json json(const std::vector<std::string>& args) {
        auto run = runTool(args);
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        return nlohmann::json::parse(run.out);
    }
    // Must name the same "device" folder as root(), since tests read and write this file behind
    // the tool's back.
    std::filesystem::path settingsFile() const {
        return dir_.path() / "device/var/mobile/Library/Preferences/com.quillmere.Tintara2.plist";
    }
    TempDir dir_;
};

TEST_F(TweakCommandsTest, ExplainReportsTheProcessAndItsGroups) {
    auto out = json({"explain", "--root", root(), "--app", "com.example.notes", "--json"});
    EXPECT_EQ(out["bundleIdentifier"], "com.example.notes");
    EXPECT_EQ(out["enabled"], true);
    EXPECT_EQ(out["isSpringBoard"], false);
    // The default on a device with no settings; a later test sets 4 and sees it here.
    EXPECT_EQ(out["statusBarStyle"], 2);
    EXPECT_EQ(out["colorMessages"], true);
    ASSERT_EQ(out["palette"]["primary"]["rgba"].size(), 4u);
    EXPECT_EQ(out["palette"]["primary"]["hex"], "#10b6ec");
    EXPECT_NEAR(out["palette"]["primary"]["alpha"].get<double>(), 1.0, 1e-12);
    // The order is part of what is checked, and the index lookups below rely on it: 0 is
    // SpringBoard and 2 is UIKit.
    const std::vector<std::string> names = {"SpringBoard", "WhatsApp",  "UIKit", "Instagram", "Telegram",
                                            "Twitter",     "Tweetbot",  "Mail",  "Messages",  "Music",
                                            "App Store",   "Phone",     "Safari"};
    ASSERT_EQ(out["groups"].size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto& g = out["groups"][i];
        EXPECT_EQ(g["name"], names[i]);
        // In an ordinary app these two groups are installed and the other eleven are not.
        // Installed does not mean active: the SpringBoard group goes in, yet none of its rows
        // takes effect here.
        bool expectInstalled = names[i] == "SpringBoard" || names[i] == "UIKit";
        EXPECT_EQ(g["installed"], expectInstalled) << names[i];
        EXPECT_LE(g["active"].get<int>(), g["rows"].get<int>());
    }
    // SpringBoard rows find no class in an app.
    EXPECT_EQ(out["groups"][0]["active"], 0);

    // The word "none" stands for a process without a bundle identifier, which is reported as null
    // and still enabled.
    auto none = json({"explain", "--root", root(), "--app", "none", "--json"});
    EXPECT_TRUE(none["bundleIdentifier"].is_null());
    EXPECT_EQ(none["enabled"], true);

    // With nothing set, SpringBoard is excluded. It then reports isSpringBoard as false although
    // the identifier matches, keeps all 10 rows of its own group, and gets no UIKit group.
    auto sb = json({"explain", "--root", root(), "--app", "com.apple.springboard", "--json"});
    EXPECT_EQ(sb["enabled"], false);
    EXPECT_EQ(sb["isSpringBoard"], false);
    EXPECT_TRUE(sb["palette"].is_object()) << "resolved for SpringBoard's own surfaces";
    EXPECT_EQ(sb["groups"][0]["installed"], true);
    EXPECT_EQ(sb["groups"][0]["active"], 10);
    EXPECT_EQ(sb["groups"][0]["rows"], 10);
    EXPECT_EQ(sb["groups"][2]["installed"], false) << "no toolkit group in an excluded SpringBoard";
    EXPECT_TRUE(out["reasons"].empty()) << out["reasons"];
    ASSERT_EQ(sb["reasons"].size(), 1u) << sb["reasons"];
    EXPECT_EQ(sb["reasons"][0]["reason"], "springboardExcluded");
    // The advice repeats the --root in use, so the quoted command acts on this device when pasted.
    EXPECT_NE(sb["reasons"][0]["text"].get<std::string>().find(
                  "`tintara settings --root " + root() + " set DisabledApp-com.apple.springboard false` includes it"),
              std::string::npos);

    // Does what the advice says, with "no" in place of "false". SpringBoard then counts as itself
    // and gains the UIKit group, while its own group stays at 10 rows.
    ASSERT_EQ(runTool({"settings", "--root", root(), "set", "DisabledApp-com.apple.springboard", "no"}).status, 0);
    sb = json({"explain", "--root", root(), "--app", "com.apple.springboard", "--json"});
    EXPECT_EQ(sb["isSpringBoard"], true);
    EXPECT_EQ(sb["groups"][0]["active"], 10);
    EXPECT_EQ(sb["groups"][2]["installed"], true);
    EXPECT_EQ(sb["groups"][2]["active"], 127);
}

TEST_F(TweakCommandsTest, SettingsAreTypedValidatedAndKeepOtherKeys) {
    ASSERT_EQ(runTool({"settings", "--root", root(), "set", "statusBarStyle", "4"}).status, 0);
    ASSERT_EQ(runTool({"settings", "--root", root(), "set", "primary", "#ff0000:0.5"}).status, 0);
    ASSERT_EQ(runTool({"settings", "--root", root(), "set", "DisabledApp-com.apple.springboard", "no"}).status, 0);
    // Read from the file itself, to see the stored types: the typed words 4, #ff0000:0.5 and no
    // become an integer, a string and a boolean. The copy also serves as the reference for the
    // refusals below.
    auto stored = ns::readPlistHost(settingsFile());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->at("statusBarStyle"), ns::Value(4));
    EXPECT_EQ(stored->at("primary"), ns::Value("#ff0000:0.5"));
    EXPECT_EQ(stored->at("DisabledApp-com.apple.springboard"), ns::Value(false));

    // Each pair fails for its own reason: "#ff00" has four digits, "#12345g" a letter outside hex,
    // "#ffffff:2" an alpha above 1, 99999999999 is a number too large for 32 bits, and "favourite"
    // is no known setting.
    const std::vector<std::vector<std::string>> refused = {
        {"primary", "reddish"}, {"primary", "#ff00"}, {"text", "#12345g"}, {"secondary", "#ffffff:2"},
        {"enabled", "maybe"}, {"statusBarStyle", "two"}, {"statusBarStyle", "99999999999"}, {"favourite", "1"},
    };
    for (const auto& kv : refused) {
        auto run = runTool({"settings", "--root", root(), "set", kv[0], kv[1]});
        EXPECT_NE(run.status, 0) << kv[0] << "=" << kv[1];
        EXPECT_NE(run.err.find("cannot set " + kv[0]), std::string::npos) << run.err;
    }
    EXPECT_EQ(*ns::readPlistHost(settingsFile()), *stored) << "refused values change nothing";

    // Removing a key brings the default back, marked as such in the output, and leaves
    // statusBarStyle at 4.
    ASSERT_EQ(runTool({"settings", "--root", root(), "unset", "primary"}).status, 0);
    auto get = runTool({"settings", "--root", root(), "get", "primary"});
    EXPECT_NE(get.out.find("primary = #10b6ec  (default)"), std::string::npos) << get.out;
    EXPECT_NE(runTool({"settings", "--root", root(), "get"}).out.find("statusBarStyle = 4\n"), std::string::npos);

    // A value the pane's list does not offer is stored as typed (the tweak reads
    // any integer), with the values the pane offers named; offered ones are quiet.
    auto odd = runTool({"settings", "--root", root(), "set", "statusBarStyle", "9"});
    // An unlisted value is accepted with status 0, so the notice on the error stream is advice and
    // not a failure.
    ASSERT_EQ(odd.status, 0) << odd.err;
    EXPECT_NE(odd.err.find("notice: the pane offers statusBarStyle only as 0 Dark, 1 Light, 2 Automatic, 3 Secondary "
                           "Colour, 4 Text Colour; 9 is stored as typed"),
              std::string::npos)
        << odd.err;
    EXPECT_EQ(ns::readPlistHost(settingsFile())->at("statusBarStyle"), ns::Value(9));
    // Besides checking that an offered value prints no notice, this puts 4 back in place of 9,
    // which the explain call below depends on.
    auto offered = runTool({"settings", "--root", root(), "set", "statusBarStyle", "4"});
    EXPECT_EQ(offered.err, "");

    // The change reaches the tweak: explain now sees the new start-up value.
    EXPECT_EQ(json({"explain", "--root", root(), "--app", "com.example.notes", "--json"})["statusBarStyle"], 4);
}

TEST_F(TweakCommandsTest, SettingsNeverReplaceAFileTheyCannotRead) {
    ASSERT_EQ(runTool({"settings", "--root", root(), "get"}).status, 0);  // creates the device
    // The preferences folder may not exist yet, and the stream below would fail to open without
    // it. A folder already there is no error.
    std::filesystem::create_directories(settingsFile().parent_path());
    { std::ofstream(settingsFile()) << "garbage that is not a property list"; }
    auto run = runTool({"settings", "--root", root(), "set", "enabled", "false"});
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("cannot be read"), std::string::npos) << run.err;
    // Compared as raw text, since the content is not a property list. A tool that took the
    // unreadable file for an empty one would have replaced it with a fresh list.
    std::ifstream in(settingsFile());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "garbage that is not a property list");
}

TEST_F(TweakCommandsTest, LaunchImageFollowsTheSplashSwitch) {
    // With the switch at its default the app keeps its own launch image, so there is no colour to
    // report and rgba is null.
    auto own = json({"launch-image", "--root", root(), "--app", "com.apple.mobilemail", "--json"});
    EXPECT_EQ(own["replaced"], false);
    EXPECT_TRUE(own["rgba"].is_null());

    ASSERT_EQ(runTool({"settings", "--root", root(), "set", "colorSplashScreens", "true"}).status, 0);
    ASSERT_EQ(runTool({"settings", "--root", root(), "set", "primary", "#336699"}).status, 0);
    auto replaced = json({"launch-image", "--root", root(), "--app", "com.apple.mobilemail", "--json"});
    EXPECT_EQ(replaced["replaced"], true);
    ASSERT_EQ(replaced["rgba"].size(), 4u);
    // 0x33 is 51, and 51 / 255 is 0.2; the other two channels come to 0.4 and 0.6. The tolerance
    // is one step of an 8-bit channel, to allow for rounding on the way through the image.
    EXPECT_NEAR(replaced["rgba"][0].get<double>(), 0x33 / 255.0, 1.0 / 255);
    EXPECT_NEAR(replaced["rgba"][1].get<double>(), 0x66 / 255.0, 1.0 / 255);
    EXPECT_NEAR(replaced["rgba"][2].get<double>(), 0x99 / 255.0, 1.0 / 255);
    EXPECT_EQ(replaced["rgba"][3], 1.0);

    // Goes through runTool because the json helper expects status 0. An app that is not installed
    // gives status 2.
    auto missing = runTool({"launch-image", "--root", root(), "--app", "com.example.absent", "--json"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("no installed app matches --app com.example.absent"), std::string::npos) << missing.err;
}

}  // namespace
