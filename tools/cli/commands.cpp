#include "tools/cli/commands.h"

namespace tools {

std::vector<CommandAdder>& commandRegistry() {
    static std::vector<CommandAdder> registry;
    return registry;
}

std::string commandNames(const CLI::App& app) {
    std::string names;
    for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; })) {
        if (!names.empty()) names += ", ";
        names += sub->get_name();
    }
    return names;
}

namespace {
int g_exit = 0;
}
int exitCode() { return g_exit; }
void setExitCode(int code) { g_exit = code; }

}  // namespace tools
