// Registration of the tool's subcommands; each lives in its own source file.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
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

using CommandAdder = std::function<void(CLI::App&)>;
std::vector<CommandAdder>& commandRegistry();
struct CommandRegistration {
    explicit CommandRegistration(CommandAdder add) { commandRegistry().push_back(std::move(add)); }
};

// The names of the commands, comma separated, for messages.
std::string commandNames(const CLI::App& app);

// The exit status the chosen subcommand set (0 unless it failed).
int exitCode();
void setExitCode(int code);

}  // namespace tools
