// The tweak's colour math: HSB component readers, normalisation, approximate
// relative luminance, contrast ratio, the light-text decision, and percentage
// darkening and lightening. Colours are UIColor objects of the current process;
// every function that makes a colour returns a new one (or a shared class colour).
//
// The functions that the tweak defines as UIColor methods (luminosity down to
// lighten, see categories.h) take the receiver as their first argument and keep
// the answer of a message to nil for a null receiver: 0.0, NO or nil.
// luminosityDifferenceWithColor sends luminosity to both colours and
// shouldUseLightText sends luminosityDifferenceWithColor:, so both need the
// categories in the process (colour::addCategories).
#pragma once

#include "platform/runtime/runtime.h"

namespace colour {

// Gamma and contrast offset are single-precision constants widened to double, so
// 2.200000047683716 and 0.05000000074505806 rather than 2.2 and 0.05.
inline constexpr double kGamma = static_cast<double>(2.2f);
inline constexpr double kContrastOffset = static_cast<double>(0.05f);

// A new opaque HSB colour with c's hue, saturation and brightness, where a
// brightness or saturation of exactly 0 becomes 0.0001 and a hue of exactly 0
// becomes 0.5 (so pure red comes back cyan); c's alpha is dropped. A colour that
// does not convert (pattern, null) gives hue 0.5, saturation and brightness 0.0001.
rt::Id validateColor(rt::id c);

// One component of c's HSB form, narrowed to single precision (callers compare
// these floats with ==). 0 for a colour that does not convert and for null.
float getHue(rt::id c);
float getSat(rt::id c);
float getBri(rt::id c);
float getAlp(rt::id c);

// Approximate relative luminance (Rec. 709 coefficients over a plain 2.2 power
// instead of the sRGB curve, alpha ignored): in 0..1 for components in 0..1; -1.0 when the colour has no
// RGB or greyscale form (pattern colour). Components outside 0..1 are used as
// they are, so a negative one gives NaN. 0.0 for null.
double luminosity(rt::id c);

// W3C contrast ratio (L1 + 0.05) / (L2 + 0.05) with the larger luminance on top:
// 1.0 or more; 0.0 when either luminosity is negative or NaN, and 0.0 for a null
// receiver. A null other has luminosity 0.0 and so counts as black.
double luminosityDifferenceWithColor(rt::id c, rt::id other);

// YES when white text contrasts at least as well as black text on c, comparing
// the two contrast ratios narrowed to float (a tie gives YES). The ratios are
// equal at a luminance of about 0.179. A pattern colour gives YES (both ratios
// are 0.0); null gives NO.
bool shouldUseLightText(rt::id c);

// HSB colour of the same hue and alpha with saturation × (1 + amount/100) and
// brightness × (1 - amount/100); nothing clamped. A colour without an HSB form
// comes back as itself; null gives null.
rt::Id darken(rt::id c, double amount);

// HSB colour of the same hue and alpha with saturation × (1 - amount/100) and
// brightness × (1 + amount/100); nothing clamped. A colour without an HSB form
// gives grayColor; null gives null.
rt::Id lighten(rt::id c, double amount);

}  // namespace colour
