// User text put into a message or a JSON answer: made valid UTF-8, on one line
// and short, so that a hostile name or value cannot cut, split or flood it.
// (Checking and repairing UTF-8 alone: ns::isWellFormedUtf8, ns::wellFormedUtf8.)
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tools {

// text for a one-line message: control characters (NUL and newline included)
// shown as \n, \t, \0 or \xNN, invalid UTF-8 bytes as \xNN, and text longer
// than maxChars characters cut with "..." and its length in bytes.
std::string shownText(std::string_view text, std::size_t maxChars = 80);

}  // namespace tools
