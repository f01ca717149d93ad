// One simulated device and process for a whole fuzzing run: the colour and
// image readers make platform objects, which need a current process.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "platform/host/process.h"

namespace fuzzing {

// The device's folder, removed when the program exits normally (static
// objects go in reverse order of their making: after the device).
struct FolderRemovedAtExit {
    std::filesystem::path path;
    ~FolderRemovedAtExit() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

inline void enterProcess() {
    static const FolderRemovedAtExit folder{std::filesystem::temp_directory_path() /
                                            ("tintara-fuzz-" + std::to_string(::getpid()))};
    const std::filesystem::path& root = folder.path;
    static std::unique_ptr<platform::Device> device;
    static std::unique_ptr<platform::Process::Scope> scope;
    if (device) return;
    std::filesystem::create_directories(root);
    device = std::make_unique<platform::Device>(root);
    scope = std::make_unique<platform::Process::Scope>(device->launch(std::string("com.example.fuzz"), false));
}

}  // namespace fuzzing
