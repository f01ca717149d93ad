// Registration of the tool's subcommands; each lives in its own source file.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <vector>

namespace tools {

using CommandAdder = std::function<void(CLI::App&)>;
std::vector<CommandAdder>& commandRegistry();
struct CommandRegistration {
    explicit CommandRegistration(CommandAdder add) { commandRegistry().push_back(std::move(add)); }
};

// The exit status the chosen subcommand set (0 unless it failed).
int exitCode();
void setExitCode(int code);

}  // namespace tools
