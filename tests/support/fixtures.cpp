#include "tests/support/fixtures.h"

namespace testing_support {

platform::Process& DeviceTest::startBare(std::optional<std::string> bundleId) {
    platform::Process& p = device_->launch(std::move(bundleId), /*inject=*/false);
    scope_ = std::make_unique<platform::Process::Scope>(p);
    return p;
}

}  // namespace testing_support

// cairo keeps fontconfig's caches for the life of the program; in sanitizer
// builds LeakSanitizer would report them at exit of every test that draws text.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
