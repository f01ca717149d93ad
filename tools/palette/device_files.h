// The files the settings pane writes on a device, as the palette tools read
// and write them: presets with their index, and per-app override files. Device
// paths; every function works on the device of the current process.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/value.h"

namespace palette {

inline constexpr const char* kPresetsFolder = "/var/mobile/Library/Tintara/Presets";
inline constexpr const char* kPresetIndexPath = "/var/mobile/Library/Tintara/Presets.plist";
inline constexpr const char* kOverridesFolder = "/var/mobile/Library/Preferences/Tintara/Overrides";

// A name that may become one file name in a folder of ours, as the pane
// checks preset names and app identifiers: not empty, no "/" or NUL, not
// starting with ".", at most 249 bytes (room for ".plist").
bool isSafeFileName(std::string_view name);

std::string presetFilePath(const std::string& name);
std::string overrideFilePath(const std::string& app);

// The preset names of the index's "All" list in its order (".plist" removed,
// entries that are not strings skipped); nothing when the index exists but
// cannot be read.
std::optional<std::vector<std::string>> presetIndexNames();
// The apps with an override file, sorted.
std::vector<std::string> overrideApps();

}  // namespace palette
