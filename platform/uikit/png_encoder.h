// The PNG encoder behind ui::writePNG: pictures decode to exactly the pixels
// cairo's own encoder gives, made faster (see png_encoder.cpp).
#pragma once

#include <cairo.h>

#include <string>

namespace ui {

// Appends the PNG file of an ARGB32 or RGB24 image surface to out: 8-bit RGBA
// with the premultiplication undone, or RGB when no pixel has any
// transparency. False (out unchanged) for other formats and on failure.
bool encodePNG(cairo_surface_t* surface, std::string& out);

}  // namespace ui
