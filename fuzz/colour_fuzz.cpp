// Colour value strings and the settings bundle's hex parsers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "colour/colour_string.h"
#include "fuzz/fuzz_process.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::enterProcess();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!colour::colorFromValueString(text) || !colour::colorFromHex(text) || !colour::UIColorFromHex(text) ||
        !colour::classColorFromHex(text))
        __builtin_trap();  // every parser answers a colour for any text
    (void)ns::scanHexInt(text, size > 0 ? static_cast<std::size_t>(data[0]) % (size + 1) : 0);
    return 0;
}
