/*
 * Keeps a simulated device in a temporary folder for a test and switches the current process on
 * it. The constructor provisions the folder before a Device is opened on it. A launch goes through
 * enter, which holds the current process as a scope object, and the plist writers work below the
 * same folder, so a restart writes its settings first and launches after.
 */
#include "tests/support/tweak_fixtures.h"

#include "platform/foundation/files.h"
#include "platform/host/device_setup.h"

namespace testing_support {

TweakTest::TweakTest() {
    platform::provisionDevice(dir_.path(), std::filesystem::path(TINTARA_DYLIB));
    device_ = std::make_unique<platform::Device>(dir_.path());
}

platform::Process& TweakTest::launch(std::optional<std::string> bundleId) {
    platform::Process& p = device_->launch(std::move(bundleId));
    enter(p);
    return p;
}

void TweakTest::enter(platform::Process& p) {
    // Assignment alone would construct the new scope before destroying the old one; the reset
    // makes the old scope end first.
    scope_.reset();
    scope_ = std::make_unique<platform::Process::Scope>(p);
}

platform::Process& TweakTest::restartIncludingSpringBoard(const std::string& bundleId, ns::Dict settings) {
    settings["DisabledApp-com.apple.springboard"] = false;
    writeSettings(settings);
    // The process ended below may be the current one, so its scope is closed while it still
    // exists.
    scope_.reset();
    if (platform::Process* old = device().findProcess(bundleId)) device().terminate(*old);
    platform::Process& p = launch(bundleId);
    EXPECT_TRUE(st().enabled) << bundleId;
    return p;
}

std::filesystem::path TweakTest::settingsFile() const {
    return dir_.path() / "var/mobile/Library/Preferences/com.quillmere.Tintara2.plist";
}

void TweakTest::writeSettings(const ns::Dict& settings) {
    std::filesystem::create_directories(settingsFile().parent_path());
    ASSERT_TRUE(ns::writePlistHost(settings, settingsFile()));
}

void TweakTest::writeOverride(const std::string& bundleId, const ns::Dict& colours) {
    auto dir = dir_.path() / "var/mobile/Library/Preferences/Tintara/Overrides";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(ns::writePlistHost(colours, dir / (bundleId + ".plist")));
}

}  // namespace testing_support
