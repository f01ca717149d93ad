// A palette derived from a picture (a wallpaper): the picture's colours are
// quantised with libimagequant, each candidate scored for how much of the
// picture it covers and how vivid it is, and primary, secondary and text
// chosen so that text on primary reaches 7:1 and secondary on primary 3:1 by
// construction (lightness moved in OKLCH, hue kept, where the picture's own
// colours fall short). Text also reaches 4.5:1 on the shades the tweak derives
// from primary (section headers, table background, selection), so the palette
// passes `tintara check`; secondary does on them where a colour can. Secondary
// also stands apart from text (kSecondaryApartFromText), so that tints and
// accents do not read as more text.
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

// How far apart, in Oklab, secondary and text must be to be told apart at a
// glance: ten times the just noticeable difference of about 0.02 (the scale
// the colour-vision check uses). A near-black accent beside dark grey text
// (#130f05 and #2f2f2f, 0.15) falls short; any tint of real colour passes.
inline constexpr double kSecondaryApartFromText = 0.2;
// Oklab distance of two colours.
double oklabDistance(RGBA a, RGBA b);
// secondary itself when it stands 3:1 on primary and apart from text; else
// the colour of its hue nearest in lightness that does; else secondary.
RGBA secondaryApartFromText(RGBA secondary, RGBA primary, RGBA text);

// Straight RGBA pixels, 4 bytes each, row by row.
ImagePalette paletteFromPixels(const std::vector<std::uint8_t>& rgba, int width, int height);

// A PNG or JPEG file of the host, read bounded and only when it is a regular
// file. Throws ImageError with the reason.
ImagePalette paletteFromImage(const std::filesystem::path& file);

}  // namespace palette
