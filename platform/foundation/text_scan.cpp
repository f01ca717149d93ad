/*
 * Decodes UTF-8 one character at a time and skips whitespace on top of that. Malformed input
 * advances by one byte, so loops over a text always end.
 */
#include "platform/foundation/text_scan.h"

namespace ns::detail {

CodePoint decodeUtf8(std::string_view text, std::size_t i) {
    constexpr CodePoint kBad{0xFFFD, 1};
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return {lead, 1};
    std::size_t len;
    char32_t cp;
    // The smallest value that needs this length. C0 80 decodes to 0, below 0x80, and is rejected
    // as overlong.
    char32_t min;
    if ((lead & 0xE0) == 0xC0) {
        len = 2, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        len = 3, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        len = 4, cp = lead & 0x07, min = 0x10000;
    } else {
        return kBad;
    }
    // Subtracting avoids overflow in i + len; it can't wrap because i is below the size.
    if (text.size() - i < len) return kBad;
    for (std::size_t k = 1; k < len; ++k) {
        const unsigned char c = byte(i + k);
        if ((c & 0xC0) != 0x80) return kBad;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kBad;
    return {cp, len};
}

bool isWhitespaceOrNewline(char32_t c) {
    if (c < 0x80) return c == ' ' || (c >= '\t' && c <= '\r');
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
           c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::size_t skipWhitespace(std::string_view text, std::size_t i) {
    while (i < text.size()) {
        const CodePoint cp = decodeUtf8(text, i);
        if (!isWhitespaceOrNewline(cp.value)) break;
        i += cp.bytes;
    }
    return i;
}

}  // namespace ns::detail
