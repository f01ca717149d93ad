/*
 * Holds the process-wide list of command adders and the exit status that a command leaves behind.
 */
#include "tools/commands.h"

namespace tools {

// The list is built on first use, so a CommandRegistration in any source file can add to it during
// static initialisation, whatever the order.
std::vector<CommandAdder>& commandRegistry() {
    static std::vector<CommandAdder> registry;
    return registry;
}

namespace {
int g_exit = 0;
}
int exitCode() { return g_exit; }
void setExitCode(int code) { g_exit = code; }

}  // namespace tools
