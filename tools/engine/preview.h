// Before/after previews: a scene run twice on a device, in a process without
// the tweak and in one with it, drawn side by side with the Palette under them.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/engine/render/renderer.h"
#include "tools/palette/drawn_contrast.h"
#include "tools/engine/scene.h"
#include "tools/engine/why_unchanged.h"

namespace scene {

// Colours to preview instead of the device's settings ("#rrggbb" or
// "#rrggbb:alpha"); the device's own settings file is never changed.
struct PaletteChoice {
    std::optional<std::string> primary, secondary, text;
    bool any() const { return primary || secondary || text; }
};

// The half of a preview drawn without the tweak, which no colour changes: kept
// by callers that draw "after" again and again for one scene on one device.
struct BeforeHalf {
    std::shared_ptr<cairo_surface_t> image;
    nlohmann::json report;
    std::vector<LightBackground> light;  // for the kept-hue reasons of "after"
    // With the contrast check: its texts and tinted controls, measured.
    std::vector<palette::MeasuredText> texts;
    std::vector<palette::MeasuredShape> shapes;
    bool measured = false;
};

struct Preview {
    render::Surface before;   // the screen without the tweak (empty when a kept BeforeHalf was given)
    render::Surface after;    // the screen with the tweak
    render::Surface picture;  // both, titled, with the Palette's swatches
    nlohmann::json reportBefore, reportAfter;
    // The Palette the tweak resolved in the process, as colour value strings;
    // empty when the process is not recoloured (tweak disabled for it).
    std::optional<std::string> primary, secondary, text;
    // With the contrast check: the drawn audit of the two halves (see
    // tools/palette/drawn_contrast.h): every text and tinted control of the
    // "after" side below what it needs, measured on the finished picture,
    // each outlined in the picture; whether the tweak causes it.
    palette::Verdict verdict;
    bool checked = false;
    // Why the tweak leaves the screen, or part of it, as the app drew it
    // (see why_unchanged.h), and whether the two halves are the very same pixels.
    std::vector<Reason> reasons;
    bool sameHalves = false;
    // The "before" half, to give to the next preview of the same scene and device.
    std::shared_ptr<const BeforeHalf> beforeHalf;
};

// How a preview is made beyond its colours.
struct PreviewOptions {
    bool checkContrast = false;
    // Run on a private copy of the device even without colours chosen, so
    // that not even the tweak's folders are made on it (the user's own device).
    bool privateCopy = false;
    // How the reasons tell the user to change a setting on this device.
    std::string settingsCommand = "tintara settings";
    // The "before" half of an earlier preview of this scene on this device:
    // the scene is then run only with the tweak.
    std::shared_ptr<const BeforeHalf> before;
    // Draw the titled picture of both halves (Preview::picture); off for
    // callers that show the halves themselves.
    bool compose = true;
};

// Runs scene on the device rooted at root (which must exist). With colours
// chosen, the device is copied to a temporary folder first and the colours are
// written into the copy's settings. A scene that changes settings runs each
// half on a copy of its own, so the device's settings never change. Throws SceneError for a scene that fails
// and std::runtime_error for a device that cannot be used.
Preview makePreview(const Scene& scene, const std::filesystem::path& root, const PaletteChoice& colours,
                    bool checkContrast = false);
Preview makePreview(const Scene& scene, const std::filesystem::path& root, const PaletteChoice& colours,
                    const PreviewOptions& options);

// Every note of a preview for people, in order: the palette notes, the
// reasons (a switch that is off only when the halves do not differ), and the
// note on halves that do not differ.
std::vector<std::string> previewNotes(const PaletteChoice& asked, const Preview& preview,
                                      const std::optional<std::string>& app, const std::filesystem::path& root);

// Where the Palette the tweak resolved differs from the colours asked for, one
// sentence each: hidden by the app's override file, or normalised (a hue of
// exactly 0, pure red, becomes 0.5, cyan; alpha dropped).
std::vector<std::string> paletteNotes(const PaletteChoice& asked, const Preview& preview,
                                      const std::optional<std::string>& app, const std::filesystem::path& root);

// "#rrggbb" of a colour, with ":alpha" when the alpha is below 1.
std::string colourValueString(rt::id colour);

}  // namespace scene
