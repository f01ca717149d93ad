// tintara respring: the pane's Respring row, which runs "killall -9
// SpringBoard" on the device: SpringBoard ends and starts afresh.
#include <iostream>

#include "tools/cli/commands.h"
#include "tools/device/device.h"
#include "tools/device/pane_driver.h"

namespace tools {
namespace {

}  // namespace

void addRespringCommand(CLI::App& app, int& status) {
    auto* cmd = app.add_subcommand("respring", "Restart SpringBoard through the Settings pane");
    auto root = std::make_shared<std::string>();
    addRootOption(cmd, *root);
    cmd->callback([=, &status] {
        try {
            PaneDriver pane(*root);
            const auto before = pane.device().springBoardLaunches();
            pane.tapRow("Respring");
            pane.device().runUntilIdle();
            if (pane.device().springBoardLaunches() == before) throw PaneError("SpringBoard did not restart");
            std::cout << "ran \"killall -9 SpringBoard\": SpringBoard restarted\n";
            status = 0;
        } catch (const PaneError& e) {
            std::cerr << "tintara: " << e.what() << "\n";
            status = 1;
        }
    });
}

}  // namespace tools
