#include "platform/apps/drawn_images.h"

#include <cmath>
#include <memory>

#include "platform/uikit/images/uiimage.h"

namespace apps {

rt::Id drawnImage(cg::CGSize size, const std::function<void(cairo_t*)>& draw) {
    constexpr double kScale = 2;
    const int w = static_cast<int>(std::ceil(size.width * kScale));
    const int h = static_cast<int>(std::ceil(size.height * kScale));
    // Pixel sizes round up, so 10.3 points give 21; an empty size still gets one pixel.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w > 0 ? w : 1, h > 0 ? h : 1);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, kScale, kScale);
    draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return ui::makeImage(std::make_shared<const cg::CGImage>(surface), size, kScale);
}

}  // namespace apps
