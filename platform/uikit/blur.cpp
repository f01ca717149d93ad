/*
 * Blurs a cairo ARGB32 image surface in place by averaging each pixel with its neighbours, in each
 * pass first along the rows and then down the columns. The line routine keeps one running sum per
 * channel, so a step along the line adds one pixel and drops one whatever the radius. One scratch
 * vector serves all the lines.
 */
#include "platform/uikit/blur.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace cg {

namespace {

// One pass along a line of n pixels, stride apart, of premultiplied ARGB words.
void blurLine(std::uint32_t* first, int n, int stride, int radius, std::vector<std::uint32_t>& scratch) {
    scratch.resize(static_cast<std::size_t>(n));
    // Results overwrite the line, so the window has to read from this copy.
    for (int i = 0; i < n; ++i) scratch[i] = first[static_cast<std::ptrdiff_t>(i) * stride];
    std::uint32_t sum[4] = {0, 0, 0, 0};
    auto add = [&](std::uint32_t px, int sign) {
        // With sign -1 the product wraps as unsigned, and adding it subtracts modulo 2^32.
        for (int c = 0; c < 4; ++c) sum[c] += sign * ((px >> (8 * c)) & 0xff);
    };
    const int window = 2 * radius + 1;
    // Pixels beyond the ends repeat the edge pixel.
    auto at = [&](int i) { return scratch[std::clamp(i, 0, n - 1)]; };
    // Fills the window around pixel 0: with radius 1 and channel values 10, 20, 60 the sum is 10 +
    // 10 + 20 = 40, written as (40 + 1) / 3 = 13.
    for (int i = -radius; i <= radius; ++i) add(at(i), 1);
    for (int i = 0; i < n; ++i) {
        std::uint32_t out = 0;
        for (int c = 0; c < 4; ++c) out |= ((sum[c] + window / 2) / window) << (8 * c);
        first[static_cast<std::ptrdiff_t>(i) * stride] = out;
        add(at(i + radius + 1), 1);
        add(at(i - radius), -1);
    }
}

}  // namespace

void boxBlur(cairo_surface_t* surface, int radius, int passes) {
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS || radius < 1) return;
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
        return;
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface) / 4;
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
    if (!data || w <= 0 || h <= 0) return;
    std::vector<std::uint32_t> scratch;
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < h; ++y) blurLine(data + static_cast<std::ptrdiff_t>(y) * stride, w, 1, radius, scratch);
        for (int x = 0; x < w; ++x) blurLine(data + x, h, stride, radius, scratch);
    }
    cairo_surface_mark_dirty(surface);
}

}  // namespace cg
