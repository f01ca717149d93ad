// Opening the simulated device a command works on.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/host/process.h"
#include "tools/scene/settings_file.h"
#include "tools/scene/temp_folder.h"

namespace tools {

// The device rooted at root; a root that does not exist yet becomes a new
// device with the default apps and the tweak library installed.
std::unique_ptr<platform::Device> openDevice(const std::filesystem::path& root);

// The built tweak library this tool was built with.
std::filesystem::path tweakLibrary();

// "--app none" names a process without a bundle identifier.
std::optional<std::string> bundleArgument(const std::string& app);

}  // namespace tools
