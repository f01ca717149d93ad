// Theme files: reading and validating the JSON; a theme that is accepted
// comes back the same after being written out and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tools/palette/theme_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return 0;
    try {
        const palette::Theme theme = palette::parseTheme(doc);
        const auto written = palette::themeJson(theme);
        if (palette::themeJson(palette::parseTheme(written)) != written) std::abort();
    } catch (const palette::ThemeError&) {
        // A clear error is the expected answer to bad input.
    }
    return 0;
}
