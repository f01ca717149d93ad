// Where Tintara keeps its files on the device, and which names may become
// file names there. The tweak reads these files, the settings bundle writes
// them and the tool reads and writes them as the bundle does; all three take
// the paths and the name rule from here.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace layout {

// The main settings file, written through the preferences domain of that name.
inline constexpr const char* kSettingsDomain = "com.quillmere.Tintara2";
inline constexpr const char* kSettingsPath = "/var/mobile/Library/Preferences/com.quillmere.Tintara2.plist";
// The settings file of the tweak's first version, removed by the pane's Reset.
inline constexpr const char* kOldSettingsPath = "/var/mobile/Library/Preferences/com.quillmere.Tintara.plist";
// The preferences folder of the platform, parent of the main settings file.
inline constexpr const char* kSystemPreferencesFolder = "/var/mobile/Library/Preferences";

// The folder of the per-app OverrideFiles, and its parent.
inline constexpr const char* kPreferencesFolder = "/var/mobile/Library/Preferences/Tintara";
inline constexpr const char* kOverridesFolder = "/var/mobile/Library/Preferences/Tintara/Overrides";

// The folder holding the preset index and the folder of the PresetFiles.
inline constexpr const char* kTintaraFolder = "/var/mobile/Library/Tintara";
inline constexpr const char* kPresetsFolder = "/var/mobile/Library/Tintara/Presets";
inline constexpr const char* kPresetIndexPath = "/var/mobile/Library/Tintara/Presets.plist";

// Every file of ours ends so.
inline constexpr std::string_view kFileExtension = ".plist";
// The longest name of one folder entry the file systems take, in bytes.
inline constexpr std::size_t kMaxEntryBytes = 255;
// The longest preset name or app identifier: room left for the extension.
inline constexpr std::size_t kMaxNameBytes = kMaxEntryBytes - kFileExtension.size();

// Whether a preset name or an app's bundle identifier may become one file
// name in a folder of ours: not empty, at most kMaxNameBytes bytes, well-formed
// UTF-8 (it is also shown and written into JSON), no "/" or NUL, and not
// starting with "." (so neither "." nor ".." nor a hidden file). Names that fail
// are refused, never used in a path.
bool isSafeFileName(std::string_view name);
// Why a name fails isSafeFileName, as a phrase after the quoted name ("is
// empty", "is longer than 249 bytes", ...), or nothing when it is safe.
std::optional<std::string> unsafeNameReason(std::string_view name);

// "NAME.plist": a PresetFile's entry in the preset index and in its folder.
std::string presetFileName(std::string_view name);
// The name in a file name of ours or a preset index entry: without its ".plist".
std::string nameOfFile(std::string_view entry);
// The PresetFile and the OverrideFile of a name; the name must be safe.
std::string presetFilePath(std::string_view name);
std::string overrideFilePath(std::string_view app);

}  // namespace layout
