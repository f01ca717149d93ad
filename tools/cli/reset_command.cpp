// tintara reset: the pane's Reset row: every preset and per-app override is
// removed (the main settings file stays) and the change is announced.
#include <iostream>

#include "tools/cli/commands.h"
#include "tools/device/device.h"
#include "tools/device/pane_actions.h"

namespace tools {
namespace {

}  // namespace

void addResetCommand(CLI::App& app, int& status) {
    auto* cmd = app.add_subcommand("reset", "Remove all presets and per-app overrides through the Settings pane");
    auto root = std::make_shared<std::string>();
    addRootOption(cmd, *root);
    cmd->callback([=, &status] {
        try {
            PaneDriver pane(*root);
            resetAction(pane);
            std::cout << "removed every preset and per-app override (the settings stay); posted "
                         "com.quillmere.Tintara.settingsChanged\n";
            status = 0;
        } catch (const PaneError& e) {
            std::cerr << "tintara: " << e.what() << "\n";
            status = 1;
        }
    });
}

}  // namespace tools
