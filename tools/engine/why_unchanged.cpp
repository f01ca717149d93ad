/*
 * Gathers the reasons a screen stays as the app drew it and words them for people and scripts.
 * processReasons reads the tweak's state in the current process. lightBackgrounds walks a view
 * tree, and keptHueReasons narrows its result to the colours sharing a Palette hue. sameHalvesNote
 * then condenses a list of reasons into one closing line, so it needs the reasons collected first.
 */
#include "tools/engine/why_unchanged.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "colour/components.h"
#include "platform/foundation/files.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/views/view.h"
#include "tools/palette/contrast.h"
#include "tweak/core/state.h"
#include "tweak/settings/palette.h"
#include "tweak/settings/settings_store.h"

namespace scene {

namespace {

constexpr const char* kSpringBoard = "com.apple.springboard";

// With no settings loaded every switch reads as off, so processReasons then stops at "tweakOff".
bool isOn(const tintara::State& st, const std::string& key) {
    return st.settings && ns::boolValue(ns::objectForKey(*st.settings, key));
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// Another command on the same device as settingsCommand ("tintara settings
// --root DIR" gives "tintara override --root DIR").
std::string toolCommand(const std::string& settingsCommand, const std::string& command) {
    constexpr std::string_view kSettings = "tintara settings";
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. Any other command falls back to plain "tintara " plus the subcommand, without its
    // options.
    if (settingsCommand.rfind(kSettings, 0) != 0) return "tintara " + command;
    return "tintara " + command + settingsCommand.substr(kSettings.size());
}

// The preset an app's override file names, when it names one.
std::string overridePreset(const std::string& app) {
    // No path, an unreadable file and a Preset that is missing or not a string all give an empty
    // string, which makes the caller leave out the "(preset ...)" part.
    const std::optional<std::string> path = tintara::overrideFilePath(app);
    if (!path) return {};
    const std::optional<ns::Dict> file = ns::dictionaryWithContentsOfFile(*path);
    if (!file) return {};
    const ns::Value* preset = ns::objectForKey(*file, "Preset");
    return preset && preset->string() ? *preset->string() : std::string();
}

std::string hexOf(const colour::RGBA& c) {
    // Eight bytes hold "#", six digits and the terminator. That fits only because byte clamps to
    // 0..255: 0.5 becomes 127.5, rounds to 128 and prints as 80. Alpha is not written.
    char buf[8];
    auto byte = [](double x) { return static_cast<int>(std::lround(std::clamp(x, 0.0, 1.0) * 255)); };
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

// Parents come before their subviews, and repeated colours stay in the list. The depth limit
// bounds the recursion: views at depths 0 to 64 are read, deeper ones skipped.
void collectLight(rt::id view, std::vector<LightBackground>& out, int depth) {
    if (!view || depth > 64) return;
    rt::Id c = msg::backgroundColor(view);
    if (c && c.get() != ui::clearColor().get()) {
        const std::optional<colour::RGBA> rgba = colour::rgbaOf(c.get());
        const std::optional<colour::HSBA> hsba = colour::hsbaOf(c.get());
        if (rgba && hsba) {
            // Alpha is dropped so that the colour is judged as if solid. A tie between white and
            // black text counts as dark.
            const colour::RGBA opaque{rgba->r, rgba->g, rgba->b, 1};
            // Dark colours are kept for that alone (white text reads better on them).
            const bool dark = palette::contrastRatio(opaque, {1, 1, 1, 1}) >= palette::contrastRatio(opaque, {0, 0, 0, 1});
            if (!dark) out.push_back({hexOf(*rgba), static_cast<float>(hsba->h)});
        }
    }
    for (const rt::Id& sub : msg::subviews(view)) collectLight(sub.get(), out, depth + 1);
}

}  // namespace

// The first two reasons end the list at once, since nothing later matters when the tweak is absent
// or off. The others add up, so one process can report several.
std::vector<Reason> processReasons(const std::string& settingsCommand, bool launchImages) {
    std::vector<Reason> out;
    const tintara::State* st = tintara::stateOrNull();
    if (!st) {
        out.push_back({"notInjected", "the tweak library is not loaded in this process (not installed on the device)"});
        return out;
    }
    auto change = [&](const std::string& key, const char* value) {
        return "`" + settingsCommand + " set " + key + " " + value + "`";
    };
    if (!isOn(*st, "enabled")) {
        out.push_back({"tweakOff", "the tweak is switched off (setting \"enabled\" is false); " +
                                       change("enabled", "true") + " switches it on"});
        return out;
    }
    // A process without a bundle identifier skips both the app switch and the override check.
    const std::optional<std::string>& app = st->bundleIdentifier;
    // This key works the other way round from "enabled": true excludes the app, so the suggested
    // command sets it to false.
    if (app && isOn(*st, tintara::kDisabledAppPrefix + *app)) {
        const std::string key = tintara::kDisabledAppPrefix + *app;
        if (*app == kSpringBoard)
            out.push_back({"springboardExcluded",
                           "SpringBoard's own views are not recoloured: SpringBoard is excluded by default (setting " +
                               quoted(key) + " is true); " + change(key, "false") + " includes it"});
        else
            out.push_back({"appSwitchedOff", *app + " is switched off (setting " + quoted(key) + " is true); " +
                                                 change(key, "false") + " switches it back on"});
    }
    if (launchImages && !isOn(*st, "colorSplashScreens"))
        out.push_back({"launchImagesOff", "launch images are not coloured (setting \"colorSplashScreens\" is false); " +
                                              change("colorSplashScreens", "true") + " colours them"});
    // st->enabled is the state's own enable test, a separate value from the setting read above.
    // The primary alone decides whether the colours count as coming from an override.
    if (st->enabled && app && tintara::colorForKey("primary").fromOverride) {
        const std::string preset = overridePreset(*app);
        out.push_back({"override", *app + " takes its colours from its override file" +
                                       (preset.empty() ? std::string() : " (preset " + quoted(preset) + ")") +
                                       ", not from the settings; `" + toolCommand(settingsCommand, "override") +
                                       " clear --app " + *app + "` removes it"});
    }
    return out;
}

std::vector<LightBackground> lightBackgrounds(rt::id view) {
    std::vector<LightBackground> out;
    collectLight(view, out, 0);
    return out;
}

std::vector<Reason> keptHueReasons(const std::vector<LightBackground>& colours, float primaryHue, float secondaryHue) {
    std::set<std::string> kept;
    // The hues are compared for exact equality, which relies on both sides being single precision.
    // The set merges views that share a colour and sorts the list by hex.
    for (const LightBackground& c : colours)
        if (c.hue == primaryHue || c.hue == secondaryHue) kept.insert(c.hex);
    if (kept.empty()) return {};
    std::string list;
    for (const std::string& hex : kept) list += (list.empty() ? "" : ", ") + hex;
    // Counts distinct colours, not views: two views in #efeff4 still give the singular wording.
    const bool one = kept.size() == 1;
    return {{"keptHue", std::string("the background") + (one ? " " : "s ") + list +
                            (one ? " keeps its colour" : " keep their colours") +
                            ": the tweak keeps every colour whose hue equals the primary's or the secondary's, and " +
                            (one ? "its hue does" : "theirs do") +
                            " (a light grey such as #efeff4 has the hue of a blue whose red equals its green)"}};
}

std::string sameHalvesNote(const std::vector<Reason>& reasons) {
    std::string codes;
    // An override changes where the colours come from but doesn't stop recolouring, so it can't
    // explain equal halves. Reasons "override" and "keptHue" give "(keptHue, above)"; "override"
    // alone gives the sentence without codes. The word "above" expects the caller to have shown
    // the reasons already.
    for (const Reason& r : reasons)
        if (r.code != "override") codes += (codes.empty() ? "" : ", ") + r.code;
    if (codes.empty()) return "the two halves are the same: nothing on this screen is drawn in a colour the tweak changes";
    return "the two halves are the same (" + codes + ", above)";
}

}  // namespace scene
