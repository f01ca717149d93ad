// tintara override: per-app overrides through the pane's override list in a
// simulated Settings app, tap by tap.
//
// --json shapes:
//   list:  {"overrides": [{"app", "name", "preset", "primary", "secondary", "text"}]}
//          (the apps the list shows decorated, in its order; colours as stored)
//   use:   {"app", "preset", "primary", "secondary", "text"}
//   clear: {"app", "cleared": true|false}   (false: the app had no override)
#include <nlohmann/json.hpp>

#include <iostream>

#include "platform/foundation/files.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/alert.h"
#include "platform/uikit/label.h"
#include "platform/uikit/modal.h"
#include "platform/uikit/tables.h"
#include "platform/applist/applist_tables.h"
#include "tools/commands.h"
#include "tools/device.h"
#include "tools/pane_driver.h"

namespace tools {
namespace {

// The identifier goes into the path as it stands, so the verbs that take one from the command line
// check it with safeIdentifier first.
std::string overridePath(const std::string& app) {
    return "/var/mobile/Library/Preferences/Tintara/Overrides/" + app + ".plist";
}

// A missing file, a missing key and a value that is not a string all become null, so the JSON
// keeps the same keys in each case.
nlohmann::json stored(const std::optional<ns::Dict>& d, const char* key) {
    const ns::Value* v = d ? ns::objectForKey(*d, key) : nullptr;
    return v && v->string() ? nlohmann::json(*v->string()) : nlohmann::json(nullptr);
}

// Reads the file back from the device, so after a tap it reports what was really stored, not what
// was asked for.
nlohmann::json describeOverride(PaneDriver& pane, const std::string& app) {
    auto file = pane.read(overridePath(app));
    return {{"app", app},
            {"preset", stored(file, "Preset")},
            {"primary", stored(file, "primary")},
            {"secondary", stored(file, "secondary")},
            {"text", stored(file, "text")}};
}

// Needs an object with all four keys, as describeOverride builds it, because indexing a const
// object by a missing key is undefined. Nulls print as "-".
std::string line(const nlohmann::json& o) {
    auto one = [&](const char* k) { return o[k].is_null() ? std::string("-") : o[k].get<std::string>(); };
    return "preset " + one("preset") + " (primary " + one("primary") + ", secondary " + one("secondary") + ", text " +
           one("text") + ")";
}

// The identifier must stay a single file name inside the overrides folder: "com.example.app"
// passes, while "a/b", ".hidden" and an empty string are refused.
bool safeIdentifier(const std::string& app) {
    return !app.empty() && app.front() != '.' && app.find('/') == std::string::npos;
}

// The alert is looked up only after the tap that opens it, and its title is what answer uses to
// find it. button picks the choice: run passes 1 to use a preset and 2 to clear.
void tapApp(PaneDriver& pane, rt::id overrides, const std::string& app, long button) {
    auto [section, row] = pane.appRow(overrides, app);
    rt::Id table = msg::tableView(overrides);
    ui::tapRow(table, section, row);
    auto alert = pane.newestAlert();
    if (!alert || !alert->title) throw PaneError("the override list showed no alert for " + app);
    pane.answer(*alert->title, button);
}

// Any verb other than "list" and "use" is handled as "clear". Failures throw PaneError before the
// output at the end, so stdout gets a complete result or nothing.
int run(const std::string& root, const std::string& verb, const std::string& preset, const std::string& app,
        bool json) {
    PaneDriver pane(root);
    nlohmann::json out;
    std::string text;
    if (verb == "list") {
        rt::Id overrides = pane.openOverrides("");
        rt::Id table = msg::tableView(overrides);
        rt::Id source = msg::dataSource(table);
        // Set up as an array before the loop so that a list without overrides prints [] and not
        // null.
        out["overrides"] = nlohmann::json::array();
        auto rows = ui::shownRows(table);
        for (std::size_t s = 0; s < rows.size(); ++s)
            for (std::size_t r = 0; r < rows[s].size(); ++r) {
                // Only cells with this reuse identifier stand for apps with an override; the other
                // rows are passed over.
                if (msg::reuseIdentifier(rows[s][r]) != "TintaraCell") continue;
                // The position in the shown rows doubles as the index path, through which the data
                // source gives the app's identifier.
                rt::Id path = msg::indexPathForRow_inSection(rt::objc_getClass("NSIndexPath"), static_cast<long>(r),
                                                             static_cast<long>(s));
                const std::string id = msg::displayIdentifierForIndexPath(source, path).value_or("");
                nlohmann::json o = describeOverride(pane, id);
                o["name"] = msg::text(msg::textLabel(rows[s][r])).value_or("");
                text += id + "  " + line(o) + "\n";
                out["overrides"].push_back(o);
            }
        if (out["overrides"].empty()) text = "no app has an override\n";
    } else if (verb == "use") {
        if (!safeIdentifier(app)) throw PaneError("\"" + app + "\" is not a bundle identifier");
        rt::Id overrides = pane.openOverrides(preset);
        tapApp(pane, overrides, app, 1);
        out = describeOverride(pane, app);
        // Checks the outcome by what the file now holds. A null preset also differs from the name,
        // so a file that was never written is caught too.
        if (out["preset"] != preset) throw PaneError("the preset \"" + preset + "\" could not be read; nothing changed");
        text = app + " now uses " + line(out) + "\nit takes the colours the next time it starts\n";
    } else {
        if (!safeIdentifier(app)) throw PaneError("\"" + app + "\" is not a bundle identifier");
        // Must be read before the tap, which removes the file; afterwards "cleared" could no
        // longer tell a removed override from one that never existed.
        const bool had = ns::fileExistsAtPath(overridePath(app));
        rt::Id overrides = pane.openOverrides("");
        tapApp(pane, overrides, app, 2);
        if (ns::fileExistsAtPath(overridePath(app))) throw PaneError("the override of " + app + " could not be removed");
        out = {{"app", app}, {"cleared", had}};
        text = had ? "cleared the override of " + app + "\n" : app + " had no override\n";
    }
    // dump adds no final newline, whereas text already ends in one.
    std::cout << (json ? out.dump(2) + "\n" : text);
    return 0;
}

// Constructed at namespace scope, so the command is registered before main goes through the
// registry.
const CommandRegistration kOverride([](CLI::App& app) {
    auto* cmd = app.add_subcommand("override", "Give single apps a preset's colours through the Settings pane");
    // The options are bound to these strings and flags now but filled during parsing, after this
    // function has returned. The callbacks share ownership to keep them alive.
    auto root = std::make_shared<std::string>();
    auto json = std::make_shared<bool>(false);
    addRootOption(cmd, *root);
    cmd->add_flag("--json", *json, "Print one JSON object");
    cmd->require_subcommand(1);
    // Both "use" and "clear" can write to bundle because exactly one subcommand is accepted per
    // run.
    auto preset = std::make_shared<std::string>(), bundle = std::make_shared<std::string>();
    auto* list = cmd->add_subcommand("list", "The apps with an override and its preset");
    auto* use = cmd->add_subcommand("use", "Give an app a preset's colours");
    use->add_option("PRESET", *preset, "Preset name")->required();
    use->add_option("--app", *bundle, "Bundle identifier of the app")->required();
    auto* clear = cmd->add_subcommand("clear", "Remove an app's override");
    clear->add_option("--app", *bundle, "Bundle identifier of the app")->required();
    // The values are dereferenced inside the inner function, which runs after parsing; reading
    // them here would give the empty defaults.
    auto go = [=](const char* verb) {
        return [=] {
            try {
                setExitCode(run(*root, verb, *preset, *bundle, *json));
            } catch (const PaneError& e) {
                std::cerr << "tintara: " << e.what() << "\n";
                setExitCode(1);
            }
        };
    };
    // Lets options of the parent follow the subcommand, as in "tintara override list --json".
    for (auto* sub : {list, use, clear}) sub->fallthrough();
    list->callback(go("list"));
    use->callback(go("use"));
    clear->callback(go("clear"));
});

}  // namespace
}  // namespace tools
