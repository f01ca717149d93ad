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
#include "tools/palette/audit.h"
#include "tools/palette/device_files.h"
#include "tweak/core/state.h"
#include "tweak/settings/palette.h"
#include "tweak/settings/settings_store.h"

namespace tools {
namespace {

using Json = nlohmann::ordered_json;

struct CheckArgs {
    std::string root, app, primary, secondary, text;
    bool all = false, fix = false, json = false;
};

// One audited palette and where it came from, so that a fix goes back there.
struct Subject {
    std::string source;  // "settings", "override", "preset" or "given"
    std::string name;    // the app of an override, the preset's name
    std::string path;    // the device file a fix is written to; empty for "given"
    palette::Scheme scheme;
    palette::Audit audit;
    bool fixed = false;
};

Json colourOf(const palette::RGBA& c) { return colourJson(c.r, c.g, c.b, c.a); }

Json suggestionJson(const palette::Suggestion& s) { return {{"key", s.key}, {"value", s.value}}; }

Json auditJson(const Subject& s) {
    Json pairs = Json::array();
    for (const palette::Pair& p : s.audit.pairs) {
        pairs.push_back({{"what", p.what},
                         {"foreground", colourOf(p.foreground)},
                         {"background", colourOf(p.background)},
                         {"ratio", p.ratio},
                         {"passes3", p.passes3},
                         {"passes4_5", p.passes45},
                         {"passes7", p.passes7},
                         {"isText", p.isText},
                         {"required", p.required},
                         {"suggestion", p.suggestion ? suggestionJson(*p.suggestion) : Json(nullptr)}});
    }
    Json fixes = Json::array();
    for (const palette::Suggestion& f : s.audit.fixes) fixes.push_back(suggestionJson(f));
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
    for (const palette::Pair& p : s.audit.pairs) {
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

std::string stringSetting(const ns::Dict& d, const char* key, const std::string& fallback) {
    const ns::Value* v = ns::objectForKey(d, key);
    return v && v->string() ? *v->string() : fallback;
}

// A colour as the tweak would read it, in the form the audit takes: stored
// values that are not "#rrggbb[:alpha]" are read by the tweak's own rules and
// shown as the colour it makes of them.
std::string auditable(const std::string& value, rt::id resolved, const char* key) {
    if (!colourValueError(value)) return value;
    const std::string read = scene::colourValueString(resolved);
    if (!value.empty())
        std::cerr << "tintara: notice: the stored " << key << " \"" << shownText(value)
                  << "\" is not a colour value; checked as the tweak reads it, " << read << "\n";
    return read;
}

// Writes fixes into the dictionary file at path under its lock, then posts
// the change notification as the pane does.
bool writeFixes(const std::string& path, const std::vector<palette::Suggestion>& fixes, std::string& error) {
    const ns::UpdateResult r = ns::updateFile(path, [&](ns::Dict& d) {
        for (const palette::Suggestion& f : fixes) d[f.key] = f.value;
        return true;
    });
    if (r != ns::UpdateResult::Written) {
        error = r == ns::UpdateResult::Unreadable ? path + " cannot be read; not changing it" : "cannot write " + path;
        return false;
    }
    platform::Process::current().device().post(tintara::kSettingsChangedNotification);
    return true;
}

int runCheck(const CheckArgs& a) {
    palette::Scheme given;
    bool anyGiven = false, allGiven = true;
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
        if (c.rewritten) std::cerr << "tintara: notice: " << name << " " << *value << " read as " << *c.value << "\n";
        *slot = *c.value;
        anyGiven = true;
    }
    if (anyGiven && a.fix) {
        std::cerr << "tintara: --fix stores into the device's files; it cannot be combined with colours given\n";
        return kExitUsage;
    }

    std::vector<Subject> subjects;
    std::unique_ptr<platform::Device> device;
    std::optional<platform::Process::Scope> scope;
    try {
        // Colours given in full with no device named need no device at all.
        if (!(allGiven && a.root.empty() && !a.all)) {
            device = openDevice(deviceRoot(a.root));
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
            const bool overridden = !a.app.empty() && a.app != "none" && layout::isSafeFileName(a.app) &&
                                    ns::fileExistsAtPath(layout::overrideFilePath(a.app));
            s.source = overridden ? "override" : "settings";
            s.name = overridden ? a.app : "";
            s.path = overridden ? layout::overrideFilePath(a.app) : layout::kSettingsPath;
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
                s.scheme.primary = stringSetting(settings, "primary", "#10b6ec");
                s.scheme.secondary = stringSetting(settings, "secondary", "#ce5417");
                s.scheme.text = stringSetting(settings, "text", "#121910");
            }
            if (anyGiven) {
                if (!a.primary.empty()) s.scheme.primary = given.primary;
                if (!a.secondary.empty()) s.scheme.secondary = given.secondary;
                if (!a.text.empty()) s.scheme.text = given.text;
                s.source = "given";
                s.name.clear();
                s.path.clear();
            }
            subjects.push_back(s);

            if (a.all) {
                const std::optional<std::vector<std::string>> presets = palette::presetIndexNames();
                if (!presets) std::cerr << "tintara: notice: the preset index cannot be read; presets not checked\n";
                for (const std::string& name : presets.value_or(std::vector<std::string>{})) {
                    if (!layout::isSafeFileName(name)) continue;
                    std::optional<ns::Dict> file = ns::dictionaryWithContentsOfFile(layout::presetFilePath(name));
                    if (!file) {
                        std::cerr << "tintara: notice: preset " << name << " cannot be read; not checked\n";
                        continue;
                    }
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

        bool textPasses = true;
        for (Subject& s : subjects) {
            try {
                s.audit = palette::audit(s.scheme);
            } catch (const std::invalid_argument& e) {
                // A stored value the tweak reads by its own lenient rules.
                std::cerr << "tintara: notice: " << s.source << (s.name.empty() ? "" : " " + s.name) << ": "
                          << e.what() << "; not checked\n";
                continue;
            }
            if (a.fix && !s.audit.fixes.empty() && !s.path.empty()) {
                std::string error;
                if (!writeFixes(s.path, s.audit.fixes, error)) {
                    std::cerr << "tintara: " << error << "\n";
                    return 1;
                }
                s.audit = palette::applyFixes(s.audit);
                s.scheme = s.audit.scheme;
                s.fixed = true;
            }
            textPasses = textPasses && s.audit.textPasses();
        }
        if (device) device->runUntilIdle();

        if (a.json) {
            Json audits = Json::array();
            for (const Subject& s : subjects) audits.push_back(auditJson(s));
            std::cout << Json{{"audits", audits}, {"textPasses", textPasses}}.dump(2) << "\n";
        } else {
            for (const Subject& s : subjects) printAudit(s);
        }
        return textPasses ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "tintara: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace

void addCheckCommand(CLI::App& app, int& status) {
    auto* cmd = app.add_subcommand(
        "check", "Contrast of every pair of colours the tweak puts together; exit 1 when a text pair is below 4.5:1");
    auto a = std::make_shared<CheckArgs>();
    addRootOption(cmd, a->root);
    cmd->add_option("--app", a->app, "Check the Palette of this app (its override file when it has one)");
    cmd->add_option("--primary", a->primary, "Primary colour to check instead of the device's");
    cmd->add_option("--secondary", a->secondary, "Secondary colour to check");
    cmd->add_option("--text", a->text, "Text colour to check");
    cmd->add_flag("--all", a->all, "Also check every preset and every override file");
    cmd->add_flag("--fix", a->fix, "Store the suggested colours in the files checked, then check again");
    cmd->add_flag("--json", a->json, "Print one JSON object");
    cmd->callback([a, &status] { status = runCheck(*a); });
}

}  // namespace tools
