// What the pane's preset, override and reset commands do, tap by tap through
// the Tintara pane, as functions the command line and the studio share: the
// same taps, locks, atomic writes, notifications and refusals for both.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>

#include "tools/device/pane_driver.h"

namespace tools {

// What an action did: the JSON its command prints with --json, and the text it
// prints without.
struct PaneOutcome {
    nlohmann::json json;
    std::string text;
};

// verb: "list", "save", "load" or "delete" (name unused for "list"). Shapes:
//   list:   {"presets": [{"name", "primary", "secondary", "text", "oldFormat"}]}
//   save:   {"saved": NAME, "primary", "secondary", "text"}
//   load:   {"loaded": NAME, "primary", "secondary", "text"}
//   delete: {"deleted": NAME}
// Throws PaneError where the pane refuses or fails (an unsafe name, no such preset).
PaneOutcome presetsAction(PaneDriver& pane, const std::string& verb, const std::string& name);

// Saves a preset of the colours given ("primary", "secondary", "text"; the
// device's own for those not given) through the pane's Save Preset: the pane
// captures the device's colours, is handed these instead, and writes the
// preset with its rules (safe names, Untitled names, the index under its lock).
// The device's settings are not changed. A name the index lists already keeps
// one entry. Shape and errors as presetsAction's "save".
PaneOutcome savePresetOf(PaneDriver& pane, const std::string& name, const std::map<std::string, std::string>& chosen);
// Whether the preset index lists a preset of that name.
bool presetListed(PaneDriver& pane, const std::string& name);

// verb: "list", "use" (preset, app) or "clear" (app). Shapes:
//   list:  {"overrides": [{"app", "name", "preset", "primary", "secondary", "text"}]}
//   use:   {"app", "preset", "primary", "secondary", "text"}
//   clear: {"app", "cleared": true|false}
// Throws PaneError for an app that is not listed or a preset that cannot be read.
PaneOutcome overrideAction(PaneDriver& pane, const std::string& verb, const std::string& preset,
                           const std::string& app);

// The pane's Reset row: every preset and override removed, the settings kept.
void resetAction(PaneDriver& pane);

// The installed apps and SpringBoard: [{"bundleIdentifier", "name", "scene",
// "override": {"preset"} | null}], SpringBoard first; "scene" from sceneOf
// (bundle identifier -> the name of its built-in scene).
nlohmann::ordered_json listApps(const std::filesystem::path& root,
                                const std::map<std::string, std::string>& sceneOf);

}  // namespace tools
