// A provisioned device in a fresh temporary folder with the built tweak
// installed, shared by the benchmarks of one program and removed at exit.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/foundation/files.h"
#include "platform/host/device_setup.h"
#include "platform/host/process.h"

namespace bench {

class BenchDevice {
public:
    explicit BenchDevice(const ns::Dict& settings = {}) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tintara-bench-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        platform::provisionDevice(root_, std::filesystem::path(TINTARA_DYLIB));
        if (!settings.empty()) writeSettings(settings);
        device_ = std::make_unique<platform::Device>(root_);
    }
    ~BenchDevice() {
        device_.reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    BenchDevice(const BenchDevice&) = delete;
    BenchDevice& operator=(const BenchDevice&) = delete;

    platform::Device& device() { return *device_; }
    const std::filesystem::path& root() const { return root_; }
    void writeSettings(const ns::Dict& settings) {
        auto file = root_ / "var/mobile/Library/Preferences/com.quillmere.Tintara2.plist";
        std::filesystem::create_directories(file.parent_path());
        ns::writePlistHost(settings, file);
    }

private:
    std::filesystem::path root_;
    std::unique_ptr<platform::Device> device_;
};

}  // namespace bench
