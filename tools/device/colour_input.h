// Colours typed on the command line: the stored form "#rrggbb" with an
// optional ":alpha" (0 to 1), and for convenience "#rgb" and colour names
// (CSS names; X11 names that CSS lacks are taken too), all turned into the
// stored form. The tweak's own readers stay exact; only the tool reads these.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tools {

struct ColourInput {
    std::optional<std::string> value;  // the stored form, "#rrggbb" or "#rrggbb:alpha"
    std::string error;                 // why text is not a colour, when value is empty
    bool rewritten = false;            // value differs from text (a name, "#rgb", upper case)
};

ColourInput readColourInput(const std::string& text);

// Colour text longer than this is malformed whatever it holds: the longest
// stored form the tool writes is far shorter, and a bound keeps every reader's
// work and messages small.
inline constexpr std::size_t kMaxColourChars = 64;

// True when text is a colour value string a setting may hold: "#rrggbb" or
// "#rrggbb:alpha" with alpha a decimal from 0 to 1 ("0", "0.25", ".5", "1",
// "1.0"), at most kMaxColourChars long. One pass, no backtracking.
bool isColourValue(std::string_view text);

}  // namespace tools
