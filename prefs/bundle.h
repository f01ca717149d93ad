// The settings bundle TintaraPreferences: reading and writing its files (where
// they live is in layout/device_layout.h), the preset store, and the
// registration of its classes into the Settings app's process.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layout/device_layout.h"
#include "platform/foundation/strings.h"
#include "platform/foundation/value.h"
#include "platform/runtime/runtime.h"

namespace tintara_prefs {

inline constexpr long kExemptTag = 199;
inline constexpr const char* kBundlePath = "/Library/PreferenceBundles/TintaraPreferences.bundle";
inline constexpr const char* kSpecifierList = "TintaraPreferences";
inline constexpr const char* kSettingsChanged = "com.quillmere.Tintara.settingsChanged";
inline constexpr const char* kRespringCommand = "killall -9 SpringBoard";
inline constexpr const char* kTwitterWebProfile = "https://twitter.com/";

// Alert tags.
inline constexpr long kSaveAlertTag = 5;
inline constexpr long kOptionsAlertTag = 3;
inline constexpr long kLoadedAlertTag = 1;

// --- files ------------------------------------------------------------------------------

// A property-list dictionary read from a device path, or nothing when it is
// missing, unreadable or not a dictionary.
std::optional<ns::Dict> readDict(const std::string& path);
// `createDirectoryIfNeededAtPath:`: one level, errors ignored.
void createDirectoryIfNeeded(const std::string& path);
// Writes atomically, serialised with other writers of the same file (its lock).
bool writeDict(const ns::Dict& dict, const std::string& path);

// The string value of key, or nothing when absent or not a string.
ns::Str stringValue(const ns::Dict& dict, const std::string& key);
// The colour of a stored value as the preset and override rows read it: hex
// scanned from the second character, alpha 1.0; anything but a string is black.
rt::Id rowColour(const ns::Dict& dict, const std::string& key);

// --- presets ----------------------------------------------------------------------------

void createPresetFolders();

enum class SaveOutcome { Saved, RefusedName, IndexUnreadable, WriteFailed };
struct SaveResult {
    SaveOutcome outcome;
    std::string name;  // the name used (an Untitled_ name for an empty one)
};
// Writes the captured colours as a preset and adds it to the index.
SaveResult savePreset(const ns::Str& name, const ns::Dict& captured);
// The names the manager lists: the index's entries without ".plist", sorted
// case-insensitively; entries that are not strings are skipped.
std::vector<std::string> presetNames();
// A copy of the index's "All" array; empty when the index or key is missing.
ns::Array presetsPaths();
// For each of "primary", "secondary", "text" present as a string in source,
// stores it in target; answers target.
ns::Dict setNewValsFromDict(const ns::Dict& source, ns::Dict target);
// The main settings as the save action captures them (the defaults filled in).
ns::Dict capturedSettings();

// --- registration -----------------------------------------------------------------------

void registerRootController(rt::Runtime& rt);
void registerCells(rt::Runtime& rt);
void registerPresetsController(rt::Runtime& rt);
void registerOverrideController(rt::Runtime& rt);
// The Settings-app initialiser's work: the override folders and the AppList
// cell decoration.
void installOverrideDecoration();

}  // namespace tintara_prefs

// The messages of the bundle's own classes.
namespace tintara_prefs::pane {
// TintaraPreferencesController
inline const rt::Message<ns::Dict()> prefs{"prefs"};
inline const rt::Message<void(ns::Dict)> setPrefs{"setPrefs:"};
// PresetsViewController and OverrideViewController
inline const rt::Message<rt::Id()> sender{"sender"};
inline const rt::Message<void(rt::id)> setSender{"setSender:"};
inline const rt::Message<ns::Str()> plist{"plist"};
inline const rt::Message<std::vector<std::string>()> presets{"presets"};
inline const rt::Message<ns::Str()> selectedPreset{"selectedPreset"};
inline const rt::Message<void(ns::Str)> setSelectedPreset{"setSelectedPreset:"};
inline const rt::Message<ns::Str()> currentId{"currentId"};
// The cells' class method colorFromHex:
inline const rt::Message<rt::Id(ns::Str)> colorFromHex{"colorFromHex:"};
inline const rt::Message<void()> updateColorView{"updateColorView"};
}  // namespace tintara_prefs::pane
