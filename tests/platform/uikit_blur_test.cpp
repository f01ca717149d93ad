#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/uikit/drawing/blur.h"

namespace {

using Pixels = std::vector<std::uint32_t>;

// The box filter written out: each output channel is the rounded mean of the
// window around it, pixels beyond the edges repeating the edge pixel; rows
// first, then columns, passes times.
Pixels referenceBlur(Pixels px, int w, int h, int radius, int passes) {
    const int window = 2 * radius + 1;
    auto mean = [&](auto pick) {
        std::uint32_t out = 0;
        for (int c = 0; c < 4; ++c) {
            std::uint32_t sum = 0;
            for (int k = -radius; k <= radius; ++k) sum += (pick(k) >> (8 * c)) & 0xff;
            out |= ((sum + window / 2) / window) << (8 * c);
        }
        return out;
    };
    for (int pass = 0; pass < passes; ++pass) {
        Pixels rows(px.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                rows[y * w + x] = mean([&](int k) { return px[y * w + std::clamp(x + k, 0, w - 1)]; });
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                px[y * w + x] = mean([&](int k) { return rows[std::clamp(y + k, 0, h - 1) * w + x]; });
    }
    return px;
}

// Random premultiplied pixels (no channel above alpha) with some flat runs,
// as drawn pictures have.
Pixels randomPixels(int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    Pixels px(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < px.size(); ++i) {
        if (i > 0 && rng() % 3 == 0) {
            px[i] = px[i - 1];
            continue;
        }
        const std::uint32_t a = rng() % 4 == 0 ? 255 : rng() % 256;
        px[i] = a << 24 | (rng() % (a + 1)) << 16 | (rng() % (a + 1)) << 8 | (rng() % (a + 1));
    }
    return px;
}

Pixels blurred(const Pixels& px, int w, int h, int radius, int passes) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    const int stride = cairo_image_surface_get_stride(s);
    cairo_surface_flush(s);
    for (int y = 0; y < h; ++y)
        std::copy_n(px.data() + y * w, w, reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s) + y * stride));
    cairo_surface_mark_dirty(s);
    cg::boxBlur(s, radius, passes);
    cairo_surface_flush(s);
    Pixels out(px.size());
    for (int y = 0; y < h; ++y)
        std::copy_n(reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) + y * stride), w,
                    out.data() + y * w);
    cairo_surface_destroy(s);
    return out;
}

// Every pixel as the plain box filter gives it: radii wider than the picture,
// one-pixel lines, odd sizes, a window too wide for the fast division.
TEST(BoxBlurTest, GivesThePlainBoxFiltersPixelsExactly) {
    struct Case {
        int w, h, radius, passes;
    };
    for (const Case c : {Case{37, 23, 1, 1}, Case{37, 23, 5, 3}, Case{64, 9, 12, 3}, Case{9, 40, 20, 2},
                         Case{1, 17, 3, 3}, Case{17, 1, 3, 3}, Case{1, 1, 4, 1}, Case{120, 30, 200, 1}, Case{6, 5, 2100, 2}}) {
        const Pixels px = randomPixels(c.w, c.h, static_cast<unsigned>(c.w * 131 + c.h * 7 + c.radius));
        const Pixels want = referenceBlur(px, c.w, c.h, c.radius, c.passes);
        const Pixels got = blurred(px, c.w, c.h, c.radius, c.passes);
        for (std::size_t i = 0; i < px.size(); ++i)
            ASSERT_EQ(got[i], want[i]) << c.w << "x" << c.h << " radius " << c.radius << " passes " << c.passes
                                       << " pixel " << i;
    }
    // Opaque white and transparent black stay what they are under any radius.
    for (std::uint32_t flat : {0xffffffffu, 0u}) {
        const Pixels px(50 * 20, flat);
        EXPECT_EQ(blurred(px, 50, 20, 7, 3), px);
    }
}

TEST(BoxBlurTest, LeavesOtherFormatsAndRadiiBelowOneAlone) {
    const Pixels px = randomPixels(12, 8, 3);
    EXPECT_EQ(blurred(px, 12, 8, 0, 3), px);
    EXPECT_EQ(blurred(px, 12, 8, -5, 3), px);
    cairo_surface_t* rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 4, 4);
    cairo_surface_flush(rgb);
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(rgb));
    data[0] = 0x00ff0000;
    cairo_surface_mark_dirty(rgb);
    cg::boxBlur(rgb, 2);
    cairo_surface_flush(rgb);
    EXPECT_EQ(data[0], 0x00ff0000u);
    EXPECT_EQ(data[1], 0u);
    cairo_surface_destroy(rgb);
}

}  // namespace
