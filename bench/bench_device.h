// A provisioned device in a fresh temporary folder with the built tweak
// installed, shared by the benchmarks of one program and removed at exit.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/foundation/files.h"
#include "platform/host/device_setup.h"
#include "platform/host/process.h"
#include "tools/device/temp_folder.h"

namespace bench {

class BenchDevice {
public:
    explicit BenchDevice(const ns::Dict& settings = {}) {
        platform::provisionDevice(root(), std::filesystem::path(TINTARA_DYLIB));
        if (!settings.empty()) writeSettings(settings);
        device_ = std::make_unique<platform::Device>(root());
    }
    BenchDevice(const BenchDevice&) = delete;
    BenchDevice& operator=(const BenchDevice&) = delete;

    platform::Device& device() { return *device_; }
    const std::filesystem::path& root() const { return folder_.path(); }
    void writeSettings(const ns::Dict& settings) {
        auto file = root() / "var/mobile/Library/Preferences/com.quillmere.Tintara2.plist";
        std::filesystem::create_directories(file.parent_path());
        ns::writePlistHost(settings, file);
    }

private:
    tools::TemporaryFolder folder_{"tintara-bench"};  // outlives the device
    std::unique_ptr<platform::Device> device_;
};

}  // namespace bench
