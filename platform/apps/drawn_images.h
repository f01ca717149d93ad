// Small pictures that the apps' stand-ins draw for themselves (button glyphs,
// artwork, dial-pad keys): a UIImage of the current process at scale 2, drawn
// with cairo in points.
#pragma once

#include <cairo.h>

#include <functional>

#include "platform/runtime/runtime.h"
#include "platform/uikit/drawing/geometry.h"

namespace apps {

// A transparent image of size points; draw paints in points (origin top left).
rt::Id drawnImage(cg::CGSize size, const std::function<void(cairo_t*)>& draw);

}  // namespace apps
