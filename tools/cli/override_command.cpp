// tintara override: per-app overrides through the pane's override list in a
// simulated Settings app, tap by tap.
//
// --json shapes:
//   list:  {"overrides": [{"app", "name", "preset", "primary", "secondary", "text"}]}
//          (the apps the list shows decorated, in its order; colours as stored)
//   use:   {"app", "preset", "primary", "secondary", "text"}
//   clear: {"app", "cleared": true|false}   (false: the app had no override)
#include <iostream>

#include "tools/cli/commands.h"
#include "tools/device/device.h"
#include "tools/device/pane_actions.h"

namespace tools {
namespace {

int run(const std::string& root, const std::string& verb, const std::string& preset, const std::string& app,
        bool json) {
    PaneDriver pane(root);
    const std::string named = app.empty() ? app : matchApp(pane.device().root(), app).value_or(app);
    PaneOutcome o = overrideAction(pane, verb, preset, named);
    std::cout << (json ? o.json.dump(2) + "\n" : o.text);
    return 0;
}

}  // namespace

void addOverrideCommand(CLI::App& app, int& status) {
    auto* cmd = app.add_subcommand("override", "Give single apps a preset's colours through the Settings pane");
    auto root = std::make_shared<std::string>();
    auto json = std::make_shared<bool>(false);
    addRootOption(cmd, *root);
    cmd->add_flag("--json", *json, "Print one JSON object");
    cmd->require_subcommand(1);
    auto preset = std::make_shared<std::string>(), bundle = std::make_shared<std::string>();
    auto* list = cmd->add_subcommand("list", "The apps with an override and its preset");
    auto* use = cmd->add_subcommand("use", "Give an app a preset's colours");
    use->add_option("PRESET", *preset, "Preset name")->required();
    use->add_option("--app", *bundle, "The app: bundle identifier or name")->required();
    auto* clear = cmd->add_subcommand("clear", "Remove an app's override");
    clear->add_option("--app", *bundle, "The app: bundle identifier or name")->required();
    auto go = [=, &status](const char* verb) {
        return [=, &status] {
            try {
                status = run(*root, verb, *preset, *bundle, *json);
            } catch (const PaneError& e) {
                std::cerr << "tintara: " << e.what() << "\n";
                status = 1;
            }
        };
    };
    for (auto* sub : {list, use, clear}) sub->fallthrough();
    list->callback(go("list"));
    use->callback(go("use"));
    clear->callback(go("clear"));
}

}  // namespace tools
