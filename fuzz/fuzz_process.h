// One simulated device and process for a whole fuzzing run: the colour and
// image readers make platform objects, which need a current process.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/host/process.h"

namespace fuzzing {

inline void enterProcess() {
    static const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("tintara-fuzz-" + std::to_string(::getpid()));
    static std::unique_ptr<platform::Device> device;
    static std::unique_ptr<platform::Process::Scope> scope;
    if (device) return;
    std::filesystem::create_directories(root);
    device = std::make_unique<platform::Device>(root);
    scope = std::make_unique<platform::Process::Scope>(device->launch(std::string("com.example.fuzz"), false));
}

}  // namespace fuzzing
