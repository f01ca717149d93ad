// A box blur of a cairo image surface, the way the platform's blurs are drawn
// here: three passes of a box filter approach a Gaussian blur.
#pragma once

#include <cairo.h>

namespace cg {

// Blurs an ARGB32 image surface in place with a box of the given radius in
// pixels, passes times in each direction. Other formats, a radius below one or
// a surface in error are left alone.
void boxBlur(cairo_surface_t* surface, int radius, int passes = 3);

// The same, remembering the last few pictures blurred and their results: a
// picture with the very same pixels (compared whole) is given the result again
// instead of being blurred anew. For drawings repeated with small changes,
// where most of what lies under a blur stays the same.
void boxBlurRemembered(cairo_surface_t* surface, int radius, int passes = 3);

}  // namespace cg
