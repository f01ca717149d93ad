/*
 * Holds the ordered table of functions that add the subcommands, and reads the names back from the
 * app they were added to.
 */
#include "tools/cli/commands.h"

namespace tools {

const std::vector<CommandAdder>& commandTable() {
    static const std::vector<CommandAdder> commands = {
        addCheckCommand,
        addColourCommand,
        addExplainCommand,
        addHelpCommand,
        addLaunchImageCommand,
        addListCommand,
        addOverrideCommand,
        addPaletteCommand,
        addPaneCommand,
        addPresetsCommand,
        addPreviewCommand,
        addResetCommand,
        addRespringCommand,
        addRunCommand,
        addSettingsCommand,
        addStudioCommand,
        addExportCommand,
        addImportCommand,
    };
    return commands;
}

std::string commandNames(const CLI::App& app) {
    std::string names;
    // Without a filter CLI11 returns just the subcommands parsed so far; this one accepts each,
    // hidden ones included.
    for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; })) {
        if (!names.empty()) names += ", ";
        names += sub->get_name();
    }
    return names;
}

}  // namespace tools
