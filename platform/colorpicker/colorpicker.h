// The colour-picker library's controller PFColorViewController (the build of
// the library that ships with Tintara). It is configured with the key and the
// defaults domain a colour is stored under, and shows a hue and saturation
// wheel, a brightness slider, a swatch of the colour and its hex value. A
// picked colour is stored as "#rrggbb" under the key in the domain's file
// ("/var/mobile/Library/Preferences/<domain>.plist"), after which the picker
// posts the Darwin notification "com.quillmere.Tintara.settingsChanged".
#pragma once

#include <string>

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"

namespace msg {
inline const rt::Message<ns::Str()> key{"key"};
inline const rt::Message<void(ns::Str)> setKey{"setKey:"};
inline const rt::Message<ns::Str()> defaults{"defaults"};
inline const rt::Message<void(ns::Str)> setDefaults{"setDefaults:"};
inline const rt::Message<void(bool)> setUsesAlpha{"setUsesAlpha:"};
inline const rt::Message<void(bool)> setUsesRGB{"setUsesRGB:"};
}  // namespace msg

namespace colorpicker {

inline constexpr const char* kChangeNotification = "com.quillmere.Tintara.settingsChanged";

void registerColorPicker(rt::Runtime& rt);

// What the user does on the picker: chooses a colour (red, green, blue 0-255).
// Stores it and posts the change; answers NO (changing nothing) when the
// picker has no key or domain, or the domain's file exists but cannot be read.
bool pickColour(rt::id picker, unsigned rgb);

// The colour the picker shows ("#rrggbb"), read when it appeared or picked since.
std::string shownColour(rt::id picker);

}  // namespace colorpicker
