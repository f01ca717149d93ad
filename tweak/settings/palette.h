// Palette resolution: the colour of a settings key for an app, from its
// OverrideFile or the SettingsStore, and the hue taken from the app's icon.
#pragma once

#include <string>

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"

namespace tintara {

inline constexpr const char* kDefaultColourValue = "#a1a1a1";
// The icon saturation factor, a single-precision constant widened to double.
inline constexpr double kIconSaturationFactor = static_cast<double>(1.3f);

struct ColourLookup {
    rt::Id colour;
    bool fromOverride = false;
};

// The OverrideFile path of an app, or nothing for an identifier that could
// name a file outside the Overrides folder ("/" in it, ".", "..").
std::optional<std::string> overrideFilePath(const std::string& bundleIdentifier);

// `colorForKey`: a nil bundle identifier means the host process's own.
ColourLookup colorForKey(const std::string& key, const ns::Str& bundleIdentifier = std::nullopt);

// `iconColorForApp`: the hue of the app's icon with the saturation and
// brightness of color; null when icon colours are off, in an enabled
// SpringBoard, or when there is no icon.
rt::Id iconColorForApp(const ns::Str& bundleIdentifier, rt::id color);

// Resolves and stores the Palette of the current process.
void resolvePalette();

}  // namespace tintara
