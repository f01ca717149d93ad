// The simulated Settings app ("com.apple.Preferences"): a process with the
// Preferences framework whose navigation stack opens preference bundles
// installed in "/Library/PreferenceBundles" as the device's Settings app does:
// the bundle's executable is loaded (its initialisers run in the process),
// then its principal class is made and pushed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/injection.h"
#include "platform/host/process.h"
#include "platform/runtime/runtime.h"

namespace prefs_fw {

inline constexpr const char* kSettingsAppIdentifier = "com.apple.Preferences";
inline constexpr const char* kPreferenceBundlesFolder = "/Library/PreferenceBundles";

// Every preference bundle's executable exports this symbol, listing the
// initialisers to run when a process loads it, in order.
#define PREFERENCE_BUNDLE_INITIALISERS_SYMBOL "preference_bundle_initialisers"

// Installs a built bundle on a device as "/Library/PreferenceBundles/NAME.bundle":
// the executable (a link to the built library), the resource files of
// resourceFolder, and an Info.plist naming the executable and principal class.
void installPreferenceBundle(const std::filesystem::path& deviceRoot, const std::string& name,
                             const std::filesystem::path& builtLibrary, const std::filesystem::path& resourceFolder,
                             const std::string& principalClass);

class SettingsApp {
public:
    // Launches the Settings app on device (with the injected libraries when inject).
    explicit SettingsApp(platform::Device& device, bool inject = true);
    ~SettingsApp();
    SettingsApp(const SettingsApp&) = delete;
    SettingsApp& operator=(const SettingsApp&) = delete;

    platform::Process& process() const { return *process_; }
    // The navigation controller (PSRootController) whose view is the screen.
    rt::id rootController() const { return root_.get(); }
    rt::Id topController() const;

    // Loads "/Library/PreferenceBundles/NAME.bundle" (once per process) and
    // pushes a new controller of its principal class. Answers the controller,
    // or null with why in *error.
    rt::Id openBundle(const std::string& name, std::string* error = nullptr);
    // Pops the top controller; answers NO when only one is left.
    bool goBack();
    // Runs the device's run loops until nothing is pending (notifications).
    void settle();

private:
    platform::Process* process_;
    std::unique_ptr<platform::Process::Scope> scope_;
    rt::Id root_;
    std::vector<std::string> loaded_;
};

}  // namespace prefs_fw
