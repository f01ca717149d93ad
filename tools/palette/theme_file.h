// The theme file: one versioned JSON document with everything a user sets, to
// carry a theme from one device to another.
//
//   {
//     "format": "tintara-theme", "version": 1,
//     "settings": {"enabled": true, "statusBarStyle": 2, ...},   // switches and numbers
//     "colours": {"primary": "#10b6ec", "secondary": "#ce5417", "text": "#121910"},
//     "presets": [{"name": "Ocean", "colours": {...}, "settings": {...}}, ...],
//     "currentPreset": "Ocean",                                  // optional
//     "overrides": [{"app": "net.whatsapp.WhatsApp", "preset": "Ocean", "colours": {...},
//                    "settings": {...}}, ...]
//   }
//
// "settings" and "colours" hold the keys stored in the main settings file (no
// defaults added); a preset or override keeps every key its file stores, so
// an export imported on a fresh device gives the same files. Presets are in
// the order of the preset index.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/value.h"
#include "platform/host/process.h"

namespace palette {

inline constexpr int kThemeVersion = 1;
inline constexpr const char* kThemeFormat = "tintara-theme";

// A theme file that cannot be imported; what names the place ("presets[2].name: ...").
struct ThemeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ThemePreset {
    std::string name;
    ns::Dict file;  // the PresetFile's dictionary
};
struct ThemeOverride {
    std::string app;
    ns::Dict file;  // the OverrideFile's dictionary ("Preset" included)
};
struct Theme {
    ns::Dict settings;  // the main settings file's dictionary
    std::vector<ThemePreset> presets;
    std::optional<std::string> currentPreset;
    std::vector<ThemeOverride> overrides;
};

// The theme of the device of the current process. Keys of unknown type and
// entries that cannot be read are left out, each said in notices.
Theme readTheme(std::vector<std::string>& notices);
nlohmann::ordered_json themeJson(const Theme& theme);

// Parses and validates a whole theme document: format and version, value
// types, colour values, safe preset names and app identifiers, no duplicates.
// Throws ThemeError naming the first fault.
Theme parseTheme(const nlohmann::json& doc);
// The same from a host file, read bounded and only when regular.
Theme readThemeFile(const std::filesystem::path& file);

// One file an import writes.
struct ThemeChange {
    std::string path;   // device path
    std::string action; // "create", "change" or "unchanged"
};

// What importing theme into the device of the current process would write.
std::vector<ThemeChange> plannedChanges(const Theme& theme);
// Writes theme into the device of the current process: the settings file
// (keys in the theme set, others kept), each preset file, the preset index
// (its entries kept, the theme's added in order), each override file; every
// write atomic under the file's lock. Then posts the settings-changed
// notification. Throws ThemeError when a write fails or a file to be updated
// cannot be read (nothing after it is written).
std::vector<ThemeChange> importTheme(const Theme& theme);

}  // namespace palette
