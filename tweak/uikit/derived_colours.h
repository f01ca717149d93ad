// Colours derived from the Palette that several recolouring areas share. Each
// is made anew at every call.
#pragma once

#include "platform/runtime/runtime.h"
#include "tweak/startup/state.h"

namespace tintara {

// Primary shifted L/D: the primary colour lightened by L percent when it
// wants light text, else darkened by D percent.
rt::Id primaryShifted(const State& st, double lighten, double darken);
// X at alpha A: the colour's red, green and blue with a new alpha.
rt::Id atAlpha(rt::id colour, double alpha);
// The backdrop colour tint of a platform blur view (see the keyboard rules).
void applyBackdropColourTint(rt::id backdropView);

}  // namespace tintara
