// Property-list reading (XML and binary), as the settings, OverrideFiles, the
// presets index and Info.plist files are read, then written and read back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/foundation/files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto dict = ns::parsePlist(std::string_view(reinterpret_cast<const char*>(data), size));
    if (dict) {
        // Every value read converts as the readers convert it.
        for (const auto& [key, value] : *dict) {
            (void)ns::boolValue(&value);
            (void)ns::intValue(&value);
            (void)ns::longLongValue(&value);
            (void)ns::floatValue(&value);
        }
    }
    return 0;
}
