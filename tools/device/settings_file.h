// The main settings file of a simulated device as the tool changes it: values
// typed as the Settings pane stores them (Booleans, integers, colour value
// strings), written atomically, then announced with the change notification.
// Used by `tintara settings` and by the scenes' settings step.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/value.h"

namespace tools {

// Why text is not a colour value a setting may hold ("#rrggbb" or
// "#rrggbb:alpha", alpha from 0 to 1); nothing when it is one.
std::optional<std::string> colourValueError(const std::string& text);

// The value key takes for text: a Boolean ("true", "false", "yes", "no", "YES",
// "NO", "1", "0") for switches and "DisabledApp-" keys, an integer for
// "iconColorStyle" and "statusBarStyle", a colour value string for the three
// colours. Nothing, with the reason in error, for a value of the wrong form or
// a key of no known type.
std::optional<ns::Value> typedSetting(const std::string& key, const std::string& text, std::string& error);

// The stored settings of the current process's device, without defaults: empty
// when there is no file; nothing when a file exists but cannot be read.
std::optional<ns::Dict> readStoredSettings();

struct SettingsChange {
    std::vector<std::pair<std::string, ns::Value>> set;
    std::vector<std::string> unset;
};

// Applies change to the stored settings, writes the file and posts
// "com.quillmere.Tintara.settingsChanged" on the device. A file that exists but
// cannot be read is never replaced. Answers the reason when nothing was written.
std::optional<std::string> changeSettings(const SettingsChange& change);

}  // namespace tools
