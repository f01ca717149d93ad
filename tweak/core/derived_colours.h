// Colours derived from the Palette that several recolouring areas share, and
// the colour tint of the platform's blur views. Each colour is made anew at
// every call; nothing is cached.
#pragma once

#include "platform/runtime/runtime.h"
#include "tweak/core/state.h"

namespace tintara {

// Primary shifted L/D: the primary colour `lighten:` L percent when it wants
// light text (a dark primary), else `darken:` D percent.
rt::Id primaryShifted(const State& st, double lighten, double darken);

// X at alpha A: a new RGB colour with the red, green and blue that
// getRed:green:blue:alpha: reads from colour, and alpha A. A colour that cannot
// report them (a pattern, nil) reads as black, as zeroed outputs do.
rt::Id atAlpha(rt::id colour, double alpha);

// The backdrop colour tint: sends the backdrop view's `inputSettings`
// setUsesColorTintView: YES, setColorTint: colour and setColorTintAlpha: alpha,
// asking for the settings object anew before each send. A nil view or a view
// without settings is left alone (the sends go to nil).
void applyBackdropColourTint(rt::id backdropView, rt::id colour, double alpha);

}  // namespace tintara
