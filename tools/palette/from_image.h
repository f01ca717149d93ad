// A palette derived from a picture (a wallpaper): the picture's colours are
// quantised with libimagequant, each candidate scored for how much of the
// picture it covers and how vivid it is, and primary, secondary and text
// chosen so that text on primary reaches 7:1 and secondary on primary 3:1 by
// construction (lightness moved in OKLCH, hue kept, where the picture's own
// colours fall short). Text also reaches 4.5:1 on the shades the tweak derives
// from primary (section headers, table background, selection), so the palette
// passes `tintara check`; secondary does on them where a colour can.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/palette/contrast.h"

namespace palette {

// A picture that cannot be used: unreadable, not a PNG or JPEG, empty.
struct ImageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Candidate {
    RGBA colour;
    double share = 0;  // of the picture's pixels, 0..1
    double chroma = 0; // OKLCH chroma: how vivid
    double score = 0;
};

struct ImagePalette {
    RGBA primary, secondary, text;  // each as "#rrggbb" stores it, opaque
    double textRatio = 0;           // text on primary, at least 7
    double secondaryRatio = 0;      // secondary on primary, at least 3
    std::vector<Candidate> candidates;  // best first
};

// Straight RGBA pixels, 4 bytes each, row by row.
ImagePalette paletteFromPixels(const std::vector<std::uint8_t>& rgba, int width, int height);

// A PNG or JPEG file of the host, read bounded and only when it is a regular
// file. Throws ImageError with the reason.
ImagePalette paletteFromImage(const std::filesystem::path& file);

}  // namespace palette
