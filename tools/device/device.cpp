#include "tools/device/device.h"

#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "platform/host/device_setup.h"

namespace tools {

std::filesystem::path tweakLibrary() { return TINTARA_DYLIB; }

std::unique_ptr<platform::Device> openDevice(const std::filesystem::path& root) {
    try {
        std::error_code ec;
        if (!std::filesystem::exists(root, ec)) platform::provisionDevice(root, tweakLibrary());
        if (!std::filesystem::is_directory(root, ec))
            throw std::runtime_error("the device root " + root.string() + " is not a folder");
        return std::make_unique<platform::Device>(root);
    } catch (const std::filesystem::filesystem_error& e) {
        throw std::runtime_error("cannot make or open the device at " + root.string() + ": " + e.code().message());
    }
}

CLI::Option* addRootOption(CLI::App* cmd, std::string& root) {
    return cmd->add_option("--root", root,
                           "Device root folder, created with the default apps when missing (default: the user's "
                           "device in $XDG_DATA_HOME/tintara/device)");
}

std::filesystem::path deviceRoot(const std::string& given) {
    if (!given.empty()) return given;
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        throw std::runtime_error("no --root given and neither XDG_DATA_HOME nor HOME is set");
    }
    std::filesystem::path root = base / "tintara" / "device";
    std::error_code ec;
    if (!std::filesystem::exists(root, ec)) {
        std::filesystem::create_directories(root.parent_path(), ec);
        std::cerr << "tintara: made a new simulated device at " << root.string() << " (use --root to choose another)\n";
    }
    return root;
}

std::optional<std::string> bundleArgument(const std::string& app) {
    if (app == "none") return std::nullopt;
    return app;
}

}  // namespace tools
