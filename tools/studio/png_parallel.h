// PNG pictures for the page, encoded for speed: the rows are filtered and
// compressed in bands on several threads (run-length deflate, each band ending
// on a full flush so that the bands make one stream), for pictures sent at
// once and not kept.
#pragma once

#include <cairo.h>

#include <string>

namespace studio {

// Appends the PNG file of an ARGB32 or RGB24 image surface to out: 8-bit RGB,
// or RGBA with the premultiplication undone when a pixel is not opaque.
// False for other formats and on failure.
bool encodePngParallel(cairo_surface_t* surface, std::string& out, int bands = 8);

}  // namespace studio
