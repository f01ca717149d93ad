/*
 * Opens a device folder, first provisioning it with the tweak library when it does not exist, and
 * turns the app name "none" into no bundle identifier.
 */
#include "tools/device.h"

#include "platform/host/device_setup.h"

namespace tools {

std::filesystem::path tweakLibrary() { return TINTARA_DYLIB; }

std::unique_ptr<platform::Device> openDevice(const std::filesystem::path& root) {
    if (!std::filesystem::exists(root)) platform::provisionDevice(root, tweakLibrary());
    return std::make_unique<platform::Device>(root);
}

std::optional<std::string> bundleArgument(const std::string& app) {
    if (app == "none") return std::nullopt;
    return app;
}

}  // namespace tools
