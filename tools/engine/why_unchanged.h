// Why the tweak leaves a process, or part of a screen, as the app drew it: the
// settings that switch it off there, an override file that gives the colours,
// and colours the view rules keep because they share a Palette colour's hue.
// The preview, the studio and `tintara explain` say these in the same words.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/runtime.h"

namespace scene {

struct Reason {
    std::string code;  // stable name for scripts: see the README's JSON table
    std::string text;  // one sentence for people
};

// The reasons that hold in the current process, read from the tweak's own
// state there (the settings it loaded, its enable test, the app's override
// file). settingsCommand is how the user changes a setting on this device
// ("tintara settings", with "--root DIR" when one was named); launchImages
// adds the launch-image switch (a screen that shows a launch image).
std::vector<Reason> processReasons(const std::string& settingsCommand, bool launchImages = false);

// A light background colour of a screen, with its hue as the keep test
// compares hues (single precision).
struct LightBackground {
    std::string hex;
    float hue = 0;
};

// The light background colours (not dark, not clear, not patterns) of view and
// its descendants, in the current process: run on the "before" screen.
std::vector<LightBackground> lightBackgrounds(rt::id view);

// Those of colours that the keep test leaves alone because their hue equals
// the hue of the Palette's primary or secondary (as the process with the tweak
// resolved them): a light grey such as #efeff4 has the hue of any blue whose
// red equals its green. One reason for all of them; none when there are none.
std::vector<Reason> keptHueReasons(const std::vector<LightBackground>& colours, float primaryHue, float secondaryHue);

// "the two halves are the same: ..." for a preview whose halves do not
// differ, naming the reasons that hold (or that none of them does).
std::string sameHalvesNote(const std::vector<Reason>& reasons);

}  // namespace scene
