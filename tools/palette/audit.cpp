#include "tools/palette/audit.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "colour/colour_math.h"
#include "colour/colour_string.h"
#include "colour/components.h"
#include "platform/uikit/drawing/uicolor.h"
#include "tools/device/settings_file.h"
#include "tools/palette/scratch_process.h"
#include "tweak/apps/telegram.h"
#include "tweak/core/derived_colours.h"
#include "tweak/core/state.h"
#include "tweak/springboard/surfaces.h"
#include "tweak/uikit/alerts.h"
#include "tweak/uikit/bars.h"
#include "tweak/uikit/keyboard.h"
#include "tweak/uikit/tables.h"

namespace palette {
namespace {

RGBA rgbaOf(rt::id c) {
    const RGBA v = colour::rgbaOf(c).value_or(colour::opaque(0, 0, 0));
    auto unit = [](double x) { return std::isfinite(x) ? std::clamp(x, 0.0, 1.0) : 0.0; };
    return {unit(v.r), unit(v.g), unit(v.b), unit(v.a)};
}

// c's colour at alpha a.
RGBA at(RGBA c, double a) {
    c.a = a;
    return c;
}

// The dark keyboard of the platform, which the tweak asks for when it colours
// the keyboard: grey key caps, and a blur under a dark grey at alpha 0.8.
constexpr RGBA kDarkKeyCap = colour::opaque(0.35, 0.35, 0.35);
constexpr RGBA kDarkKeyboardGrey{0.11, 0.11, 0.11, 0.8};

struct Colours {
    rt::Id primary, secondary, text;
};

// The Palette as start-up resolves it from stored values: primary and
// secondary normalised, text as it comes.
Colours resolve(const Scheme& s) {
    return {colour::validateColor(colour::colorFromValueString(s.primary)),
            colour::validateColor(colour::colorFromValueString(s.secondary)), colour::colorFromValueString(s.text)};
}

Pair makePair(std::string what, RGBA fg, RGBA bg, bool isText, double required, std::string key) {
    Pair p;
    p.what = std::move(what);
    p.foreground = fg;
    p.background = bg;
    p.ratio = contrastOver(fg, bg);
    p.passes3 = p.ratio >= kLargeTextRatio;
    p.passes45 = p.ratio >= kTextRatio;
    p.passes7 = p.ratio >= kEnhancedRatio;
    p.isText = isText;
    p.required = required;
    p.key = std::move(key);
    return p;
}

// Every pair, without suggestions. Needs a current UI process.
std::vector<Pair> pairsOf(const Scheme& s) {
    const Colours c = resolve(s);
    tintara::State st;
    st.palette = {c.primary, c.secondary, c.text};
    const RGBA primary = at(rgbaOf(c.primary), 1);
    const RGBA text = rgbaOf(c.text), secondary = rgbaOf(c.secondary);
    // Backgrounds are opaque as they show: a shade over the primary it sits in.
    auto shade = [&](const rt::Id& colour) { return composite(rgbaOf(colour), primary); };
    const RGBA tableBackground =
        shade(tintara::primaryShifted(st, tintara::kTableBackgroundLighten, tintara::kTableBackgroundDarken));
    const RGBA headerBackground = shade(colour::darken(c.primary, tintara::kHeaderBackgroundDarken));
    const RGBA selection = shade(colour::lighten(c.primary, tintara::kSelectionLighten));
    const RGBA separator =
        rgbaOf(tintara::primaryShifted(st, tintara::kSeparatorLighten, tintara::kSeparatorDarken));

    std::vector<Pair> out;
    out.push_back(makePair("text on primary (labels, bars, cells)", text, primary, true, kTextRatio, "text"));
    out.push_back(makePair("text on the table background (grouped section titles)", text, tableBackground, true,
                           kTextRatio, "text"));
    out.push_back(makePair("text on section headers and footers", text, headerBackground, true, kTextRatio, "text"));
    out.push_back(makePair("text on a selected cell", text, selection, true, kTextRatio, "text"));
    out.push_back(makePair("faded text on primary (messaging apps' message previews)",
                           rgbaOf(tintara::atAlpha(c.text, tintara::kFadedTextAlpha)), primary, true, kTextRatio,
                           "text"));

    // The status bar over the navigation bar, by the foreground rule of
    // "statusBarStyle": 3 secondary, 4 text, 2 white or black as primary asks;
    // 0 and 5 and above keep the dark content the apps ask for, 1 the light.
    const long long style = s.statusBarStyle;
    RGBA statusFg = colour::opaque(0, 0, 0);
    std::string statusKey = "primary";
    if (style == 3) {
        statusFg = secondary;
        statusKey = "secondary";
    } else if (style == 4) {
        statusFg = text;
        statusKey = "text";
    } else if (style == 2) {
        statusFg = colour::shouldUseLightText(c.primary) ? colour::opaque(1, 1, 1) : colour::opaque(0, 0, 0);
    } else if (style == 1) {
        statusFg = colour::opaque(1, 1, 1);
    }
    out.push_back(makePair("status bar on primary (statusBarStyle " + std::to_string(style) + ")", statusFg, primary,
                           true, kTextRatio, statusKey));

    out.push_back(makePair("secondary on primary (tints, buttons, switches, sliders)", secondary, primary, false,
                           kLargeTextRatio, "secondary"));
    out.push_back(makePair("secondary on the table background", secondary, tableBackground, false, kLargeTextRatio,
                           "secondary"));
    out.push_back(makePair("secondary on section headers and footers", secondary, headerBackground, false,
                           kLargeTextRatio, "secondary"));
    // The selected tab's image and title take the text colour (the tab bar's
    // selectedImageTintColor); the unselected ones the secondary at 0.45,
    // held near what the platform's own grey tabs reach (about 2.9:1; the
    // drawn audit holds them to that ratio less a twentieth).
    out.push_back(makePair("selected tab on the tab bar (text colour)", text, primary, true, kTextRatio, "text"));
    out.push_back(makePair("unselected tabs on the tab bar (secondary at 0.45)",
                           rgbaOf(tintara::atAlpha(c.secondary, tintara::kTabBarButtonUnselectedAlpha)), primary,
                           false, 2.75, "secondary"));
    // Buttons drawn as words in the secondary colour (back buttons, "Edit",
    // links) are text: 4.5:1 on the bars and views they sit on.
    out.push_back(makePair("secondary as text (back buttons, text buttons, links)", secondary, primary, true,
                           kTextRatio, "secondary"));
    // Messages' sent balloons: the secondary darkened 30 under the platform's
    // white balloon text.
    out.push_back(makePair("white text on sent message balloons (secondary darkened 30)", colour::opaque(1, 1, 1),
                           rgbaOf(colour::darken(c.secondary, 30)), true, kTextRatio, "secondary"));
    // Balloons the tweak leaves white (WhatsApp's) under the text colour.
    // Shown for information: with a dark primary no text colour reads on
    // both; the drawn audit names the texts where it shows.
    out.push_back(makePair("text on the white balloons the tweak keeps (WhatsApp)", text, colour::opaque(1, 1, 1),
                           true, 0, "text"));
    // SpringBoard's surfaces (for information, as the two below: only a light
    // primary serves them): primary at 0.6 over the blurred wallpaper (a mid
    // grey stands for it), under SpringBoard's own dark labels and glyphs.
    const RGBA surface = composite(at(primary, tintara::kSurfaceTintAlpha), colour::opaque(0.5, 0.5, 0.55));
    out.push_back(makePair("SpringBoard's dark labels on its tinted surfaces (blur, then primary at 0.6)",
                           colour::opaque(0.11, 0.11, 0.12), surface, true, 0, "primary"));
    // Settings and Calendar keep their own light backgrounds (the background
    // rule does not work there) under the status bar the tweak colours.
    out.push_back(makePair("status bar over the light backgrounds Settings and Calendar keep", statusFg,
                           colour::opaque(0xef / 255.0, 0xef / 255.0, 0xf4 / 255.0), true, 0, statusKey));
    out.push_back(makePair("alert button titles on primary",
                           rgbaOf(colour::darken(c.secondary, tintara::kAlertButtonTitleDarken)), primary, false,
                           kLargeTextRatio, "secondary"));
    // Shown for information: decoration only.
    out.push_back(makePair("separators on the table background", separator, tableBackground, false, 0, "primary"));
    if (s.colorKeyboard) {
        // The keyboard view's translucent primary over the screen's primary,
        // under the dark keyboard's blur tinted with primary.
        const RGBA under = composite(rgbaOf(tintara::atAlpha(c.primary, tintara::kKeyboardBackgroundAlpha)), primary);
        const RGBA keyboard =
            composite(at(primary, tintara::kKeyboardBackdropTintAlpha), composite(kDarkKeyboardGrey, under));
        out.push_back(makePair("keyboard keys on the coloured keyboard", kDarkKeyCap, keyboard, false, 0,
                               "primary"));
    }
    return out;
}

std::string& valueOf(Scheme& s, const std::string& key) {
    return key == "primary" ? s.primary : key == "secondary" ? s.secondary : s.text;
}

// The nearest value of key (same hue, lightness moved) at which every required
// pair that key answers for passes; for primary, which every pair stands on,
// every required pair.
std::optional<Suggestion> fixFor(const Scheme& s, const std::string& key) {
    const std::string old = key == "primary" ? s.primary : key == "secondary" ? s.secondary : s.text;
    const std::string suffix = key == "text" && old.size() > 7 ? old.substr(7) : std::string();
    const std::optional<RGBA> start = rgbOfHex(old.substr(0, 7));
    if (!start) return std::nullopt;
    auto passes = [&](RGBA candidate) {
        Scheme trial = s;
        valueOf(trial, key) = hexOf(candidate) + suffix;
        for (const Pair& p : pairsOf(trial))
            if ((key == "primary" || p.key == key) && !p.passes()) return false;
        return true;
    };
    const std::optional<RGBA> found = nearestPassing(*start, passes);
    if (!found) return std::nullopt;
    return Suggestion{key, hexOf(*found) + suffix};
}

void checkValue(const std::string& key, const std::string& value) {
    if (auto why = tools::colourValueError(value)) throw std::invalid_argument(key + ": " + *why);
}

}  // namespace

bool Audit::textPasses() const {
    return std::all_of(pairs.begin(), pairs.end(), [](const Pair& p) { return !p.isText || p.required == 0 || p.passes45; });
}

bool Audit::passes() const {
    return std::all_of(pairs.begin(), pairs.end(), [](const Pair& p) { return p.passes(); });
}

Auditor::Auditor() : process_(std::make_unique<ScratchProcess>()) {}
Auditor::~Auditor() = default;

std::vector<Pair> Auditor::pairs(const Scheme& scheme) const {
    checkValue("primary", scheme.primary);
    checkValue("secondary", scheme.secondary);
    checkValue("text", scheme.text);
    return pairsOf(scheme);
}

Audit audit(const Scheme& scheme) { return Auditor().audit(scheme); }

Audit Auditor::audit(const Scheme& scheme) const {
    checkValue("primary", scheme.primary);
    checkValue("secondary", scheme.secondary);
    checkValue("text", scheme.text);
    Audit a;
    a.scheme = scheme;
    a.pairs = pairsOf(scheme);
    // Text first, then secondary, each against the colours fixed before it;
    // primary, which moves every pair, only when pairs of its own still fail.
    Scheme fixed = scheme;
    for (const char* key : {"text", "secondary", "primary"}) {
        const auto current = pairsOf(fixed);
        if (std::all_of(current.begin(), current.end(), [&](const Pair& p) { return p.key != key || p.passes(); }))
            continue;
        if (std::optional<Suggestion> fix = fixFor(fixed, key)) {
            valueOf(fixed, key) = fix->value;
            a.fixes.push_back(*fix);
        }
    }
    // Where moving one colour at a time leaves pairs failing (text that must
    // read on the primary and on white balloons alike), the primary moves in
    // lightness, nearest first, with text and secondary fixed anew for each.
    auto allPass = [](const Scheme& t) {
        const auto ps = pairsOf(t);
        return std::all_of(ps.begin(), ps.end(), [](const Pair& p) { return p.passes(); });
    };
    if (!allPass(fixed)) {
        if (const std::optional<RGBA> start = rgbOfHex(scheme.primary.substr(0, 7))) {
            const Oklch o = toOklch(*start);
            std::optional<Scheme> found;
            for (int i = 1; i <= 50 && !found; ++i)
                for (double L : {o.L - i * 0.02, o.L + i * 0.02}) {
                    if (L < 0 || L > 1 || found) continue;
                    Scheme trial = scheme;
                    trial.primary = hexOf(fromOklch({L, o.C, o.h})) +
                                    (scheme.primary.size() > 7 ? scheme.primary.substr(7) : std::string());
                    for (const char* key : {"text", "secondary"})
                        if (std::optional<Suggestion> fix = fixFor(trial, key)) valueOf(trial, key) = fix->value;
                    if (allPass(trial)) found = trial;
                }
            if (found) {
                a.fixes.clear();
                for (const char* key : {"primary", "secondary", "text"})
                    if (valueOf(*found, key) != valueOf(const_cast<Scheme&>(scheme), key))
                        a.fixes.push_back({key, valueOf(*found, key)});
            }
        }
    }
    for (Pair& p : a.pairs) {
        if (p.passes()) continue;
        for (const Suggestion& f : a.fixes)
            if (f.key == p.key) p.suggestion = f;
    }
    return a;
}

Audit applyFixes(const Audit& a) {
    Scheme s = a.scheme;
    for (const Suggestion& f : a.fixes) valueOf(s, f.key) = f.value;
    return audit(s);
}

}  // namespace palette
