/*
 * Carries out the preset, override and reset commands as taps on an open pane, then reads the
 * device's files back to report what was stored there. Each outcome holds the same facts twice, as
 * JSON and as text. Alerts the pane raises and refusals of the file services become PaneError,
 * because the pane itself may carry on without a word. listApps goes another way: it needs no
 * pane, but opens the device itself and reads the override files from inside a launched process.
 */
#include "tools/device/pane_actions.h"

#include <map>

#include "layout/device_layout.h"
#include "platform/applist/applist_tables.h"
#include "platform/foundation/files.h"
#include "platform/host/device_setup.h"
#include "platform/host/process.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/modal/alert.h"
#include "platform/uikit/modal/modal.h"
#include "platform/uikit/tables/tables.h"
#include "platform/uikit/text/label.h"
#include "tools/device/device.h"
#include "tools/device/shown_text.h"
#include "tweak/settings/settings_store.h"

namespace tools {
namespace {

// A missing file, a missing key and a value that is not a string all become JSON null, so callers
// have a single "nothing stored" case, printed as "-".
nlohmann::json stored(const std::optional<ns::Dict>& d, const char* key) {
    const ns::Value* v = d ? ns::objectForKey(*d, key) : nullptr;
    return v && v->string() ? nlohmann::json(*v->string()) : nlohmann::json(nullptr);
}

// A preset's file, when its name is one the pane would read.
std::optional<ns::Dict> presetFile(PaneDriver& pane, const std::string& name) {
    // The name is checked before a path is built from it. An unsafe name gives the same empty
    // result as a file that cannot be read.
    if (!layout::isSafeFileName(name)) return std::nullopt;
    return pane.read(layout::presetFilePath(name));
}

nlohmann::json colours(const std::optional<ns::Dict>& d) {
    return {{"primary", stored(d, "primary")}, {"secondary", stored(d, "secondary")}, {"text", stored(d, "text")}};
}

// A name or a stored value in a line of the text output: on that one line,
// whole up to the longest name a file can have.
std::string shown(const std::string& text) { return shownText(text, 256); }

std::string describe(const nlohmann::json& c) {
    // Indexing a const JSON object needs the key to be there. colours() puts in all three keys,
    // null where nothing is stored, so a caller must pass an object built by it.
    auto one = [&](const char* k) { return c[k].is_null() ? std::string("-") : shown(c[k].get<std::string>()); };
    return "primary " + one("primary") + ", secondary " + one("secondary") + ", text " + one("text");
}

// An app without an override file still gets a full entry, with null for the preset and the
// colours. That lets overrideAction compare the preset without first asking whether the file
// exists.
nlohmann::json describeOverride(PaneDriver& pane, const std::string& app) {
    auto file = pane.read(layout::overrideFilePath(app));
    return {{"app", app},
            {"preset", stored(file, "Preset")},
            {"primary", stored(file, "primary")},
            {"secondary", stored(file, "secondary")},
            {"text", stored(file, "text")}};
}

std::string overrideLine(const nlohmann::json& o) {
    auto one = [&](const char* k) { return o[k].is_null() ? std::string("-") : shown(o[k].get<std::string>()); };
    return "preset " + one("preset") + " (primary " + one("primary") + ", secondary " + one("secondary") + ", text " +
           one("text") + ")";
}

// The list answers a tapped app with an alert whose title is not known beforehand, so the title is
// read from the newest alert and handed back to answer. Button 1 applies the preset the list was
// opened for, and button 2 clears the override.
void tapApp(PaneDriver& pane, rt::id overrides, const std::string& app, long button) {
    auto [section, row] = pane.appRow(overrides, app);
    rt::Id table = msg::tableView(overrides);
    ui::tapRow(table, section, row);
    auto alert = pane.newestAlert();
    if (!alert || !alert->title) throw PaneError("the override list showed no alert for " + shownText(app));
    pane.answer(*alert->title, button);
}

}  // namespace

PaneOutcome presetsAction(PaneDriver& pane, const std::string& verb, const std::string& name) {
    PaneOutcome o;
    nlohmann::json& out = o.json;
    std::string& line = o.text;
    if (verb == "list") {
        rt::Id manager = pane.openManager();
        out["presets"] = nlohmann::json::array();
        for (const std::string& n : pane_msg::presets(manager)) {
            auto file = presetFile(pane, n);
            nlohmann::json entry = colours(file);
            entry["name"] = n;
            // The test is whether the key exists, not what it holds: a "primary" that is not a
            // string prints as "-" yet is not marked old. A file that cannot be read is marked old
            // as well.
            entry["oldFormat"] = !file || !ns::objectForKey(*file, "primary");
            out["presets"].push_back(entry);
            line += shown(n) + "  " + describe(entry) +
                    (entry["oldFormat"].get<bool>() ? "  (old format, cannot be loaded)" : "") + "\n";
        }
        if (out["presets"].empty()) line = "no presets\n";
    } else if (verb == "save") {
        pane.tapRow("Save Preset");
        pane.answer("Save Preset", 1, name);
        pane.failOnAlert({"Invalid Name", "Cannot Save Preset"});
        // The pane may store the preset under another name than the one typed, so the name is
        // taken from the index's "Preset" entry after the save. The typed name is used when the
        // index gives no string.
        auto index = pane.read(layout::kPresetIndexPath);
        const ns::Value* last = index ? ns::objectForKey(*index, "Preset") : nullptr;
        const std::string saved = last && last->string() ? *last->string() : name;
        out = colours(presetFile(pane, saved));
        out["saved"] = saved;
        line = "saved preset " + shown(saved) + ": " + describe(out) + "\n";
    } else if (verb == "load") {
        pane.choosePreset(pane.openManager(), name, 1);
        pane.failOnAlert({"Error Loading"});
        pane.answer("Loaded Successfully", 0);  // Cancel: the respring is a command of its own
        // Read from the settings file rather than from the preset, so the report shows what the
        // load left in force.
        out = colours(pane.read(layout::kSettingsPath));
        out["loaded"] = name;
        line = "loaded preset " + shown(name) + " into the settings: " + describe(out) +
               "\nrespring (tintara respring) for running apps to take it\n";
    } else if (verb == "delete") {
        pane.choosePreset(pane.openManager(), name, 3);
        out["deleted"] = name;
        line = "deleted preset " + shown(name) + "\n";
    } else {
        throw PaneError("unknown preset action " + verb);
    }
    // Catches a file refusal for which the pane showed no alert. A refusal during "list" or
    // "delete" also ends here as an error, not as a normal outcome.
    pane.failOnRefusal();
    return o;
}

bool presetListed(PaneDriver& pane, const std::string& name) {
    if (!layout::isSafeFileName(name)) return false;
    auto index = pane.read(layout::kPresetIndexPath);
    const ns::Value* all = index ? ns::objectForKey(*index, "All") : nullptr;
    if (!all || !all->array()) return false;
    // The index's "All" array holds file names, so the preset name is turned into one before
    // comparing.
    const std::string file = layout::presetFileName(name);
    for (const ns::Value& entry : *all->array())
        if (entry.string() && *entry.string() == file) return true;
    return false;
}

PaneOutcome savePresetOf(PaneDriver& pane, const std::string& name, const std::map<std::string, std::string>& chosen) {
    // Asked before the save, because afterwards the index lists the name whether or not it did
    // before.
    const bool listed = presetListed(pane, name);
    pane.tapRow("Save Preset");
    // The order matters. The tap on Save Preset makes the pane capture the device's colours, so a
    // replacement set earlier would be overwritten, and one set after the answer would come too
    // late for the preset being written.
    ns::Dict captured = pane_msg::capturedColours(pane.pane());
    // Only the given keys are replaced. With chosen holding just "primary", the captured
    // "secondary" and "text" go into the preset unchanged.
    for (const auto& [key, value] : chosen) captured[key] = value;
    pane_msg::setCapturedColours(pane.pane(), captured);
    pane.answer("Save Preset", 1, name);
    pane.failOnAlert({"Invalid Name", "Cannot Save Preset"});
    pane.failOnRefusal();
    if (listed) {
        // The pane lists every save; a preset saved over keeps its one entry.
        const std::string file = layout::presetFileName(name);
        // Rewrites the index through updateFile, where returning false from the callback leaves
        // the file as it is. The first entry for this preset keeps its place and later ones are
        // dropped: for file A, the list A, B, A becomes A, B. Repeats of other names and entries
        // that are not strings are carried over.
        const ns::UpdateResult r = ns::updateFile(layout::kPresetIndexPath, [&](ns::Dict& index) {
            // The count comes first because index["All"] on a missing key would add an empty
            // value.
            ns::Value* all = index.count("All") ? &index["All"] : nullptr;
            if (!all || !all->array()) return false;
            ns::Array kept;
            bool seen = false;
            for (const ns::Value& entry : *all->array()) {
                const bool same = entry.string() && *entry.string() == file;
                if (same && seen) continue;
                seen = seen || same;
                kept.push_back(entry);
            }
            // Equal sizes mean nothing was dropped, so the write is declined.
            if (kept.size() == all->array()->size()) return false;
            index["All"] = kept;
            return true;
        });
        // Declined is a good result here, as there was no second entry to remove. With any other
        // failure the preset itself is already saved, which the message has to say.
        if (r != ns::UpdateResult::Written && r != ns::UpdateResult::Declined)
            throw PaneError("the preset " + shownText(name) + " was saved, but " + layout::kPresetIndexPath +
                            " now lists it twice (it could not be rewritten)");
    }
    auto index = pane.read(layout::kPresetIndexPath);
    const ns::Value* last = index ? ns::objectForKey(*index, "Preset") : nullptr;
    const std::string saved = last && last->string() ? *last->string() : name;
    PaneOutcome o;
    o.json = colours(presetFile(pane, saved));
    o.json["saved"] = saved;
    o.text = "saved preset " + saved + ": " + describe(o.json) + "\n";
    return o;
}

PaneOutcome overrideAction(PaneDriver& pane, const std::string& verb, const std::string& preset,
                           const std::string& app) {
    PaneOutcome o;
    nlohmann::json& out = o.json;
    std::string& text = o.text;
    if (verb == "list") {
        rt::Id overrides = pane.openOverrides("");
        rt::Id table = msg::tableView(overrides);
        rt::Id source = msg::dataSource(table);
        out["overrides"] = nlohmann::json::array();
        auto rows = ui::shownRows(table);
        for (std::size_t s = 0; s < rows.size(); ++s)
            for (std::size_t r = 0; r < rows[s].size(); ++r) {
                // The list also shows apps without an override; the reuse identifier of the cell
                // is what tells the two kinds of row apart.
                if (msg::reuseIdentifier(rows[s][r]) != "TintaraCell") continue;
                // A cell carries the app's name but not its bundle identifier. The data source
                // gives the identifier for an index path, built here from the cell's place in the
                // table.
                rt::Id path = msg::indexPathForRow_inSection(rt::objc_getClass("NSIndexPath"), static_cast<long>(r),
                                                             static_cast<long>(s));
                const std::string id = msg::displayIdentifierForIndexPath(source, path).value_or("");
                nlohmann::json entry = describeOverride(pane, id);
                entry["name"] = msg::text(msg::textLabel(rows[s][r])).value_or("");
                text += id + "  " + overrideLine(entry) + "\n";
                out["overrides"].push_back(entry);
            }
        if (out["overrides"].empty()) text = "no app has an override\n";
    } else if (verb == "use") {
        // Not a safe file name, or read as an option ("--root").
        if (!layout::isSafeFileName(app) || app.front() == '-')
            throw PaneError("\"" + shownText(app) + "\" is not a bundle identifier");
        // A preset name leads through the manager, which opens the list with that preset chosen.
        // An empty one opens the list with none.
        rt::Id overrides = pane.openOverrides(preset);
        tapApp(pane, overrides, app, 1);
        pane.failOnRefusal();
        out = describeOverride(pane, app);
        // The override file read back is the proof of success. If it is missing the preset is
        // null, which differs from the requested name and leads to one of the two errors.
        if (out["preset"] != preset) {
            // The pane says nothing either way: a preset it can read means the
            // override file could not be written.
            if (presetFile(pane, preset))
                throw PaneError("the override of " + shownText(app) + " could not be written; nothing changed");
            throw PaneError("the preset \"" + shownText(preset) + "\" could not be read; nothing changed");
        }
        text = app + " now uses " + overrideLine(out) + "\nit takes the colours the next time it starts\n";
    } else if (verb == "clear") {
        // Not a safe file name, or read as an option ("--root").
        if (!layout::isSafeFileName(app) || app.front() == '-')
            throw PaneError("\"" + shownText(app) + "\" is not a bundle identifier");
        // Looked up before the tap, since after a successful clear the file is gone either way. It
        // decides between "cleared" true and false.
        const bool had = ns::fileExistsAtPath(layout::overrideFilePath(app));
        rt::Id overrides = pane.openOverrides("");
        tapApp(pane, overrides, app, 2);
        pane.failOnRefusal();
        // An app that had no override passes this check too, so clearing it twice is not an error.
        if (ns::fileExistsAtPath(layout::overrideFilePath(app)))
            throw PaneError("the override of " + shownText(app) + " could not be removed");
        out = {{"app", app}, {"cleared", had}};
        text = had ? "cleared the override of " + app + "\n" : app + " had no override\n";
    } else {
        throw PaneError("unknown override action " + verb);
    }
    return o;
}

// Nothing is read back after the tap: a missing row or a file refusal is what makes this throw.
void resetAction(PaneDriver& pane) {
    pane.tapRow("Reset");
    pane.failOnRefusal();
}

nlohmann::ordered_json listApps(const std::filesystem::path& root,
                                const std::map<std::string, std::string>& sceneOf) {
    using Json = nlohmann::ordered_json;
    auto device = openDevice(root);
    // Override files are read as the tweak reads them, inside a process of the device.
    platform::Process& p = device->launch(std::string("com.apple.springboard"), /*inject=*/false);
    // Stays in force until the function returns, so the override files read by add are looked up
    // within this process. Being declared after device, it ends before the device is destroyed.
    platform::Process::Scope scope(p);
    Json out = Json::array();
    auto add = [&](const std::string& id, const std::string& name) {
        std::string path = layout::overrideFilePath(id);
        auto override = ns::dictionaryWithContentsOfFile(path);
        // Three cases come out of this: no file gives "override": null, a file without a string
        // "Preset" gives {"preset": null}, and otherwise the preset's name is reported.
        Json preset = nullptr;
        if (override)
            if (auto it = override->find("Preset"); it != override->end() && it->second.string())
                preset = *it->second.string();
        out.push_back({{"bundleIdentifier", id},
                       {"name", name},
                       {"scene", sceneOf.count(id) ? Json(sceneOf.at(id)) : Json(nullptr)},
                       {"override", override ? Json{{"preset", preset}} : Json(nullptr)}});
    };
    // Added by hand and first, ahead of the apps that installedApps finds.
    add("com.apple.springboard", "SpringBoard");
    for (const platform::InstalledApp& app : platform::installedApps(device->root()))
        add(app.bundleIdentifier, app.displayName);
    return out;
}

}  // namespace tools
