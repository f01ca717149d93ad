// Start-up: the enable decision, the groups and their guards, the injection
// host, and the independence of processes.
#include <gtest/gtest.h>

#include <set>

#include "platform/host/injection.h"
#include "platform/runtime/nsobject.h"
#include "platform/springboard/springboard.h"
#include "tests/support/tweak_fixtures.h"
#include "tweak/startup/registry.h"
#include "tweak/startup/startup.h"

using namespace tintara;
using testing_support::TweakTest;

namespace {

// The helpers call st() afresh each time, so they answer for whichever process is current, not for
// the one a test launched first. Most tests write settings if they need any, then launch, then
// read the state, because the enable decision and the group installation happen during launch.
class StartupTest : public TweakTest {
protected:
    std::vector<bool> installedGroups() {
        std::vector<bool> out;
        for (const GroupReport& g : st().groups) out.push_back(g.installed);
        return out;
    }
    // The enum value is the index into the state's groups, so the reports must stay in enum order.
    // A group beyond the end makes at() throw instead of reading past the vector.
    bool installed(Group g) { return st().groups.at(static_cast<std::size_t>(g)).installed; }
    int active(Group g) { return st().groups.at(static_cast<std::size_t>(g)).active; }
    // Each comparison adds 0 or 1, so this counts the rows the registry holds for a group whether
    // or not they took effect. Comparing it with active() shows whether every row found its
    // target.
    int rowsOf(Group g) {
        int n = 0;
        for (const HookRow& r : hookRegistry()) n += r.group == g;
        return n;
    }
};

// No settings are written, so this covers the defaults, under which SpringBoard counts as
// excluded.
TEST_F(StartupTest, DefaultSpringBoardGetsOnlyTheSpringBoardGroup) {
    launch(std::string("com.apple.springboard"));
    EXPECT_TRUE(installed(Group::SpringBoard));
    EXPECT_EQ(active(Group::SpringBoard), rowsOf(Group::SpringBoard));
    EXPECT_FALSE(st().enabled);
    // The flag stays false although the process is SpringBoard. It turns true only in the next
    // test, where the exclusion is lifted, so it cannot be used alone to tell which process this
    // is.
    EXPECT_FALSE(st().isSpringBoard);
    // SpringBoard's own surfaces have their colours even where SpringBoard is excluded.
    EXPECT_FALSE(st().palette.empty());
    EXPECT_FALSE(installed(Group::UIKit));
    // overridePath is added to SBApplication with its type encoding.
    rt::Class sbApp = rt::objc_getClass("SBApplication");
    // This has to be an ASSERT, since the next line dereferences the result. The encoding there
    // describes a method that returns an object and takes only the implicit self and selector.
    ASSERT_NE(sbApp->ownMethod(msg::overridePath.sel()), nullptr);
    EXPECT_EQ(sbApp->ownMethod(msg::overridePath.sel())->types, "@@:");
    EXPECT_EQ(msg::overridePath(springboard::applicationWithDisplayIdentifier("com.apple.mobilemail")),
              std::string("/var/mobile/Library/Preferences/Tintara/Overrides/com.apple.mobilemail.plist"));
    // The second initialiser ran in the process that is not enabled too.
    EXPECT_EQ(st().statusBarStyle, 2);
    EXPECT_TRUE(st().colorMessages);
}

TEST_F(StartupTest, SpringBoardNotExcludedGetsPaletteAndUIKit) {
    // The key is "DisabledApp-" followed by the bundle identifier. An explicit false overrides
    // SpringBoard's default exclusion.
    writeSettings({{"DisabledApp-com.apple.springboard", false}});
    launch(std::string("com.apple.springboard"));
    EXPECT_TRUE(st().enabled);
    EXPECT_TRUE(st().isSpringBoard);
    EXPECT_FALSE(st().palette.empty());
    EXPECT_TRUE(installed(Group::SpringBoard));
    EXPECT_TRUE(installed(Group::UIKit));
    EXPECT_FALSE(installed(Group::WhatsApp));
}

TEST_F(StartupTest, MasterSwitchOffInstallsNothingButSetsUpTheRest) {
    // The values 0 and false differ from the defaults of 2 and true checked in the first test, so
    // finding them later proves the settings were read even with the master switch off.
    writeSettings({{"enabled", false}, {"statusBarStyle", 0}, {"colorSMS", false}});
    for (const char* id : {"com.apple.springboard", "net.whatsapp.WhatsApp"}) {
        SCOPED_TRACE(id);
        platform::Process& p = launch(std::string(id));
        EXPECT_EQ(installedGroups(), std::vector<bool>(kGroupCount, false));
        // An app process has no SBApplication class, so the lookup is guarded and yields null
        // there. In SpringBoard the class exists and must lack the added method.
        EXPECT_EQ(rt::objc_getClass("SBApplication") ? rt::objc_getClass("SBApplication")->ownMethod(msg::overridePath.sel())
                                                    : nullptr,
                  nullptr);
        EXPECT_TRUE(st().settings.has_value());
        EXPECT_EQ(st().statusBarStyle, 0);
        EXPECT_FALSE(st().colorMessages);
        // The observer is registered: a change notification reloads the store.
        device().post("com.quillmere.Tintara.settingsChanged");
        // The posted notification is handled only when the device runs. Entering p afterwards
        // makes sure the state read next belongs to the process under test.
        device().runUntilIdle();
        enter(p);
        EXPECT_EQ(ns::longLongValue(setting(st(), "statusBarStyle")), 0);
    }
    auto posted = device().postedNames();
    // The count is taken once after the loop, so it covers both launches and both change
    // notifications together.
    EXPECT_EQ(std::count(posted.begin(), posted.end(), "com.quillmere.Tintara.resynchToggle"), 3);
}

TEST_F(StartupTest, DisabledAppInstallsOnlyTheSpringBoardRowsWhichFindNoClass) {
    writeSettings({{"DisabledApp-net.whatsapp.WhatsApp", true}});
    launch(std::string("net.whatsapp.WhatsApp"));
    EXPECT_FALSE(st().enabled);
    EXPECT_TRUE(installed(Group::SpringBoard));
    // Installed and active are separate facts: the group went through installation, yet none of
    // its rows took hold because this process lacks SpringBoard's classes.
    EXPECT_EQ(active(Group::SpringBoard), 0);
    EXPECT_FALSE(installed(Group::WhatsApp));
    EXPECT_FALSE(installed(Group::UIKit));
    EXPECT_TRUE(st().palette.empty());
}

TEST_F(StartupTest, GuardsByBundleIdentifier) {
    const std::pair<std::optional<std::string>, std::set<Group>> cases[] = {
        {"net.whatsapp.WhatsApp", {Group::WhatsApp, Group::UIKit}},
        {"ph.telegra.Telegraph", {Group::UIKit, Group::Telegram}},
        {"org.telegram.TelegramHD", {Group::UIKit, Group::Telegram}},
        {"com.burbn.instagram", {Group::UIKit, Group::Instagram}},
        {"com.atebits.Tweetie2", {Group::UIKit, Group::Twitter}},
        {"com.tapbots.Tweetbot3", {Group::UIKit, Group::Tweetbot}},
        {"com.apple.mobilephone", {Group::UIKit, Group::Phone}},
        {"com.example.notes", {Group::UIKit}},
        {std::nullopt, {Group::UIKit}},
    };
    // The last case has no bundle identifier at all; such a process is still enabled and gets the
    // general UIKit group.
    for (const auto& [id, expected] : cases) {
        SCOPED_TRACE(id.value_or("(none)"));
        launch(id);
        EXPECT_TRUE(st().enabled);
        for (const GroupInfo& g : hookGroups()) {
            // The SpringBoard group is installed in every one of these processes, so it is added
            // here and left out of the expected sets. Every group not listed must be absent,
            // including those guarded by a class that these processes lack.
            bool want = g.group == Group::SpringBoard || expected.count(g.group);
            EXPECT_EQ(installed(g.group), want) << g.name;
        }
    }
}

TEST_F(StartupTest, ClassGuardsLookUpTheSecondClassOnlyWhenTheFirstIsAbsent) {
    launch(std::string("com.example.notes"));
    State& s = st();
    rt::Runtime& rt = rt::currentRuntime();
    // The guard is called directly, after start-up, so it can be asked again as classes appear in
    // this process's runtime.
    EXPECT_FALSE(guardHolds(Group::Mail, s, s.bundleIdentifier));
    rt.defineClass("MFComposeBodyField", rt.lookUpClass("NSObject"), nullptr);
    // The empty cache is looked up again, and now finds the second class.
    EXPECT_TRUE(guardHolds(Group::Mail, s, s.bundleIdentifier));
    rt.defineClass("MusicNowPlayingVolumeSlider", rt.lookUpClass("NSObject"), nullptr);
    EXPECT_TRUE(guardHolds(Group::Music, s, s.bundleIdentifier));
    EXPECT_FALSE(guardHolds(Group::Safari, s, s.bundleIdentifier));
}

TEST_F(StartupTest, EachProcessStartsFresh) {
    writeSettings({{"DisabledApp-com.apple.springboard", false}});
    platform::Process& sb = launch(std::string("com.apple.springboard"));
    // The runtime reference and the class belong to sb, so they are used only before sb is
    // terminated below.
    rt::Runtime& sbRuntime = sb.runtime();
    rt::Class sbApp = rt::objc_getClass("SBApplication");
    ASSERT_NE(sbApp, nullptr);

    launch(std::string("com.example.notes"));
    EXPECT_FALSE(st().isSpringBoard);
    EXPECT_EQ(rt::objc_getClass("SBApplication"), nullptr);
    EXPECT_NE(&rt::currentRuntime(), &sbRuntime);
    // Ending SpringBoard leaves this process untouched.
    device().terminate(sb);
    EXPECT_TRUE(st().enabled);
    EXPECT_TRUE(installed(Group::UIKit));
}

TEST_F(StartupTest, InjectionHostLoadsTheTweakOnlyIntoUIKitProcesses) {
    // The false marks a process without the UI toolkit, which the library's filter requires.
    platform::Process& daemon = device().launch(platform::ProcessConfig{std::string("com.example.daemon"), false});
    enter(daemon);
    EXPECT_EQ(stateOrNull(), nullptr) << "the filter asks for the UI toolkit";

    platform::Process& bare = device().launch(std::string("com.example.notes"), /*inject=*/false);
    enter(bare);
    EXPECT_EQ(stateOrNull(), nullptr);
    // Starting the tweak directly runs the same initialisers.
    platform::runInitialisers(bare, substrate_initialisers());
    // stateOrNull lets a test ask about a process where the tweak never started; st() is used only
    // once this has confirmed that a state exists.
    ASSERT_NE(stateOrNull(), nullptr);
    EXPECT_TRUE(st().enabled);
    EXPECT_TRUE(installed(Group::UIKit));
}

// The host remembers what it read from its libraries folder, so each start
// follows a filter rewritten, a library removed or one added since the last.
TEST_F(StartupTest, InjectionHostFollowsChangesToItsFolderBetweenStarts) {
    const std::filesystem::path lib(TINTARA_DYLIB);
    const std::filesystem::path folder = dir_.path() / "Library/MobileSubstrate/DynamicLibraries";
    // Injection is decided when a process starts, so each call launches a new one and enters it
    // before looking for the tweak's state.
    auto injected = [&] {
        platform::Process& p = device().launch(std::string("com.example.notes"), /*inject=*/true);
        enter(p);
        return stateOrNull() != nullptr;
    };
    // Nothing is installed in this test before this point, so the first start relies on the
    // library the fixture put in the folder.
    EXPECT_TRUE(injected());
    EXPECT_TRUE(injected()) << "the same folder again";
    platform::installDynamicLibrary(dir_.path(), "Tintara", lib, {"com.example.other"});
    EXPECT_FALSE(injected()) << "a filter that no longer names the process";
    // This filter names the UIKit bundle instead of the app's own identifier, so it matches any
    // process that has UIKit loaded.
    platform::installDynamicLibrary(dir_.path(), "Tintara", lib, {"com.apple.UIKit"});
    EXPECT_TRUE(injected());
    // Only the library file is deleted, so a filter left behind must not be enough to count as an
    // injection.
    std::filesystem::remove(folder / "Tintara.dylib");
    EXPECT_FALSE(injected()) << "the library removed";
    // The first library is still gone, so a state found now can only come from the new name, whose
    // filter lists the app directly.
    platform::installDynamicLibrary(dir_.path(), "Another", lib, {"com.example.notes"});
    EXPECT_TRUE(injected()) << "a library added under another name";
}

}  // namespace
