// Contrast of colours as people read them: the WCAG 2.x relative luminance and
// contrast ratio over exact sRGB, alpha compositing, and the nearest colour of
// the same hue whose contrast passes, found by moving lightness in OKLCH.
//
// Colours here are colour::RGBA values, straight (not premultiplied) sRGB with
// components in 0..1; values outside are clamped where a colour is read.
// Backgrounds are opaque as they show: their alpha is not read.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "colour/components.h"

namespace palette {

using colour::RGBA;

inline constexpr double kLargeTextRatio = 3.0;  // WCAG: large text and controls
inline constexpr double kTextRatio = 4.5;       // WCAG AA: body text
inline constexpr double kEnhancedRatio = 7.0;   // WCAG AAA: body text

// WCAG 2.x relative luminance: the sRGB transfer curve undone exactly
// (threshold 0.04045, exponent 2.4), Rec. 709 weights. 0..1.
double relativeLuminance(RGBA c);
// WCAG 2.x contrast ratio (L1 + 0.05) / (L2 + 0.05), lighter on top: 1..21.
double contrastRatio(RGBA a, RGBA b);
// fg drawn with its alpha over an opaque bg (source-over in sRGB, as the
// renderer composites); opaque.
RGBA composite(RGBA fg, RGBA bg);
// Contrast of fg drawn over bg, its alpha taken into account.
double contrastOver(RGBA fg, RGBA bg);

// The sRGB transfer curve and its inverse, inputs clamped to 0..1.
double srgbToLinear(double v);
double linearToSrgb(double v);

// Björn Ottosson's Oklab (his published matrices): L 0..1, a and b about -0.4..0.4.
struct Oklab {
    double L = 0, a = 0, b = 0;
};
Oklab toOklab(RGBA c);

// OKLCH (Björn Ottosson's Oklab in polar form): L 0..1, C >= 0, h in degrees.
struct Oklch {
    double L = 0, C = 0, h = 0;
};
Oklch toOklch(RGBA c);
// The sRGB colour of an OKLCH value; out-of-gamut values keep L and h and lose
// chroma until they fit. Opaque.
RGBA fromOklch(Oklch c);

// "#rrggbb" (lower case) of a colour, components rounded to bytes.
std::string hexOf(RGBA c);
// The opaque colour of "#rrggbb"; nothing for any other text.
std::optional<RGBA> rgbOfHex(const std::string& hex);
// c rounded to what "#rrggbb" stores; opaque.
RGBA roundedToBytes(RGBA c);

// The colour of start's hue and chroma (chroma reduced where the gamut needs
// it) whose OKLCH lightness is nearest to start's and for which passes holds,
// rounded to bytes; start itself when it passes. Lightness is searched in
// steps of 0.005 both ways; nothing when no lightness passes.
std::optional<RGBA> nearestPassing(RGBA start, const std::function<bool(RGBA)>& passes);

}  // namespace palette
