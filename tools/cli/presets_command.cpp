// tintara presets: list, save, load and delete presets through the Tintara
// pane in a simulated Settings app, tap by tap.
//
// --json shapes:
//   list:   {"presets": [{"name", "primary", "secondary", "text", "oldFormat"}]}
//           (colours as stored, null when missing; in the manager's order)
//   save:   {"saved": NAME, "primary", "secondary", "text"}
//   load:   {"loaded": NAME, "primary", "secondary", "text"}
//   delete: {"deleted": NAME}
#include <iostream>

#include "tools/cli/commands.h"
#include "tools/device/device.h"
#include "tools/device/pane_actions.h"
#include "tools/device/pane_driver.h"

namespace tools {
namespace {

int run(const std::string& root, const std::string& verb, const std::string& name, bool json) {
    PaneDriver pane(root);
    PaneOutcome o = presetsAction(pane, verb, name);
    std::cout << (json ? o.json.dump(2) + "\n" : o.text);
    return 0;
}

}  // namespace

void addPresetsCommand(CLI::App& app, int& status) {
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
    auto go = [=, &status](const char* verb) {
        return [=, &status] {
            try {
                status = run(*root, verb, *name, *json);
            } catch (const PaneError& e) {
                std::cerr << "tintara: " << e.what() << "\n";
                status = 1;
            }
        };
    };
    for (auto* sub : {list, save, load, del}) sub->fallthrough();
    list->callback(go("list"));
    save->callback(go("save"));
    load->callback(go("load"));
    del->callback(go("delete"));
}

}  // namespace tools
