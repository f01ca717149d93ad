// Contrast of colours as people read them: the WCAG 2.x relative luminance and
// contrast ratio over exact sRGB, alpha compositing, and the nearest colour of
// the same hue whose contrast passes, found by moving lightness in OKLCH.
//
// Colours here are plain straight (not premultiplied) sRGB values with
// components in 0..1; values outside are clamped where a colour is read.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace palette {

struct Rgb {
    double r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// A colour with its alpha, as the tweak hands it to the platform.
struct Rgba {
    Rgb rgb;
    double alpha = 1.0;
};

inline constexpr double kLargeTextRatio = 3.0;  // WCAG: large text and controls
inline constexpr double kTextRatio = 4.5;       // WCAG AA: body text
inline constexpr double kEnhancedRatio = 7.0;   // WCAG AAA: body text

// WCAG 2.x relative luminance: the sRGB transfer curve undone exactly
// (threshold 0.04045, exponent 2.4), Rec. 709 weights. 0..1.
double relativeLuminance(Rgb c);
// WCAG 2.x contrast ratio (L1 + 0.05) / (L2 + 0.05), lighter on top: 1..21.
double contrastRatio(Rgb a, Rgb b);
// fg drawn with its alpha over an opaque bg (source-over in sRGB, as the
// renderer composites).
Rgb composite(Rgba fg, Rgb bg);
// Contrast of fg drawn over bg, its alpha taken into account.
double contrastOver(Rgba fg, Rgb bg);

// OKLCH (Björn Ottosson's Oklab in polar form): L 0..1, C >= 0, h in degrees.
struct Oklch {
    double L = 0, C = 0, h = 0;
};
Oklch toOklch(Rgb c);
// The sRGB colour of an OKLCH value; out-of-gamut values keep L and h and lose
// chroma until they fit.
Rgb fromOklch(Oklch c);

// "#rrggbb" (lower case) of a colour, components rounded to bytes.
std::string hexOf(Rgb c);
// The colour of "#rrggbb"; nothing for any other text.
std::optional<Rgb> rgbOfHex(const std::string& hex);
// c rounded to what "#rrggbb" stores.
Rgb roundedToBytes(Rgb c);

// The colour of start's hue and chroma (chroma reduced where the gamut needs
// it) whose OKLCH lightness is nearest to start's and for which passes holds,
// rounded to bytes; start itself when it passes. Lightness is searched in
// steps of 0.005 both ways; nothing when no lightness passes.
std::optional<Rgb> nearestPassing(Rgb start, const std::function<bool(Rgb)>& passes);

}  // namespace palette
