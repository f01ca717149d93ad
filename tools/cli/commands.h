// The tool's subcommands, each in its own source file, and the one table that
// adds them to the command line in the order help lists them.
#pragma once

#include <CLI/CLI.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace tools {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // the work failed
inline constexpr int kExitUsage = 2;   // the command line was wrong

// Thrown by a command for a malformed value or a wrong combination of
// arguments: one line on standard error, exit status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Adds a command's subcommand to app. Its callback, run once the command line
// is parsed, does the work and leaves the exit status in status, which the
// caller owns and reads after the parse.
using CommandAdder = void (*)(CLI::App& app, int& status);

// Every command, in the order help lists them (commands.cpp).
const std::vector<CommandAdder>& commandTable();

// The names of the commands, comma separated, for messages.
std::string commandNames(const CLI::App& app);

// One per command file.
void addCheckCommand(CLI::App& app, int& status);
void addColourCommand(CLI::App& app, int& status);
void addExplainCommand(CLI::App& app, int& status);
void addHelpCommand(CLI::App& app, int& status);
void addLaunchImageCommand(CLI::App& app, int& status);
void addListCommand(CLI::App& app, int& status);
void addOverrideCommand(CLI::App& app, int& status);
void addPaletteCommand(CLI::App& app, int& status);
void addPaneCommand(CLI::App& app, int& status);
void addPresetsCommand(CLI::App& app, int& status);
void addPreviewCommand(CLI::App& app, int& status);
void addResetCommand(CLI::App& app, int& status);
void addRespringCommand(CLI::App& app, int& status);
void addRunCommand(CLI::App& app, int& status);
void addSettingsCommand(CLI::App& app, int& status);
void addStudioCommand(CLI::App& app, int& status);
void addExportCommand(CLI::App& app, int& status);
void addImportCommand(CLI::App& app, int& status);

}  // namespace tools
