#include "tests/support/fixtures.h"

#include <atomic>
#include <random>
#include <unistd.h>

namespace testing_support {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("tintara-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

platform::Process& DeviceTest::startBare(std::optional<std::string> bundleId) {
    platform::Process& p = device_->launch(std::move(bundleId), /*inject=*/false);
    scope_ = std::make_unique<platform::Process::Scope>(p);
    return p;
}

}  // namespace testing_support

// cairo keeps fontconfig's caches for the life of the program; in sanitizer
// builds LeakSanitizer would report them at exit of every test that draws text.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
