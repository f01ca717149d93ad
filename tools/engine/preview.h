// Before/after previews: a scene run twice on a device, in a process without
// the tweak and in one with it, drawn side by side with the Palette under them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/engine/render/renderer.h"
#include "tools/engine/scene.h"

namespace scene {

// Colours to preview instead of the device's settings ("#rrggbb" or
// "#rrggbb:alpha"); the device's own settings file is never changed.
struct PaletteChoice {
    std::optional<std::string> primary, secondary, text;
    bool any() const { return primary || secondary || text; }
};

struct Preview {
    render::Surface before;   // the screen without the tweak
    render::Surface after;    // the screen with the tweak
    render::Surface picture;  // both, titled, with the Palette's swatches
    nlohmann::json reportBefore, reportAfter;
    // The Palette the tweak resolved in the process, as colour value strings;
    // empty when the process is not recoloured (tweak disabled for it).
    std::optional<std::string> primary, secondary, text;
    // With the contrast check: the lines of text on the "after" side below
    // 4.5:1 against what lies under them (pixels of the after image), each
    // outlined in the picture.
    std::vector<render::DrawnText> lowContrast;
    bool checked = false;
};

// Runs scene on the device rooted at root (which must exist). With colours
// chosen, the device is copied to a temporary folder first and the colours are
// written into the copy's settings. A scene that changes settings runs each
// half on a copy of its own, so the device's settings never change. Throws SceneError for a scene that fails
// and std::runtime_error for a device that cannot be used.
Preview makePreview(const Scene& scene, const std::filesystem::path& root, const PaletteChoice& colours,
                    bool checkContrast = false);

// Where the Palette the tweak resolved differs from the colours asked for, one
// sentence each: hidden by the app's override file, or normalised (a hue of
// exactly 0, pure red, becomes 0.5, cyan; alpha dropped).
std::vector<std::string> paletteNotes(const PaletteChoice& asked, const Preview& preview,
                                      const std::optional<std::string>& app, const std::filesystem::path& root);

// "#rrggbb" of a colour, with ":alpha" when the alpha is below 1.
std::string colourValueString(rt::id colour);

}  // namespace scene
