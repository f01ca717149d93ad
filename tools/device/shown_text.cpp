/*
 * Walks text one UTF-8 sequence at a time, copying printable characters and escaping the rest,
 * until the text or the character limit runs out.
 */
#include "tools/device/shown_text.h"

#include <cstdio>

#include "platform/foundation/text_scan.h"

namespace tools {

namespace {

// Length of the well-formed UTF-8 sequence at text[i], or 0 when there is none.
std::size_t sequenceAt(std::string_view text, std::size_t i) {
    // A replacement character really present in the text takes three bytes, so the length of 1
    // marks only a failed decode.
    const ns::detail::CodePoint cp = ns::detail::decodeUtf8(text, i);
    return cp.value == 0xFFFD && cp.bytes == 1 ? 0 : cp.bytes;
}

}  // namespace

std::string shownText(std::string_view text, std::size_t maxChars) {
    std::string out;
    std::size_t chars = 0, i = 0;
    for (; i < text.size() && chars < maxChars; ++chars) {
        const std::size_t n = sequenceAt(text, i);
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (n == 1 && c >= 0x20 && c != 0x7F) {
            out += static_cast<char>(c);
        } else if (n == 1 && (c == '\n' || c == '\t' || c == '\r' || c == 0)) {
            out += c == '\n' ? "\\n" : c == '\t' ? "\\t" : c == '\r' ? "\\r" : "\\0";
        } else if (n <= 1 || (n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0)) {
            // A lone or invalid byte, an ASCII control, or a C1 control (U+0080..U+009F).
            const std::size_t len = n == 0 ? 1 : n;
            for (std::size_t k = 0; k < len; ++k) {
                char buf[5];
                std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(text[i + k]));
                out += buf;
            }
            // Advances by len because n is 0 for an invalid byte, and the shared step below would
            // leave i on it.
            i += len;
            continue;
        } else {
            out.append(text.substr(i, n));
        }
        i += n;
    }
    // The limit counts input characters, so an escape counts once: with maxChars 2, "abcd" gives
    // "ab... (4 bytes)".
    if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

}  // namespace tools
