// tintara check: the contrast of every pair of colours the tweak puts together,
// for the Palette a process would get, with the nearest passing colours and
// --fix to store them.
#include <cstdio>
#include <iostream>
#include <optional>

#include <nlohmann/json.hpp>

#include "layout/device_layout.h"
#include "platform/foundation/files.h"
#include "platform/host/process.h"
#include "tools/cli/commands.h"
#include "tools/device/colour_input.h"
#include "tools/device/colour_json.h"
#include "tools/device/device.h"
#include "tools/device/settings_file.h"
#include "tools/device/shown_text.h"
#include "tools/engine/preview.h"
#include "tools/engine/scene.h"
#include "tools/palette/audit.h"
#include "tools/palette/contrast.h"
#include "tools/palette/vision.h"
#include "tools/palette/drawn/drawn_audit.h"
#include "tools/device/temp_folder.h"
#include "tools/palette/device_files.h"
#include "tweak/core/state.h"
#include "tweak/settings/palette.h"
#include "tweak/settings/settings_store.h"

namespace tools {
namespace {

using Json = nlohmann::ordered_json;

// The parsed command line. An empty string means that the option was not given; runCheck has no
// other mark for it.
struct CheckArgs {
    std::string root, app, scene, primary, secondary, text;
    bool all = false, fix = false, json = false, cvd = false;
};

// One audited palette and where it came from, so that a fix goes back there.
struct Subject {
    std::string source;  // "settings", "override", "preset" or "given"
    std::string name;    // the app of an override, the preset's name
    std::string path;    // the device file a fix is written to; empty for "given"
    // The colours being judged. Once new ones have been stored, they replace the old ones here, so
    // reports show what the file now holds.
    palette::Scheme scheme;
    // Filled in by runCheck's loop over the subjects, not when the subject is made. It stays as
    // default-constructed when palette::audit rejects the scheme.
    palette::Audit audit;
    // Set only after writeFixes has succeeded, so it never announces colours that did not reach
    // the file.
    bool fixed = false;
};

Json suggestionJson(const palette::Suggestion& s) { return {{"key", s.key}, {"value", s.value}}; }

Json auditJson(const Subject& s) {
    const Json pairs = palette::pairsJson(s.audit.pairs);
    // Starts as an explicit array, so a subject without suggestions is printed with [] and not
    // with null.
    Json fixes = Json::array();
    for (const palette::Suggestion& f : s.audit.fixes) fixes.push_back(suggestionJson(f));
    // The JSON library turns a braced list into an object when each element is a pair that begins
    // with a string, and into an array otherwise. Adding an element of another shape to one of
    // these lists would change the kind of the whole list. An absent name becomes null, not an
    // empty string.
    return {{"source", s.source},
            {"name", s.name.empty() ? Json(nullptr) : Json(s.name)},
            {"palette",
             {{"primary", s.scheme.primary},
              {"secondary", s.scheme.secondary},
              {"text", s.scheme.text},
              {"statusBarStyle", s.scheme.statusBarStyle},
              {"colorKeyboard", s.scheme.colorKeyboard}}},
            {"pairs", pairs},
            {"textPasses", s.audit.textPasses()},
            {"passes", s.audit.passes()},
            {"fixes", fixes},
            {"fixed", s.fixed}};
}

void printAudit(const Subject& s) {
    std::cout << s.source << (s.name.empty() ? "" : " " + s.name) << ": primary " << s.scheme.primary << "  secondary "
              << s.scheme.secondary << "  text " << s.scheme.text << (s.fixed ? "  (fixed)" : "") << "\n"
              << "  ratio   3:1  4.5:1  7:1  pair\n";
    // printf and std::cout write to the same output in turn here. Their order holds because the
    // standard streams are synchronised with stdio by default; switching that off would mix up the
    // lines.
    for (const palette::Pair& p : s.audit.pairs) {
        // A pair with a required ratio of 0 has no limit to miss, so it is never marked FAILS,
        // whatever its ratio columns say.
        std::printf("  %5.2f   %-4s %-6s %-4s %s%s%s\n", p.ratio, p.passes3 ? "ok" : "--", p.passes45 ? "ok" : "--",
                    p.passes7 ? "ok" : "--", p.what.c_str(), p.isText ? " [text]" : "",
                    p.passes() ? "" : p.required == 0 ? "" : "  FAILS");
        if (p.suggestion)
            std::printf("                          try %s %s\n", p.suggestion->key.c_str(), p.suggestion->value.c_str());
    }
    if (s.audit.textPasses())
        std::cout << "  every text pair reaches 4.5:1\n";
    else if (!s.fixed)
        std::cout << "  text pairs below 4.5:1" << (s.audit.fixes.empty() ? "" : "; --fix stores the suggestions") << "\n";
    else
        std::cout << "  text pairs below 4.5:1 even after the fix\n";
}

// The fallback is for a key that is absent or holds something other than a string. A stored string
// is returned as it stands, with no check that it is a colour.
std::string stringSetting(const ns::Dict& d, const char* key, const std::string& fallback) {
    const ns::Value* v = ns::objectForKey(d, key);
    return v && v->string() ? *v->string() : fallback;
}

// A colour as the tweak would read it, in the form the audit takes: stored
// values that are not "#rrggbb[:alpha]" are read by the tweak's own rules and
// shown as the colour it makes of them.
std::string auditable(const std::string& value, rt::id resolved, const char* key) {
    // colourValueError gives nothing for a well-formed value, which then goes through untouched,
    // its alpha part included. Only other values are replaced by the resolved colour.
    if (!colourValueError(value)) return value;
    const std::string read = scene::colourValueString(resolved);
    // Callers pass an empty string for a key that is not stored, and that needs no notice. The
    // notice goes to stderr, which leaves stdout to the one object that --json promises.
    if (!value.empty())
        std::cerr << "tintara: notice: the stored " << key << " \"" << shownText(value)
                  << "\" is not a colour value; checked as the tweak reads it, " << read << "\n";
    return read;
}

// Writes fixes into the dictionary file at path under its lock, then posts
// the change notification as the pane does.
bool writeFixes(const std::string& path, const std::vector<palette::Suggestion>& fixes, std::string& error) {
    // The callback gets the file's present contents and sets just the suggested keys, so other
    // settings in the file are kept. Building a dictionary from scratch here would lose them.
    const ns::UpdateResult r = ns::updateFile(path, [&](ns::Dict& d) {
        for (const palette::Suggestion& f : fixes) d[f.key] = f.value;
        return true;
    });
    // Anything but Written counts as failure. The message tells a file that could not be read, and
    // was therefore left alone, from one that could not be written.
    if (r != ns::UpdateResult::Written) {
        error = r == ns::UpdateResult::Unreadable ? path + " cannot be read; not changing it" : "cannot write " + path;
        return false;
    }
    // Posted only after a successful write, so listeners that reload find the new values. It goes
    // through the current process, so the caller must have a process scope open.
    platform::Process::current().device().post(tintara::kSettingsChangedNotification);
    return true;
}

// Hands over the three colours only; statusBarStyle and colorKeyboard of the scheme do not travel
// with the choice.
scene::PaletteChoice choiceOf(const palette::Scheme& s) {
    scene::PaletteChoice c;
    c.primary = s.primary;
    c.secondary = s.secondary;
    c.text = s.text;
    return c;
}

// The primary moved by the smallest step of one byte that gives it a hue of
// its own, away from the hues of the colours kept for sharing it (a light
// grey whose red equals its green has the hue of such a blue).
std::optional<std::string> hueNudged(const std::string& primary, const std::vector<double>& keptHues) {
    // The first seven characters are "#rrggbb". Whatever follows, such as an alpha part, is left
    // out of the arithmetic and put back on the result.
    const std::optional<palette::RGBA> c = palette::rgbOfHex(primary.substr(0, 7));
    if (!c) return std::nullopt;
    int v[3] = {static_cast<int>(std::lround(c->r * 255)), static_cast<int>(std::lround(c->g * 255)),
                static_cast<int>(std::lround(c->b * 255))};
    // The usual hue formula in degrees. For #10b6ec the bytes are 16, 182 and 236: blue is largest
    // and the spread is 220, so h = (16 - 182) / 220 + 4 = 3.245, or about 194.7 degrees. A grey
    // has no spread and gives 0, which the search below refuses.
    auto hueOf = [](const int x[3]) {
        const double r = x[0] / 255.0, g = x[1] / 255.0, b = x[2] / 255.0;
        const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
        if (d <= 0) return 0.0;
        double h = mx == r ? std::fmod((g - b) / d, 6.0) : mx == g ? (b - r) / d + 2 : (r - g) / d + 4;
        if (h < 0) h += 6;
        return h * 60;
    };
    // Tries red, green and blue in that order, each one up and then one down, and takes the first
    // that does not clash. With #e0e0f0 and a kept hue of 240, red + 1 gives 225, 224, 240: h = 1
    // / 16 + 4, a hue of 243.75, so the answer is #e1e0f0.
    for (int channel : {0, 1, 2})
        for (int step : {1, -1}) {
            int t[3] = {v[0], v[1], v[2]};
            t[channel] += step;
            // A channel already at 0 or 255 cannot move further that way; without this the hex
            // form would no longer have two digits per channel.
            if (t[channel] < 0 || t[channel] > 255) continue;
            // Both sides of the comparison are scaled to 0..1 and narrowed to float, so hues that
            // differ only beyond float precision count as the same.
            const float h = static_cast<float>(hueOf(t) / 360.0);
            bool clash = h == 0.0f;  // a hue of exactly 0 is read as cyan
            for (double kept : keptHues) clash = clash || h == static_cast<float>(kept / 360.0);
            if (clash) continue;
            // Seven characters and the terminating zero.
            char buf[8];
            std::snprintf(buf, sizeof buf, "#%02x%02x%02x", t[0], t[1], t[2]);
            return std::string(buf) + primary.substr(std::min<std::size_t>(7, primary.size()));
        }
    // Reached when each of the six neighbours is out of range or clashes. The caller then goes on
    // with the primary unchanged.
    return std::nullopt;
}

// What --fix found for the drawn audit: the colours to store (each verified by
// drawing every scene again) or, when none passes, the best try and what
// still fails with it.
struct DrawnFix {
    palette::Scheme scheme;               // the colours tried last (stored when verified)
    // The difference from the scheme the search started with, not from the previous try, so it can
    // be written to the file as it is. Empty when no try did better than the start.
    std::vector<palette::Suggestion> changes;
    palette::DeviceVerdict verdict;       // of scheme, drawn
    bool verified = false;                // every scene passes with scheme
    std::vector<std::string> why;         // what each change answers
};

// Compares the strings, so a change in the alpha part alone counts too. Colours that did not
// change are left out and their keys in the file stay untouched.
std::vector<palette::Suggestion> changesBetween(const palette::Scheme& from, const palette::Scheme& to) {
    std::vector<palette::Suggestion> out;
    if (from.primary != to.primary) out.push_back({"primary", to.primary});
    if (from.secondary != to.secondary) out.push_back({"secondary", to.secondary});
    if (from.text != to.text) out.push_back({"text", to.text});
    return out;
}

// Tries, in order, the hue step (when colours are kept for sharing the
// primary's hue), then the pair model's suggestions on top of it, drawing
// every scene for each; keeps the first that passes, else the try with the
// fewest failures.
DrawnFix findDrawnFix(palette::DrawnAuditor& auditor, const palette::Scheme& start,
                      const palette::DeviceVerdict& first, const palette::AuditScope& scope) {
    // The starting scheme is the first best, with the verdict the caller has already drawn. A try
    // replaces it only by causing strictly fewer failures, so the search cannot end with a worse
    // palette than it was given.
    DrawnFix best{start, {}, first, first.passes(), {}};
    std::vector<double> keptHues;
    for (const palette::SceneVerdict& sv : first.scenes)
        for (const palette::KeptColour& k : sv.kept)
            if (k.key == "primary") keptHues.push_back(k.hueDegrees);
    std::vector<std::pair<palette::Scheme, std::vector<std::string>>> tries;
    // Stays equal to the start when no colours are kept or no free hue is found, and the pair
    // suggestions then build on the start itself.
    palette::Scheme nudged = start;
    std::vector<std::string> why;
    if (!keptHues.empty())
        if (std::optional<std::string> p = hueNudged(start.primary, keptHues)) {
            nudged.primary = *p;
            why.push_back("primary " + *p + ": a hue of its own, so the platform's light greys take the primary");
            tries.push_back({nudged, why});
        }
    // The pair model's suggestions, applied until they settle.
    palette::Scheme suggested = nudged;
    std::vector<std::string> suggestedWhy = why;
    // Changing one colour alters every pair it takes part in, so the pairs are audited again after
    // each round. Three rounds bound the loop in case the suggestions keep moving; whatever stands
    // then is still judged by drawing.
    for (int round = 0; round < 3; ++round) {
        const palette::Audit pairs = palette::audit(suggested);
        if (pairs.fixes.empty()) break;
        for (const palette::Suggestion& f : pairs.fixes) {
            (f.key == "primary" ? suggested.primary : f.key == "secondary" ? suggested.secondary : suggested.text) = f.value;
            // The first failing pair that names this key serves as the reason; one is enough for
            // the report.
            for (const palette::Pair& p : pairs.pairs)
                if (!p.passes() && p.key == f.key) {
                    suggestedWhy.push_back(f.key + " " + f.value + ": " + p.what);
                    break;
                }
        }
    }
    // Without a difference from the nudged scheme this try would draw the same colours a second
    // time, or the start again.
    if (suggested.primary != nudged.primary || suggested.secondary != nudged.secondary || suggested.text != nudged.text)
        tries.push_back({suggested, suggestedWhy});
    for (const auto& [scheme, reasons] : tries) {
        // Each audit draws the scenes in scope again, which makes it the costly step. That is why
        // the loop stops at the first scheme that passes.
        palette::DeviceVerdict v = auditor.audit(choiceOf(scheme), scope);
        if (v.caused() < best.verdict.caused())
            best = {scheme, changesBetween(start, scheme), std::move(v), false, reasons};
        if (best.verdict.passes()) break;
    }
    // Then each colour in turn moved in lightness (hue kept), nearest first,
    // every step drawn: the first value with which every scene passes, else
    // the one that leaves fewest failures.
    for (const char* key : {"secondary", "text", "primary"}) {
        if (best.verdict.passes()) break;
        // Begins from the best scheme so far, so gains add up: if a new secondary helped but was
        // not enough, the text colour is searched with that secondary in place.
        palette::Scheme base = best.scheme;
        // Refers into base, which is not changed below; each trial is a copy with this one colour
        // replaced.
        std::string& slot = key == std::string("primary") ? base.primary
                            : key == std::string("secondary") ? base.secondary : base.text;
        // The part after "#rrggbb" is carried over unchanged, so moving the lightness does not
        // drop a stored alpha.
        const std::string suffix = slot.size() > 7 ? slot.substr(7) : std::string();
        const std::optional<palette::RGBA> from = palette::rgbOfHex(slot.substr(0, 7));
        if (!from) continue;
        const palette::Oklch o = palette::toOklch(*from);
        std::optional<std::pair<palette::Scheme, palette::DeviceVerdict>> found;
        // Steps of 0.05 in both directions, the lighter one first; twenty of them cover the whole
        // range from either end. With a lightness of 0.93 the upward values are 0.98 and then
        // 1.03, which is clamped to 1. At the third step the previous value was already past 1, so
        // that direction is skipped and white is not drawn twice.
        for (int i = 1; i <= 20 && !(found && found->second.passes()); ++i)
            for (double L : {o.L + i * 0.05, o.L - i * 0.05}) {
                // The ends themselves once a step passes them, then no further.
                if ((L > 1 && o.L + (i - 1) * 0.05 >= 1) || (L < 0 && o.L - (i - 1) * 0.05 <= 0)) continue;
                L = std::clamp(L, 0.0, 1.0);
                palette::Scheme trial = base;
                (key == std::string("primary") ? trial.primary
                 : key == std::string("secondary") ? trial.secondary : trial.text) =
                    palette::hexOf(palette::fromOklch({L, o.C, o.h})) + suffix;
                palette::DeviceVerdict v = auditor.audit(choiceOf(trial), scope);
                // The bar is the best trial for this colour, or the overall best before there is
                // one. An equal count does not replace it, so among equals the value nearest to
                // the original lightness stays.
                const int have = found ? found->second.caused() : best.verdict.caused();
                if (v.caused() < have) found = {{trial, std::move(v)}};
                if (found && found->second.passes()) break;
            }
        if (found) {
            // The earlier reasons are copied before best is replaced, because those changes are
            // still part of the scheme found here.
            std::vector<std::string> reasons = best.why;
            const std::string value = key == std::string("primary") ? found->first.primary
                                      : key == std::string("secondary") ? found->first.secondary : found->first.text;
            reasons.push_back(std::string(key) + " " + value + ": found by drawing every scene again");
            // The changes are counted from start again, so they cover the earlier steps as well as
            // this colour.
            best = {found->first, changesBetween(start, found->first), std::move(found->second), false, reasons};
        }
    }
    // Set once, at the end, from the verdict that belongs to the scheme kept; the false given
    // while best was being replaced is only provisional.
    best.verified = best.verdict.passes();
    return best;
}

// Where the tweak's accents stop being told apart with a colour-vision
// deficiency: the Palette's secondary against its primary (tints, buttons,
// switches on against off), the sent balloons against the screen, the
// selected tab against the others, and every tinted control as drawn against
// what lies around it. Only pairs that normal vision tells apart.
struct VisionFinding {
    palette::Deficiency deficiency;
    // The scene is empty for a finding that comes from the pair model and not from a drawn
    // control.
    std::string what, scene;
    palette::RGBA a, b;
    // distance is measured as seen with the deficiency, normal without one. A finding has the
    // first below kTellApart and the second at or above it.
    double distance = 0, normal = 0;
};

std::vector<VisionFinding> visionFindings(const palette::Audit& pairs, const palette::DeviceVerdict& drawn) {
    std::vector<std::tuple<std::string, std::string, palette::RGBA, palette::RGBA>> candidates;
    // Finds a pair by the start of its description and returns the first match. The texts used
    // below must therefore agree with those palette::audit writes: a reworded description gives
    // null here, and its candidate is silently left out. The pointers stay valid because pairs is
    // not changed.
    auto pair = [&](const std::string& prefix) -> const palette::Pair* {
        for (const palette::Pair& p : pairs.pairs)
            if (p.what.rfind(prefix, 0) == 0) return &p;
        return nullptr;
    };
    if (const palette::Pair* p = pair("secondary on primary"))
        candidates.emplace_back("secondary against primary (tints, buttons, switches on against off)", "",
                                p->foreground, p->background);
    // Both backgrounds are taken, not the text colours: the balloon is what lies behind the white
    // text, the screen what lies behind the ordinary text.
    if (const palette::Pair* p = pair("white text on sent message balloons"))
        if (const palette::Pair* q = pair("text on primary"))
            candidates.emplace_back("sent balloons against the screen (secondary darkened 30 on primary)", "",
                                    p->background, q->background);
    // The unselected colour is composited over its background first, since the distance has to be
    // taken between colours as they appear on the screen.
    if (const palette::Pair* sel = pair("selected tab"))
        if (const palette::Pair* un = pair("unselected tabs"))
            candidates.emplace_back("the selected tab against the others", "", sel->foreground,
                                    palette::composite(un->foreground, un->background));
    for (const palette::SceneVerdict& s : drawn.scenes)
        for (const palette::MeasuredShape& m : s.verdict.shapesShown)
            candidates.emplace_back(m.what + " against what lies around it", s.scene, m.foreground, m.background);
    std::vector<VisionFinding> out;
    // The normal distance is checked first, so colours that look alike to everyone are not blamed
    // on a deficiency. Each deficiency is then judged by itself, and one candidate can give
    // several findings.
    for (const auto& [what, scene, a, b] : candidates) {
        const double normal = palette::chromaDistance(a, b);
        if (normal < palette::kTellApart) continue;
        for (palette::Deficiency d : palette::kDeficiencies) {
            const double seen = palette::chromaDistance(a, b, d);
            if (seen < palette::kTellApart) out.push_back({d, what, scene, a, b, seen, normal});
        }
    }
    return out;
}

Json visionJson(const std::vector<VisionFinding>& findings) {
    Json list = Json::array();
    // The scene is null for pair-model findings. The two colours become a plain array, since a
    // list of two strings does not have the shape of an object.
    for (const VisionFinding& f : findings)
        list.push_back({{"deficiency", palette::nameOf(f.deficiency)},
                        {"what", f.what},
                        {"scene", f.scene.empty() ? Json(nullptr) : Json(f.scene)},
                        {"colours", {palette::hexOf(f.a), palette::hexOf(f.b)}},
                        {"distance", f.distance},
                        {"normal", f.normal}});
    return {{"threshold", palette::kTellApart}, {"findings", list}};
}

void printVision(const std::vector<VisionFinding>& findings) {
    std::cout << "colour vision (Machado 2009, full severity; told apart at " << palette::kTellApart
              << " in OKLab's a-b plane):\n";
    if (findings.empty()) std::cout << "  the accents stay apart for protanopia, deuteranopia and tritanopia\n";
    // The strings built inside the call live until printf returns, so their c_str() pointers are
    // valid for the whole line. The same holds for the calls in printDrawn.
    for (const VisionFinding& f : findings)
        std::printf("  %-12s %.3f (normal %.3f)  %s %s  %s%s\n", palette::nameOf(f.deficiency).c_str(), f.distance,
                    f.normal, palette::hexOf(f.a).c_str(), palette::hexOf(f.b).c_str(), f.what.c_str(),
                    f.scene.empty() ? "" : (" in " + f.scene).c_str());
}

// Prints the totals over all scenes, then details for the scenes that have any. Failures the
// platform shows without the tweak are listed too, but marked, so they are not taken for ones a
// palette change should cure.
void printDrawn(const palette::DeviceVerdict& v) {
    std::cout << "  drawn: " << v.scenes.size() << " scene" << (v.scenes.size() == 1 ? "" : "s") << ", "
              << v.texts() << " texts measured; " << v.caused() << " below what they need because of the tweak, "
              << v.platform() << " the platform has without it\n";
    for (const palette::SceneVerdict& s : v.scenes) {
        // Kept colours alone are enough to list a scene, even when nothing in it fails, because
        // they explain why a colour was left as it was.
        if (s.verdict.failing.empty() && s.verdict.failingShapes.empty() && s.kept.empty()) continue;
        std::cout << "  " << s.scene << (s.app ? " (" + *s.app + ")" : "") << ": " << s.verdict.caused()
                  << " caused by the tweak\n";
        // Each line gives the measured ratio, the ratio needed, the text in quotes, both colours
        // and the rectangle in pixels.
        for (const palette::TextFinding& f : s.verdict.failing) {
            std::printf("    %5.2f / %.1f  %-24s %s on %s  at %.0f,%.0f %.0fx%.0f px%s\n", f.text.ratio,
                        f.text.required, ("\"" + shownText(f.text.text) + "\"").c_str(),
                        palette::hexOf(f.text.foreground).c_str(), palette::hexOf(f.text.background).c_str(),
                        f.text.rect.x, f.text.rect.y, f.text.rect.width, f.text.rect.height,
                        f.causedByTweak ? "" : "  (the platform's, without the tweak too)");
        }
        for (const palette::ShapeFinding& f : s.verdict.failingShapes)
            std::printf("    %5.2f / %.1f  %-24s %s on %s  at %.0f,%.0f %.0fx%.0f px%s\n", f.shape.ratio,
                        f.shape.required, f.shape.what.c_str(), palette::hexOf(f.shape.foreground).c_str(),
                        palette::hexOf(f.shape.background).c_str(), f.shape.rect.x, f.shape.rect.y,
                        f.shape.rect.width, f.shape.rect.height,
                        f.causedByTweak ? "" : "  (the platform's, without the tweak too)");
        for (const palette::KeptColour& k : s.kept) std::cout << "    kept: " << k.why << "\n";
    }
}

// Returns 0 when everything judged passes, 1 for a failed check or an error while running, and
// kExitUsage for arguments that make no sense. Notices and errors go to stderr, the report to
// stdout.
int runCheck(const CheckArgs& a) {
    palette::Scheme given;
    bool anyGiven = false, allGiven = true;
    // Each entry ties an option to its place in given and to its name for messages. One missing
    // colour clears allGiven, one present sets anyGiven; with only some of the three, the others
    // are read from the device.
    for (auto [value, slot, name] : {std::tuple{&a.primary, &given.primary, "--primary"},
                                     std::tuple{&a.secondary, &given.secondary, "--secondary"},
                                     std::tuple{&a.text, &given.text, "--text"}}) {
        if (value->empty()) {
            allGiven = false;
            continue;
        }
        ColourInput c = readColourInput(*value);
        if (!c.value) {
            std::cerr << "tintara: " << name << ": " << c.error << "\n";
            return kExitUsage;
        }
        // The notice shows how an input written in another form was understood, since the
        // rewritten value is the one that gets checked.
        if (c.rewritten) std::cerr << "tintara: notice: " << name << " " << *value << " read as " << *c.value << "\n";
        *slot = *c.value;
        anyGiven = true;
    }
    // Refused before a device is opened, so this mistake cannot change a file.
    if (anyGiven && a.fix) {
        std::cerr << "tintara: --fix stores into the device's files; it cannot be combined with colours given\n";
        return kExitUsage;
    }

    std::vector<Subject> subjects;
    // Declared before the scope on purpose: locals are destroyed in reverse order, so the scope
    // ends while the device that owns its process still exists.
    std::unique_ptr<platform::Device> device;
    std::optional<platform::Process::Scope> scope;
    try {
        // Colours given in full with no device named need no device at all.
        if (!(allGiven && a.root.empty() && !a.all)) {
            device = openDevice(deviceRoot(a.root));
            // Without --app a process is still launched, under "none", because the tweak's state
            // and settings are read from inside a running process.
            platform::Process& p = device->launch(bundleArgument(a.app.empty() ? "none" : a.app));
            scope.emplace(p);
            tintara::State* st = tintara::stateOrNull();
            if (!st) {
                std::cerr << "tintara: the tweak library is not installed on the device\n";
                return 1;
            }
            const ns::Dict settings = tintara::loadSettings();
            Subject s;
            s.scheme.statusBarStyle = ns::longLongValue(ns::objectForKey(settings, "statusBarStyle"));
            s.scheme.colorKeyboard = ns::boolValue(ns::objectForKey(settings, "colorKeyboard"));
            // The name is checked before it becomes part of a path, and && keeps the file test
            // from running on a name that was refused.
            const bool overridden = !a.app.empty() && a.app != "none" && layout::isSafeFileName(a.app) &&
                                    ns::fileExistsAtPath(layout::overrideFilePath(a.app));
            s.source = overridden ? "override" : "settings";
            s.name = overridden ? a.app : "";
            s.path = overridden ? layout::overrideFilePath(a.app) : layout::kSettingsPath;
            // The resolved colours are taken first and then mostly replaced by the stored strings.
            // They remain in use where a stored value is missing or malformed, and for all three
            // colours when iconColorStyle is set and no override applies.
            if (!st->palette.empty()) {
                s.scheme.primary = scene::colourValueString(st->palette.primary);
                s.scheme.secondary = scene::colourValueString(st->palette.secondary);
                s.scheme.text = scene::colourValueString(st->palette.text);
                // The stored values themselves where they are well formed, so
                // that a fix moves what the user chose.
                const ns::Dict source =
                    overridden ? ns::dictionaryWithContentsOfFile(s.path).value_or(ns::Dict{}) : settings;
                const bool iconHues = !overridden && ns::intValue(ns::objectForKey(settings, "iconColorStyle")) != 0;
                if (!iconHues) {
                    s.scheme.primary = auditable(stringSetting(source, "primary", ""), st->palette.primary, "primary");
                    s.scheme.secondary = auditable(stringSetting(source, "secondary", ""), st->palette.secondary, "secondary");
                    s.scheme.text = auditable(stringSetting(source, "text", ""), st->palette.text, "text");
                }
            } else {
                std::cerr << "tintara: notice: the process is not recoloured (the tweak is off for it); "
                             "checking the stored colours\n";
                // There is no resolved palette to fall back on in this branch, so each missing
                // colour gets its own default. Stored strings are taken unchecked; one that
                // palette::audit rejects is reported in the loop further down.
                s.scheme.primary = stringSetting(settings, "primary", "#10b6ec");
                s.scheme.secondary = stringSetting(settings, "secondary", "#ce5417");
                s.scheme.text = stringSetting(settings, "text", "#121910");
            }
            // Replaces only the colours named on the command line. With --primary alone, the
            // secondary and text colours are still the device's. Clearing the path marks the
            // subject as having no file to write to.
            if (anyGiven) {
                if (!a.primary.empty()) s.scheme.primary = given.primary;
                if (!a.secondary.empty()) s.scheme.secondary = given.secondary;
                if (!a.text.empty()) s.scheme.text = given.text;
                s.source = "given";
                s.name.clear();
                s.path.clear();
            }
            // Has to come before the presets and overrides: the code below takes the front of the
            // list as the subject to draw.
            subjects.push_back(s);

            if (a.all) {
                const std::optional<std::vector<std::string>> presets = palette::presetIndexNames();
                // An unreadable index is not fatal; the override files are still checked.
                if (!presets) std::cerr << "tintara: notice: the preset index cannot be read; presets not checked\n";
                for (const std::string& name : presets.value_or(std::vector<std::string>{})) {
                    if (!layout::isSafeFileName(name)) continue;
                    std::optional<ns::Dict> file = ns::dictionaryWithContentsOfFile(layout::presetFilePath(name));
                    if (!file) {
                        std::cerr << "tintara: notice: preset " << name << " cannot be read; not checked\n";
                        continue;
                    }
                    // Starts from the first subject's scheme for the sake of statusBarStyle and
                    // colorKeyboard. The three colours are then replaced from the preset, with the
                    // tweak's default value for each key the preset lacks.
                    Subject ps{"preset", name, layout::presetFilePath(name), s.scheme, {}, false};
                    ps.scheme.primary = stringSetting(*file, "primary", tintara::kDefaultColourValue);
                    ps.scheme.secondary = stringSetting(*file, "secondary", tintara::kDefaultColourValue);
                    ps.scheme.text = stringSetting(*file, "text", tintara::kDefaultColourValue);
                    subjects.push_back(ps);
                }
                for (const std::string& app : palette::overrideApps()) {
                    if (overridden && app == a.app) continue;
                    std::optional<ns::Dict> file = ns::dictionaryWithContentsOfFile(layout::overrideFilePath(app));
                    if (!file) {
                        std::cerr << "tintara: notice: the override of " << app << " cannot be read; not checked\n";
                        continue;
                    }
                    Subject os{"override", app, layout::overrideFilePath(app), s.scheme, {}, false};
                    os.scheme.primary = stringSetting(*file, "primary", tintara::kDefaultColourValue);
                    os.scheme.secondary = stringSetting(*file, "secondary", tintara::kDefaultColourValue);
                    os.scheme.text = stringSetting(*file, "text", tintara::kDefaultColourValue);
                    subjects.push_back(os);
                }
            }
        } else {
            subjects.push_back({"given", "", "", given, {}, false});
        }

        // The drawn audit of the first subject (the Palette the device or the
        // colours given make): every scene of the device, or a fresh one.
        std::optional<TemporaryFolder> freshFolder;
        std::filesystem::path drawRoot;
        if (device) {
            drawRoot = device->root();
        } else {
            freshFolder.emplace("tintara-check", TempPlace::Memory);
            drawRoot = freshFolder->path() / "device";
            // Called for what it sets up at drawRoot; the device object it returns is dropped at
            // once.
            openDevice(drawRoot);
        }
        palette::AuditScope auditScope;
        if (!a.app.empty() && a.app != "none") auditScope.app = a.app;
        if (!a.scene.empty()) auditScope.scene = a.scene;
        // Checked ahead of the next test, so that an unknown scene name is not reported as an app
        // that is missing.
        if (auditScope.scene && !palette::isAuditedScene(*auditScope.scene)) {
            std::cerr << "tintara: --scene: there is no built-in scene or pane page \"" << shownText(*auditScope.scene)
                      << "\" (tintara list scenes lists the scenes; the pane's pages are pane-root, pane-presets, "
                         "pane-overrides and pane-picker)\n";
            return kExitUsage;
        }
        if (palette::scenesOfDevice(drawRoot, auditScope).empty()) {
            std::cerr << "tintara: --app: " << shownText(a.app)
                      << " is not installed on the device, so no scene runs in it (tintara list apps lists them)\n";
            return kExitUsage;
        }
        // A reference into the vector, so nothing may be added to subjects from here on: a
        // push_back could move the elements and leave it dangling.
        Subject& main = subjects.front();
        palette::DrawnAuditor auditor(drawRoot);
        palette::DeviceVerdict drawn = auditor.audit(choiceOf(main.scheme), auditScope);
        std::optional<DrawnFix> drawnFix;
        // The first subject changes only when its drawn scenes fail. Pair suggestions alone do not
        // touch it, unlike the presets and other overrides below.
        if (a.fix && !drawn.passes()) {
            drawnFix = findDrawnFix(auditor, main.scheme, drawn, auditScope);
            // Only a verified palette is written. A best try that still fails is kept for the
            // report and leaves the file as it was.
            if (drawnFix->verified && !main.path.empty() && !drawnFix->changes.empty()) {
                std::string error;
                if (!writeFixes(main.path, drawnFix->changes, error)) {
                    std::cerr << "tintara: " << error << "\n";
                    return 1;
                }
                main.scheme = drawnFix->scheme;
                main.fixed = true;
                // From here on the verdict describes the stored colours, so the report and the
                // exit status reflect the state after the write.
                drawn = drawnFix->verdict;
            }
        }

        bool textPasses = true;
        for (std::size_t i = 0; i < subjects.size(); ++i) {
            Subject& s = subjects[i];
            try {
                s.audit = palette::audit(s.scheme);
            } catch (const std::invalid_argument& e) {
                // A stored value the tweak reads by its own lenient rules.
                std::cerr << "tintara: notice: " << s.source << (s.name.empty() ? "" : " " + s.name) << ": "
                          << e.what() << "; not checked\n";
                // The subject keeps its empty audit and has no say in textPasses.
                continue;
            }
            // Presets and other overrides are judged by the pairs alone.
            if (i > 0 && a.fix && !s.audit.fixes.empty() && !s.path.empty()) {
                std::string error;
                // A failed write ends the command at once. Files of subjects handled earlier in
                // the loop have already been written and stay so.
                if (!writeFixes(s.path, s.audit.fixes, error)) {
                    std::cerr << "tintara: " << error << "\n";
                    return 1;
                }
                s.audit = palette::applyFixes(s.audit);
                s.scheme = s.audit.scheme;
                s.fixed = true;
            }
            // Comes after any write, so a subject is judged by its corrected colours. The first
            // one is left out because the drawn audit decides about it.
            if (i > 0) textPasses = textPasses && s.audit.textPasses();
        }
        // Lets the device work through what the posted notifications set going before the results
        // are reported.
        if (device) device->runUntilIdle();
        std::vector<VisionFinding> vision;
        if (a.cvd) vision = visionFindings(main.audit, drawn);
        // vision stays empty without --cvd, so colour-vision findings affect the exit status only
        // when they were asked for.
        const bool passes = drawn.passes() && textPasses && vision.empty();

        if (a.json) {
            Json audits = Json::array();
            for (const Subject& s : subjects) audits.push_back(auditJson(s));
            // The top level describes the first subject: the drawn verdict, then its palette and
            // pairs copied from the first entry of audits. There is always such an entry, since
            // both branches above add a subject.
            Json out = palette::auditJson(drawn);
            out["palette"] = audits.front()["palette"];
            out["pairs"] = audits.front()["pairs"];
            Json fixes = Json::array();
            if (drawnFix)
                for (const palette::Suggestion& f : drawnFix->changes) fixes.push_back(suggestionJson(f));
            // These are the changes found by drawing. The fixes inside each entry of audits are
            // the pair model's suggestions and can differ from them.
            out["fixes"] = fixes;
            // Null means that no search took place, either because --fix was not given or because
            // the drawn audit passed already; false means that the search found nothing that
            // passes.
            out["fixVerified"] = drawnFix ? Json(drawnFix->verified) : Json(nullptr);
            out["fixed"] = main.fixed;
            out["remaining"] = drawnFix && !drawnFix->verified ? Json(drawnFix->verdict.caused()) : Json(nullptr);
            out["cvd"] = a.cvd ? visionJson(vision) : Json(nullptr);
            out["audits"] = audits;
            out["passes"] = passes;
            std::cout << out.dump(2) << "\n";
        } else {
            for (std::size_t i = 0; i < subjects.size(); ++i) {
                printAudit(subjects[i]);
                if (i == 0) printDrawn(drawn);
            }
            if (drawnFix) {
                if (drawnFix->verified && main.fixed) {
                    std::cout << "fixed: stored";
                    for (const palette::Suggestion& f : drawnFix->changes) std::cout << " " << f.key << " " << f.value;
                    std::cout << " in " << main.path << "; the drawn audit of every scene passes with them\n";
                    for (const std::string& w : drawnFix->why) std::cout << "  " << w << "\n";
                } else if (drawnFix->verified) {
                    std::cout << "fix: the drawn audit passes with";
                    for (const palette::Suggestion& f : drawnFix->changes) std::cout << " " << f.key << " " << f.value;
                    std::cout << " (not stored: the colours were given)\n";
                } else {
                    // The verdict printed here is that of the best try. The one printed under the
                    // first subject is still that of the colours in use, since nothing was stored.
                    std::cout << "not fixed: no change tried makes every scene pass; nothing stored. The best try";
                    for (const palette::Suggestion& f : drawnFix->changes) std::cout << " " << f.key << " " << f.value;
                    std::cout << " leaves " << drawnFix->verdict.caused() << " failure"
                              << (drawnFix->verdict.caused() == 1 ? "" : "s") << " caused by the tweak:\n";
                    printDrawn(drawnFix->verdict);
                }
            }
            if (a.cvd) printVision(vision);
            // Sums up the drawn audit alone. The exit status also takes in the text pairs of the
            // other subjects and the colour-vision findings, so it can be 1 after a line that
            // reports a pass.
            std::cout << (drawn.passes() ? "every drawn text passes with the tweak"
                                         : std::to_string(drawn.caused()) + " drawn failure" +
                                               (drawn.caused() == 1 ? "" : "s") + " caused by the tweak")
                      << "\n";
        }
        return passes ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "tintara: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace

void addCheckCommand(CLI::App& app, int& status) {
    auto* cmd = app.add_subcommand(
        "check", "Contrast of every text and tinted control drawn in every scene, with the tweak and without; exit 1 when the tweak makes one fail");
    // Shared because the options write into these fields while the command line is parsed, after
    // this function has returned. The callback holds a copy of the pointer, which keeps the object
    // alive until then.
    auto a = std::make_shared<CheckArgs>();
    addRootOption(cmd, a->root);
    cmd->add_option("--app", a->app, "Check the Palette of this app (its override file when it has one)");
    cmd->add_option("--scene", a->scene, "Audit this built-in scene (or pane page: pane-root, pane-presets, pane-overrides, pane-picker) only");
    cmd->add_option("--primary", a->primary, "Primary colour to check instead of the device's");
    cmd->add_option("--secondary", a->secondary, "Secondary colour to check");
    cmd->add_option("--text", a->text, "Text colour to check");
    cmd->add_flag("--all", a->all, "Also check every preset and every override file");
    cmd->add_flag("--fix", a->fix, "Store colours with which every scene passes (verified by drawing again)");
    cmd->add_flag("--cvd", a->cvd,
                  "Also report where the accents stop being told apart with protanopia, deuteranopia or tritanopia "
                  "(exit 1 when they do)");
    cmd->add_flag("--json", a->json, "Print one JSON object");
    // status is captured by reference and set only if this subcommand is chosen, so the caller's
    // variable must last until parsing is over.
    cmd->callback([a, &status] { status = runCheck(*a); });
}

}  // namespace tools
