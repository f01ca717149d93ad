// Colour value strings: the tweak's reader and the settings bundle's hex
// parsers, and the tool's readers of typed colours and stored values, with the
// text they put into messages.
#include <cstddef>
#include <cstdint>
#include <string>

#include "colour/colour_string.h"
#include "fuzz/fuzz_process.h"
#include "platform/foundation/strings.h"
#include "tools/device/colour_input.h"
#include "tools/device/settings_file.h"
#include "tools/device/shown_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::enterProcess();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!colour::colorFromValueString(text) || !colour::colorFromHex(text) || !colour::UIColorFromHex(text) ||
        !colour::classColorFromHex(text))
        __builtin_trap();  // every parser answers a colour for any text
    (void)ns::scanHexInt(text, size > 0 ? static_cast<std::size_t>(data[0]) % (size + 1) : 0);

    // The tool's two readers agree, and what they accept is a stored value.
    const bool stored = tools::isColourValue(text);
    const auto why = tools::colourValueError(text);
    if (stored == why.has_value()) __builtin_trap();
    const tools::ColourInput typed = tools::readColourInput(text);
    if (typed.value && !tools::isColourValue(*typed.value)) __builtin_trap();
    if (stored && typed.value != text && !typed.rewritten) __builtin_trap();
    // Messages stay one short line of valid UTF-8.
    for (const std::string& message : {why.value_or(""), typed.error, tools::shownText(text)}) {
        if (message.size() > 600 || message.find('\n') != std::string::npos || !ns::isWellFormedUtf8(message))
            __builtin_trap();
    }
    return 0;
}
