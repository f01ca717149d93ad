// tintara: the command-line tool. Each subcommand registers itself in tools/commands.h.
#include <CLI/CLI.hpp>

#include "tools/commands.h"

int main(int argc, char** argv) {
    CLI::App app{"Tintara: see the recolouring system work on a simulated device"};
    app.require_subcommand(1);
    for (const auto& add : tools::commandRegistry()) add(app);
    CLI11_PARSE(app, argc, argv);
    return tools::exitCode();
}
