// Colours typed on the command line: the stored form "#rrggbb" with an
// optional ":alpha" (0 to 1), and for convenience "#rgb" and colour names
// (CSS names; X11 names that CSS lacks are taken too), all turned into the
// stored form. The tweak's own readers stay exact; only the tool reads these.
#pragma once

#include <optional>
#include <string>

namespace tools {

struct ColourInput {
    std::optional<std::string> value;  // the stored form, "#rrggbb" or "#rrggbb:alpha"
    std::string error;                 // why text is not a colour, when value is empty
    bool rewritten = false;            // value differs from text (a name, "#rgb", upper case)
};

ColourInput readColourInput(const std::string& text);

}  // namespace tools
