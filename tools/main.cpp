// tintara: the command-line tool. Each subcommand registers itself in tools/commands.h.
#include <CLI/CLI.hpp>

#include "tools/commands.h"

// cairo keeps fontconfig's caches for the life of the program; in sanitizer
// builds LeakSanitizer would report them at exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

int main(int argc, char** argv) {
    CLI::App app{"Tintara: see the recolouring system work on a simulated device"};
    app.require_subcommand(1);
    for (const auto& add : tools::commandRegistry()) add(app);
    CLI11_PARSE(app, argc, argv);
    return tools::exitCode();
}
