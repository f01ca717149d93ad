// The SettingsStore: the main settings file with its defaults, the shared
// directories (their paths: layout/device_layout.h), the change notification and the respring alert.
#pragma once

#include <string>
#include <string_view>

#include "layout/device_layout.h"
#include "platform/foundation/notify.h"
#include "platform/foundation/value.h"

namespace tintara {

inline constexpr const char* kSettingsChangedNotification = "com.quillmere.Tintara.settingsChanged";
inline constexpr const char* kResynchToggleNotification = "com.quillmere.Tintara.resynchToggle";
inline constexpr const char* kDisabledAppPrefix = "DisabledApp-";
inline constexpr const char* kSettingsBundleIdentifier = "com.apple.Preferences";
inline constexpr long kRespringAlertTag = 9;

// The main settings file with the eleven defaults filled in where absent.
ns::Dict loadSettings();

// Start-up work: the three directories, the SettingsStore, the observer.
void createSharedDirectories();
void registerSettingsObserver();

// The Darwin callback: reloads the SettingsStore, shows the respring alert in
// the Settings app, and posts resynchToggle.
void PreferencesChangedCallback(cf::CFNotificationCenterRef center, void* observer, const std::string& name,
                                const void* object, const ns::Dict* userInfo);

// Defines TTAAlertViewDelegate in the current process when absent.
void registerAlertDelegateClass();

}  // namespace tintara
