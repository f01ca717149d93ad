/*
 * Paints test bitmaps through a callback, wraps them as images and reads single pixels back.
 */
#include "tests/support/images.h"

#include <cairo.h>

#include <cstring>
#include <memory>

namespace testing_support {

cg::CGImageRef makeBitmap(int w, int h, const std::function<RGBA(int x, int y)>& pixel) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // Cairo requires a flush before direct writes to the pixels and mark_dirty after them.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            RGBA p = pixel(x, y);
            // ARGB32 stores premultiplied colour: 200 at alpha 128 becomes (25600 + 127) / 255 =
            // 100.
            auto pre = [&](int c) { return static_cast<std::uint32_t>((p[c] * p[3] + 127) / 255); };
            std::uint32_t word = (std::uint32_t{p[3]} << 24) | (pre(0) << 16) | (pre(1) << 8) | pre(2);
            // Rows are stride bytes apart, which may exceed 4 * w.
            std::memcpy(data + y * stride + 4 * x, &word, 4);
        }
    cairo_surface_mark_dirty(s);
    return std::make_shared<const cg::CGImage>(s);
}

rt::Id makeTestImage(int w, int h, const std::function<RGBA(int x, int y)>& pixel, double scale) {
    // 60 pixels at scale 3 make 20 points.
    return ui::makeImage(makeBitmap(w, h, pixel), cg::CGSize{w / scale, h / scale}, scale);
}

RGBA pixelOf(rt::id image, int x, int y) { return msg::CGImage(image)->pixelRGBA(x, y); }

}  // namespace testing_support
