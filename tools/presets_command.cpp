// tintara presets: list, save, load and delete presets through the Tintara
// pane in a simulated Settings app, tap by tap.
//
// --json shapes:
//   list:   {"presets": [{"name", "primary", "secondary", "text", "oldFormat"}]}
//           (colours as stored, null when missing; in the manager's order)
//   save:   {"saved": NAME, "primary", "secondary", "text"}
//   load:   {"loaded": NAME, "primary", "secondary", "text"}
//   delete: {"deleted": NAME}
#include <nlohmann/json.hpp>

#include <iostream>

#include "platform/runtime/nsobject.h"
#include "tools/commands.h"
#include "tools/device.h"
#include "tools/pane_driver.h"

namespace tools {
namespace {

constexpr const char* kPresetsFolder = "/var/mobile/Library/Tintara/Presets/";
constexpr const char* kIndex = "/var/mobile/Library/Tintara/Presets.plist";
constexpr const char* kSettings = "/var/mobile/Library/Preferences/com.quillmere.Tintara2.plist";

// Gives null in three cases that the caller cannot tell apart: no dictionary, no such key, or a
// value that is not a string.
nlohmann::json stored(const std::optional<ns::Dict>& d, const char* key) {
    const ns::Value* v = d ? ns::objectForKey(*d, key) : nullptr;
    return v && v->string() ? nlohmann::json(*v->string()) : nlohmann::json(nullptr);
}

// A preset's file, when its name is one the pane would read.
std::optional<ns::Dict> presetFile(PaneDriver& pane, const std::string& name) {
    // The name becomes part of a path, so an empty one, one with a leading dot and one with a
    // slash are refused before the path is built. The caller then sees the same empty result as
    // for a preset without a file.
    if (name.empty() || name.front() == '.' || name.find('/') != std::string::npos) return std::nullopt;
    return pane.read(kPresetsFolder + name + ".plist");
}

nlohmann::json colours(const std::optional<ns::Dict>& d) {
    return {{"primary", stored(d, "primary")}, {"secondary", stored(d, "secondary")}, {"text", stored(d, "text")}};
}

// c must hold all three colour keys, as colours() makes them, since a const json cannot add a
// missing one. A null colour is shown as "-".
std::string describe(const nlohmann::json& c) {
    auto one = [&](const char* k) { return c[k].is_null() ? std::string("-") : c[k].get<std::string>(); };
    return "primary " + one("primary") + ", secondary " + one("secondary") + ", text " + one("text");
}

// Builds both forms of the answer, out for --json and line for people, and prints one at the end.
// Failures leave as exceptions, so the return value is 0; a PaneError becomes exit code 1 in the
// callback. For list, name is empty and not used.
int run(const std::string& root, const std::string& verb, const std::string& name, bool json) {
    PaneDriver pane(root);
    nlohmann::json out;
    std::string line;
    if (verb == "list") {
        rt::Id manager = pane.openManager();
        out["presets"] = nlohmann::json::array();
        for (const std::string& n : pane_msg::presets(manager)) {
            auto file = presetFile(pane, n);
            nlohmann::json entry = colours(file);
            entry["name"] = n;
            // The presence of the key decides, not its type: a preset is marked old when its file
            // gave no dictionary or has no "primary".
            entry["oldFormat"] = !file || !ns::objectForKey(*file, "primary");
            out["presets"].push_back(entry);
            line += n + "  " + describe(entry) + (entry["oldFormat"].get<bool>() ? "  (old format, cannot be loaded)" : "") + "\n";
        }
        if (out["presets"].empty()) line = "no presets\n";
    } else if (verb == "save") {
        // The order follows the pane: the row opens the prompt, the answer types the name and
        // presses button 1, and only then can one of the two refusal alerts be up. Checking for
        // them earlier would miss the failure.
        pane.tapRow("Save Preset");
        pane.answer("Save Preset", 1, name);
        pane.failOnAlert({"Invalid Name", "Cannot Save Preset"});
        // The pane may store the preset under another name than the one typed, as it does for "",
        // so the name is read back from the index. The typed name serves only when the index gives
        // no string.
        auto index = pane.read(kIndex);
        const ns::Value* last = index ? ns::objectForKey(*index, "Preset") : nullptr;
        const std::string saved = last && last->string() ? *last->string() : name;
        out = colours(presetFile(pane, saved));
        out["saved"] = saved;
        line = "saved preset " + saved + ": " + describe(out) + "\n";
    } else if (verb == "load") {
        // The last argument picks the action in the preset's menu: 1 loads here, 3 deletes below.
        pane.choosePreset(pane.openManager(), name, 1);
        pane.failOnAlert({"Error Loading"});
        pane.answer("Loaded Successfully", 0);  // Cancel: the respring is a command of its own
        // Read from the settings file and not from the preset, so the answer shows what the load
        // left stored.
        out = colours(pane.read(kSettings));
        out["loaded"] = name;
        line = "loaded preset " + name + " into the settings: " + describe(out) +
               "\nrespring (tintara respring) for running apps to take it\n";
    } else {
        pane.choosePreset(pane.openManager(), name, 3);
        out["deleted"] = name;
        line = "deleted preset " + name + "\n";
    }
    // line already ends in a newline on every branch, while dump() does not, so only the JSON form
    // gets one added.
    std::cout << (json ? out.dump(2) + "\n" : line);
    return 0;
}

// The option variables are shared pointers because parsing and the callbacks happen after this
// function has returned. The lambdas copy the pointers and so keep the values alive.
const CommandRegistration kPresets([](CLI::App& app) {
    auto* cmd = app.add_subcommand("presets", "List, save, load and delete presets through the Settings pane");
    auto root = std::make_shared<std::string>();
    auto json = std::make_shared<bool>(false);
    addRootOption(cmd, *root);
    cmd->add_flag("--json", *json, "Print one JSON object");
    cmd->require_subcommand(1);
    auto name = std::make_shared<std::string>();
    auto* list = cmd->add_subcommand("list", "The presets as the manager lists them, with their colours");
    auto* save = cmd->add_subcommand("save", "Save the current colours as a preset (\"\" gives an Untitled name)");
    save->add_option("NAME", *name, "Preset name")->required();
    auto* load = cmd->add_subcommand("load", "Load a preset's colours into the settings");
    load->add_option("NAME", *name, "Preset name")->required();
    auto* del = cmd->add_subcommand("delete", "Delete a preset");
    del->add_option("NAME", *name, "Preset name")->required();
    // Makes the callback for one verb. The inner lambda copies the verb pointer, which stays valid
    // because string literals are passed.
    auto go = [=](const char* verb) {
        return [=] {
            try {
                setExitCode(run(*root, verb, *name, *json));
            } catch (const PaneError& e) {
                std::cerr << "tintara: " << e.what() << "\n";
                setExitCode(1);
            }
        };
    };
    // Lets --root and --json, which belong to the parent command, also be given after the
    // subcommand's name.
    for (auto* sub : {list, save, load, del}) sub->fallthrough();
    list->callback(go("list"));
    save->callback(go("save"));
    load->callback(go("load"));
    del->callback(go("delete"));
});

}  // namespace
}  // namespace tools
