// The files the settings pane writes on a device, as the palette tools list
// them: the preset index and the per-app override files (their paths and the
// name rule: layout/device_layout.h). Every function works on the device of
// the current process.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layout/device_layout.h"
#include "platform/foundation/value.h"

namespace palette {

// The preset names of the index's "All" list in its order (".plist" removed,
// entries that are not strings skipped); nothing when the index exists but
// cannot be read.
std::optional<std::vector<std::string>> presetIndexNames();
// The apps with an override file, sorted.
std::vector<std::string> overrideApps();

}  // namespace palette
