// The SettingsStore: defaults, bad files, the change notification, the respring
// alert and the start-up copies.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/foundation/files.h"
#include "platform/host/device_setup.h"
#include "platform/uikit/modal/alert.h"
#include "platform/uikit/views/view.h"
#include "tests/support/tweak_fixtures.h"
#include "tweak/settings/settings_store.h"

using namespace tintara;
using testing_support::TweakTest;

namespace {

// Drives the store through whole simulated processes: a test writes the settings file, launches an
// app and reads the result through st(), which answers for the process entered last. Posting the
// change notification only queues work; runUntilIdle delivers it, so tests post, run the device,
// then enter the process they want to examine. A reload replaces the settings dictionary but not
// the values copied out at launch. The Settings app also raises an alert per delivery, whose
// delegate turns the Respring button into a SpringBoard restart.
class SettingsStoreTest : public TweakTest {};

TEST_F(SettingsStoreTest, NoFileGivesExactlyTheElevenDefaults) {
    launch(std::string("com.example.notes"));
    const ns::Dict expected{{"enabled", true},
                            {"primary", "#10b6ec"},
                            {"secondary", "#ce5417"},
                            {"text", "#121910"},
                            {"colorKeyboard", true},
                            {"colorSMS", true},
                            {"colorWallpaper", false},
                            {"iconColorStyle", 0},
                            {"statusBarStyle", 2},
                            {"DisabledApp-com.apple.springboard", true},
                            {"colorSplashScreens", false}};
    ASSERT_TRUE(st().settings.has_value());
    EXPECT_EQ(*st().settings, expected);
    // The three shared directories exist, parents first.
    for (const char* dir : {layout::kTintaraFolder, layout::kPreferencesFolder, layout::kOverridesFolder})
        EXPECT_TRUE(ns::isDirectoryAtPath(dir)) << dir;
}

// Start-up makes whichever shared folders are missing, however many of them
// earlier runs left behind, and keeps a file that stands where a folder goes.
TEST_F(SettingsStoreTest, StartUpMakesTheSharedFoldersThatAreMissing) {
    const std::vector<const char*> cases[] = {
        {layout::kPreferencesFolder},
        {layout::kOverridesFolder},
        {layout::kTintaraFolder, layout::kPreferencesFolder},
        {layout::kPreferencesFolder, layout::kOverridesFolder},
    };
    for (const auto& present : cases) {
        SCOPED_TRACE(present.back());
        testing_support::TempDir dir;
        platform::provisionDevice(dir.path(), std::filesystem::path(TINTARA_DYLIB));
        platform::Device device(dir.path());
        for (const char* folder : present) std::filesystem::create_directories(device.hostPath(folder));
        device.terminate(device.launch(std::string("com.example.notes")));
        for (const char* folder : {layout::kTintaraFolder, layout::kPreferencesFolder, layout::kOverridesFolder})
            EXPECT_TRUE(std::filesystem::is_directory(device.hostPath(folder))) << folder;
    }
    // A file where the overrides folder goes is left as it is.
    testing_support::TempDir dir;
    platform::provisionDevice(dir.path(), std::filesystem::path(TINTARA_DYLIB));
    platform::Device device(dir.path());
    std::filesystem::create_directories(device.hostPath(layout::kPreferencesFolder));
    std::ofstream(device.hostPath(layout::kOverridesFolder)) << "x";
    device.terminate(device.launch(std::string("com.example.notes")));
    EXPECT_TRUE(std::filesystem::is_regular_file(device.hostPath(layout::kOverridesFolder)));
    EXPECT_TRUE(std::filesystem::is_directory(device.hostPath(layout::kTintaraFolder)));
}

TEST_F(SettingsStoreTest, StoredValuesWinWhateverTheirType) {
    writeSettings({{"enabled", false}, {"primary", "#ff0000"}, {"statusBarStyle", ns::Array{1, 2}}, {"mine", 5}});
    launch(std::string("com.example.notes"));
    const ns::Dict& s = *st().settings;
    EXPECT_EQ(s.at("enabled"), ns::Value(false));
    EXPECT_EQ(s.at("primary"), ns::Value("#ff0000"));
    EXPECT_EQ(s.at("statusBarStyle"), ns::Value(ns::Array{1, 2}));
    EXPECT_EQ(s.at("mine"), ns::Value(5));
    // This key is absent from the file, so its default fills the gap.
    EXPECT_EQ(s.at("colorKeyboard"), ns::Value(true));
    // Three of the four stored keys replace defaults and only "mine" is new: 11 + 1 = 12.
    EXPECT_EQ(s.size(), 12u);
    // An array under "statusBarStyle" converts to 0 rather than crashing.
    EXPECT_EQ(st().statusBarStyle, 0);
}

TEST_F(SettingsStoreTest, UnreadableFilesGiveTheDefaults) {
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"truncated", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>enabled</key><fal"},
        {"garbage", [] {
             static const char bytes[] = "bplist00\x01\xff\xfe garbage \0\0\x7f";
             // The explicit length keeps the zero bytes inside the array, where construction from
             // a plain pointer would stop at the first; the minus 1 drops the literal's own
             // terminator.
             return std::string(bytes, sizeof bytes - 1);
         }()},
        {"array root", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><true/></array></plist>"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // An ofstream does not create directories, so without this the write could fail silently
        // and the case would only test a missing file.
        std::filesystem::create_directories(settingsFile().parent_path());
        std::ofstream(settingsFile(), std::ios::binary) << bytes;
        platform::Process& p = launch(std::string("com.example.notes"));
        EXPECT_EQ(st().settings->size(), 11u);
        // The truncated file breaks off inside the value for "enabled"; the default true shows
        // that no part of it was taken.
        EXPECT_TRUE(st().enabled);
        // The settings are read at launch, so each case needs a process of its own to see its
        // bytes.
        device().terminate(p);
        scope_.reset();
        // Nothing the tweak does writes the file.
        std::ifstream in(settingsFile(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
    }
}

TEST_F(SettingsStoreTest, ChangeNotificationReloadsEveryProcessAndAlertsOnlyInSettings) {
    platform::Process& notes = launch(std::string("com.example.notes"));
    platform::Process& settingsApp = launch(std::string("com.apple.Preferences"));
    platform::Process& anonymous = launch(std::nullopt);

    writeSettings({{"statusBarStyle", 4}, {"colorKeyboard", false}});
    // Two posts before anything runs show that notifications are not merged: each is handled
    // separately, giving two alerts in the Settings app and 3 x 2 = 6 resynch posts.
    device().post(kSettingsChangedNotification);
    device().post(kSettingsChangedNotification);
    // Delivered on each process's run loop, not at the post.
    enter(notes);
    // The file already says 4, yet the loaded settings still hold the default 2 until the run loop
    // turns.
    EXPECT_EQ(ns::intValue(setting(st(), "statusBarStyle")), 2);
    device().runUntilIdle();

    for (platform::Process* p : {&notes, &settingsApp, &anonymous}) {
        enter(*p);
        EXPECT_EQ(ns::intValue(setting(st(), "statusBarStyle")), 4);
        EXPECT_FALSE(ns::boolValue(setting(st(), "colorKeyboard")));
        // The start-up copy keeps its value until the process starts again.
        EXPECT_EQ(st().statusBarStyle, 2);
        bool isSettings = p == &settingsApp;
        EXPECT_EQ(ui::visibleAlerts().size(), isSettings ? 2u : 0u);
    }
    auto posted = device().postedNames();
    EXPECT_EQ(std::count(posted.begin(), posted.end(), kResynchToggleNotification), 6) << "3 processes x 2 posts";

    enter(settingsApp);
    ui::AlertInfo info = ui::alertInfo(ui::visibleAlerts().front());
    EXPECT_EQ(info.title, "Settings Changed");
    EXPECT_EQ(info.message, "Please quit all backgrounded apps or respring to apply changes.");
    EXPECT_EQ(info.buttons, (std::vector<std::string>{"Cancel", "Respring"}));
    EXPECT_EQ(info.tag, 9);
    // A fatal check, since the class of the delegate is read next.
    ASSERT_NE(info.delegate, nullptr);
    EXPECT_EQ(rt::NSStringFromClass(rt::object_getClass(info.delegate)), "TTAAlertViewDelegate");
}

TEST_F(SettingsStoreTest, RespringButtonRestartsSpringBoardAndCancelDoesNothing) {
    launch(std::string("com.apple.springboard"));
    // Kept as a number because the process it belongs to is gone after the respring; comparing
    // pids is how the test tells a restart from a survivor.
    std::uint64_t firstPid = device().findProcess("com.apple.springboard")->pid();
    platform::Process& settingsApp = launch(std::string("com.apple.Preferences"));
    device().post(kSettingsChangedNotification);
    device().post(kSettingsChangedNotification);
    device().runUntilIdle();
    enter(settingsApp);
    auto alerts = ui::visibleAlerts();
    ASSERT_EQ(alerts.size(), 2u);
    // The state holds one delegate for each open alert, so this count goes 2, 1, 0 as the two
    // alerts are dismissed.
    EXPECT_EQ(st().alertDelegates.size(), 2u);

    // Index 0 is Cancel and index 1 is Respring, the order of the alert's button list.
    EXPECT_TRUE(ui::tapAlertButton(alerts[0], 0));
    EXPECT_TRUE(device().commandsRun().empty());
    EXPECT_EQ(device().findProcess("com.apple.springboard")->pid(), firstPid);
    EXPECT_EQ(st().alertDelegates.size(), 1u) << "a dismissed alert's delegate is freed";

    EXPECT_TRUE(ui::tapAlertButton(alerts[1], 1));
    EXPECT_EQ(device().commandsRun(), std::vector<std::string>{"killall -9 SpringBoard"});
    // Looked up again rather than reused, as the respring replaces the process object as well as
    // the pid.
    platform::Process* sb = device().findProcess("com.apple.springboard");
    ASSERT_NE(sb, nullptr);
    EXPECT_NE(sb->pid(), firstPid) << "SpringBoard ended and a fresh one started";
    // One launch by the test and one by the respring.
    EXPECT_EQ(device().springBoardLaunches(), 2u);
    EXPECT_TRUE(st().alertDelegates.empty());
    EXPECT_TRUE(ui::visibleAlerts().empty());
}

TEST_F(SettingsStoreTest, DelegateIgnoresOtherAlertsAndIndices) {
    platform::Process& settingsApp = launch(std::string("com.apple.Preferences"));
    device().post(kSettingsChangedNotification);
    device().runUntilIdle();
    enter(settingsApp);
    rt::Id alert = ui::visibleAlerts().front();
    // Calling the delegate directly leaves the alert open and allows an index that no button has,
    // which tapping could not do.
    rt::id delegate = ui::alertInfo(alert).delegate;
    // Another tag, another index, or no alert: nothing runs.
    msg::setTag(alert, 8);
    msg::alertView_clickedButtonAtIndex(delegate, alert, 1);
    // Restores the tag the delegate expects, so that index 2 is the only thing wrong in the next
    // call.
    msg::setTag(alert, 9);
    msg::alertView_clickedButtonAtIndex(delegate, alert, 2);
    msg::alertView_clickedButtonAtIndex(delegate, nullptr, 1);
    EXPECT_TRUE(device().commandsRun().empty());
}

}  // namespace
