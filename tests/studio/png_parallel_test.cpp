// The page's PNG encoder: what it writes decodes (with cairo's own reader) to
// the very pixels it was given, whatever the bands, sizes and transparency.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <string>

#include "tools/studio/png_parallel.h"

namespace {

// Draws a picture with cairo, encodes it into a string in memory, decodes that string and compares
// the two surfaces channel by channel. The decoding goes through a callback that hands cairo the
// string piece by piece, with a small cursor remembering how much has been taken. Surfaces pass to
// the caller, which destroys them after the comparison. The comparison relies on both surfaces
// having the same size and 32-bit pixels, so status, width and height are asserted before any
// pixel is read.
struct Reading {
    const std::string* bytes;
    std::size_t at = 0;
};

cairo_surface_t* decode(const std::string& png) {
    Reading r{&png};
    return cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* data, unsigned int length) {
            auto* r = static_cast<Reading*>(closure);
            // The cursor never passes the end, so the subtraction cannot wrap. With 100 bytes, 96
            // taken and 8 wanted, 4 < 8 gives a read error and nothing is copied.
            if (r->bytes->size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
            std::memcpy(data, r->bytes->data() + r->at, length);
            r->at += length;
            return CAIRO_STATUS_SUCCESS;
        },
        &r);
}

// A picture with flat parts, a gradient, and (when asked) translucent pixels.
cairo_surface_t* picture(int w, int h, bool translucent) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.1, 0.2, 0.6);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.9, 0.5, 0.1);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, w / 4.0, h / 4.0, w / 2.0, h / 3.0);
    cairo_fill(cr);
    if (translucent) {
        // SOURCE replaces the pixels, alpha included. The default operator would blend onto the
        // opaque gradient and leave alpha at full, so no translucent pixel would reach the
        // encoder.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cr, 0.2, 0.8, 0.3, 0.5);
        cairo_rectangle(cr, 0, 0, w / 2.0, h / 2.0);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 0);
        cairo_rectangle(cr, w / 2.0, h / 2.0, w / 4.0 + 1, h / 4.0 + 1);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

TEST(StudioPng, DecodesToThePixelsGiven) {
    struct Case {
        int w, h, bands;
        bool translucent;
    };
    // 1x1 in 4 bands asks for more bands than there are rows, and the 19 rows in 8 bands cannot be
    // shared out evenly.
    for (const Case c : {Case{640, 1136, 4, false}, Case{652, 1148, 3, true}, Case{1, 1, 4, false},
                         Case{37, 19, 8, true}, Case{300, 64, 1, false}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " in " + std::to_string(c.bands) + " bands");
        cairo_surface_t* s = picture(c.w, c.h, c.translucent);
        std::string png;
        ASSERT_TRUE(studio::encodePngParallel(s, png, c.bands));
        cairo_surface_t* back = decode(png);
        ASSERT_EQ(cairo_surface_status(back), CAIRO_STATUS_SUCCESS);
        ASSERT_EQ(cairo_image_surface_get_width(back), c.w);
        ASSERT_EQ(cairo_image_surface_get_height(back), c.h);
        cairo_surface_flush(back);
        const int slack = c.translucent ? 1 : 0;
        int differing = 0;
        for (int y = 0; y < c.h; ++y) {
            const auto* a = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                                    y * cairo_image_surface_get_stride(s));
            const auto* b = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(back) +
                                                                    y * cairo_image_surface_get_stride(back));
            for (int x = 0; x < c.w; ++x) {
                // Translucent pixels go through undoing the premultiplication and back: within one step;
                // opaque ones are exact.
                const std::uint32_t p = a[x], q = b[x];
                // Channels are compared one at a time because a step of one in a high channel is a
                // large step in the whole word: 0xFF102030 against 0xFF102130 differs by 256, but
                // by only 1 at shift 8.
                for (int shift = 0; shift < 32; shift += 8) {
                    const int d = static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF);
                    if (d > slack || d < -slack) ++differing;
                }
            }
        }
        EXPECT_EQ(differing, 0);
        cairo_surface_destroy(back);
        cairo_surface_destroy(s);
    }
}

}  // namespace
