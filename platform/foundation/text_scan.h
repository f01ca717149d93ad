// Character-level helpers shared by Foundation's string conversions and its
// scanner: UTF-8 decoding and the platform's whitespace-and-newline set.
#pragma once

#include <cstddef>
#include <string_view>

namespace ns::detail {

struct CodePoint {
    char32_t value;      // U+FFFD for a malformed sequence
    std::size_t bytes;   // bytes consumed, at least 1
};
// Decodes the character starting at byte i (i < text.size()). A malformed or
// truncated sequence decodes as U+FFFD of one byte, so every byte is consumed.
CodePoint decodeUtf8(std::string_view text, std::size_t i);

// The platform's whitespace and newline characters (ASCII tab to carriage
// return and space, U+0085, no-break space, the Unicode space separators, and
// the line and paragraph separators).
bool isWhitespaceOrNewline(char32_t c);

// The byte index of the first character at or after i that is not whitespace.
std::size_t skipWhitespace(std::string_view text, std::size_t i);

}  // namespace ns::detail
