// A studio server running in the test on a free loopback port, over a fresh
// device in a temporary folder, and a client that talks to it.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/fixtures.h"
#include "tools/studio/server.h"

namespace studio_test {

class StudioTest : public ::testing::Test {
public:
    // A request with the token in its header; status and parsed JSON body.
    struct Answer {
        int status = -1;
        nlohmann::json body;
    };

protected:
    StudioTest();
    ~StudioTest() override;

    std::filesystem::path root() const { return dir_.path() / "device"; }
    // A file of the device by its device path ("/var/mobile/...").
    std::filesystem::path onDevice(const std::string& devicePath) const {
        return root() / std::filesystem::path(devicePath).relative_path();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(server_->port()); }

    Answer get(const std::string& path);
    Answer post(const std::string& path, const nlohmann::json& body);
    // Asserts a 200 answer and returns its body.
    nlohmann::json ok(const Answer& a);

    testing_support::TempDir dir_;
    std::unique_ptr<studio::Server> server_;
    std::unique_ptr<httplib::Client> client_;
};

}  // namespace studio_test
