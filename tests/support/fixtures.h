// Shared test fixtures: a simulated device in a fresh temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/host/process.h"
#include "tools/device/temp_folder.h"

namespace testing_support {

// A fresh temporary folder, removed at the end of the test.
using TempDir = tools::TemporaryFolder;

// A device rooted in a temporary folder, with no library installed.
class DeviceTest : public ::testing::Test {
protected:
    DeviceTest() : device_(std::make_unique<platform::Device>(dir_.path())) {}
    platform::Device& device() { return *device_; }
    // Starts a process without injection and makes it current for the test.
    platform::Process& startBare(std::optional<std::string> bundleId = std::string("com.example.app"));

    TempDir dir_;
    std::unique_ptr<platform::Device> device_;
    std::unique_ptr<platform::Process::Scope> scope_;
};

}  // namespace testing_support
