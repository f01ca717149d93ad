// A simulated device with the default apps and the built tweak library
// installed, for tests that start processes with the tweak injected.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/value.h"
#include "platform/host/process.h"
#include "tests/support/fixtures.h"
#include "tweak/core/state.h"

namespace testing_support {

class TweakTest : public ::testing::Test {
protected:
    TweakTest();
    platform::Device& device() { return *device_; }
    // Launches a process with the tweak injected and makes it current.
    platform::Process& launch(std::optional<std::string> bundleId);
    // Makes another process current for the rest of the test.
    void enter(platform::Process& p);
    // Writes settings (with SpringBoard not excluded, so that every process of
    // the test is enabled), ends a running process of bundleId and launches it
    // afresh with the tweak, made current.
    platform::Process& restartIncludingSpringBoard(const std::string& bundleId, ns::Dict settings = {});
    tintara::State& st() { return tintara::state(); }

    void writeSettings(const ns::Dict& settings);
    void writeOverride(const std::string& bundleId, const ns::Dict& colours);
    std::filesystem::path settingsFile() const;

    TempDir dir_;
    std::unique_ptr<platform::Device> device_;
    std::unique_ptr<platform::Process::Scope> scope_;
};

}  // namespace testing_support
