// Opening the simulated device a command works on.
#pragma once

#include <CLI/CLI.hpp>

#include <filesystem>
#include <memory>
#include <stdexcept>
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
// Where the user's own device lives, whether or not it exists yet.
std::filesystem::path userDeviceRoot();

// The app an --app argument names on the device at root: a bundle identifier
// of an installed app or SpringBoard as typed; else one that matches it but
// for case, or by the app's name ("Messages"), with a notice on standard
// error; "none" for a process without a bundle identifier (nothing). Throws
// AppNotFound naming the closest identifiers when nothing matches (a usage
// error: exit status 2).
class AppNotFound : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
std::optional<std::string> matchApp(const std::filesystem::path& root, const std::string& app);

// The tweak library this tool puts on devices (see install_layout.h); throws
// when it is missing.
std::filesystem::path tweakLibrary();

// When link is a symbolic link to a file that is gone, points it at target.
void relinkIfGone(const std::filesystem::path& link, const std::filesystem::path& target);

// "--app none" names a process without a bundle identifier.
std::optional<std::string> bundleArgument(const std::string& app);

}  // namespace tools
