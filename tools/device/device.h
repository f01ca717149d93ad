// Opening the simulated device a command works on.
#pragma once

#include <CLI/CLI.hpp>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/host/process.h"
#include "tools/device/settings_file.h"
#include "tools/device/temp_folder.h"

namespace tools {

// The device rooted at root; a root that does not exist yet becomes a new
// device with the default apps and the tweak library installed. Throws
// std::runtime_error naming the folder when it cannot be made or opened.
std::unique_ptr<platform::Device> openDevice(const std::filesystem::path& root);

// Adds "--root DIR" to a command; nested words of the command take it too.
CLI::Option* addRootOption(CLI::App* cmd, std::string& root);
// The device folder a command works on: the one given, else the user's own
// persistent device, $XDG_DATA_HOME/tintara/device (or
// ~/.local/share/tintara/device), announced once on standard error when it is
// first made.
std::filesystem::path deviceRoot(const std::string& given);

// The built tweak library this tool was built with.
std::filesystem::path tweakLibrary();

// "--app none" names a process without a bundle identifier.
std::optional<std::string> bundleArgument(const std::string& app);

}  // namespace tools
