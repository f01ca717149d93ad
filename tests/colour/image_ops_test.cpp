// averageColor and colorWithColor: the average checked against an independent
// sum over the pixels, the translucent cases of the averaging formula, and the
// tinted image checked pixel by pixel against its source.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "colour/image_ops.h"
#include "platform/uikit/drawing/cgcontext.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/images/uiimage.h"
#include "tests/support/fixtures.h"
#include "tests/support/images.h"

using testing_support::makeTestImage;
using testing_support::pixelOf;
using testing_support::RGBA;

namespace {

struct Components {
    double r = -1, g = -1, b = -1, a = -1;
};

Components rgbaOf(rt::id colour) {
    Components c;
    EXPECT_TRUE(msg::getRed_green_blue_alpha(colour, &c.r, &c.g, &c.b, &c.a));
    return c;
}

using PixelFn = std::function<RGBA(int x, int y)>;

// The mean of each component over all pixels of an opaque picture, in 0..1.
Components meanOf(int w, int h, const PixelFn& pixel) {
    double sum[3] = {0, 0, 0};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            RGBA p = pixel(x, y);
            for (int i = 0; i < 3; ++i) sum[i] += p[i];
        }
    const double n = double(w) * h * 255.0;
    return Components{sum[0] / n, sum[1] / n, sum[2] / n, 1.0};
}

constexpr RGBA kA{200, 30, 90, 255};
constexpr RGBA kB{10, 240, 160, 255};

PixelFn checker(int cell) {
    return [cell](int x, int y) { return ((x / cell + y / cell) & 1) ? kB : kA; };
}

// Colour B in the top-left corner only: the middle of the picture is not its mean.
PixelFn corner(int w, int h) {
    return [w, h](int x, int y) { return x < w / 3 && y < h / 4 ? kB : kA; };
}

// Blocks of pseudo-random opaque colours.
PixelFn noise(int block, std::uint32_t seed) {
    return [block, seed](int x, int y) {
        std::uint32_t v = (std::uint32_t(x / block) * 73856093u) ^ (std::uint32_t(y / block) * 19349663u) ^ seed;
        v ^= v >> 13;
        v *= 0x5bd1e995u;
        v ^= v >> 15;
        return RGBA{std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), 255};
    };
}

class ImageOpsTest : public testing_support::DeviceTest {
protected:
    void SetUp() override { startBare(); }
};

// --- averageColor ----------------------------------------------------------------

TEST_F(ImageOpsTest, AverageOfOneColourIsThatColourOpaque) {
    for (RGBA c : {RGBA{255, 0, 0, 255}, RGBA{12, 200, 180, 255}, RGBA{128, 128, 128, 255}, RGBA{255, 255, 255, 255},
                   RGBA{0, 0, 0, 255}})
        for (int size : {1, 7, 59, 300}) {
            Components avg = rgbaOf(colour::averageColor(makeTestImage(size, size, [c](int, int) { return c; })));
            const std::string where = std::to_string(size) + " px of " + std::to_string(c[0]) + "," +
                                      std::to_string(c[1]) + "," + std::to_string(c[2]);
            EXPECT_NEAR(avg.r, c[0] / 255.0, 1e-9) << where;
            EXPECT_NEAR(avg.g, c[1] / 255.0, 1e-9) << where;
            EXPECT_NEAR(avg.b, c[2] / 255.0, 1e-9) << where;
            EXPECT_EQ(avg.a, 1.0) << where;
        }
}

TEST_F(ImageOpsTest, AverageIsTheMeanOfTheWholeImage) {
    // Checkerboards average to the mean of their two colours (exactly: of their
    // pixels, which odd sizes tip slightly) within one 8-bit step.
    struct Case {
        const char* name;
        int w, h;
        PixelFn pixel;
        double tolerance;
    };
    const double step = 1.0 / 255.0;
    const Case cases[] = {
        {"checker 59x59", 59, 59, checker(1), step},
        {"checker 1024x1024", 1024, 1024, checker(1), step},
        {"checker of 7-pixel cells 1024x1024", 1024, 1024, checker(7), step},
        {"checker 37x53", 37, 53, checker(1), step},
        {"checker 3x3", 3, 3, checker(1), step},
        {"checker 17x1", 17, 1, checker(1), step},
        {"checker of 5-pixel cells 1000x777", 1000, 777, checker(5), step},
        // Pictures whose middle differs from their mean: a draw that sees only
        // part of the image is off by several steps here. cairo's filter weights
        // are quantised, which costs up to about one more step.
        {"corner 59x59", 59, 59, corner(59, 59), 1.5 * step},
        {"corner 1024x1024", 1024, 1024, corner(1024, 1024), 1.5 * step},
        {"corner 33x20", 33, 20, corner(33, 20), 1.5 * step},
        {"noise 59x59", 59, 59, noise(1, 7), 1.5 * step},
        {"noise 1024x1024", 1024, 1024, noise(3, 11), 1.5 * step},
        {"noise 319x367", 319, 367, noise(2, 13), 1.5 * step},
        {"noise 4097x5", 4097, 5, noise(1, 17), 1.5 * step},
    };
    for (const Case& c : cases) {
        Components expected = meanOf(c.w, c.h, c.pixel);
        Components avg = rgbaOf(colour::averageColor(makeTestImage(c.w, c.h, c.pixel)));
        EXPECT_NEAR(avg.r, expected.r, c.tolerance) << c.name;
        EXPECT_NEAR(avg.g, expected.g, c.tolerance) << c.name;
        EXPECT_NEAR(avg.b, expected.b, c.tolerance) << c.name;
        EXPECT_EQ(avg.a, 1.0) << c.name;
    }
}

TEST_F(ImageOpsTest, TranslucentAveragesMultiplyTheAlphaInOnceMore) {
    // Premultiplied value 0.5 times alpha 0.5: components near 0.25, alpha near 0.5.
    struct Case {
        const char* name;
        int w, h;
        PixelFn pixel;
    };
    const Case cases[] = {
        {"left half white, right half transparent", 64, 64,
         [](int x, int) { return x < 32 ? RGBA{255, 255, 255, 255} : RGBA{0, 0, 0, 0}; }},
        {"top half white, bottom half transparent, 2x10", 2, 10,
         [](int, int y) { return y < 5 ? RGBA{255, 255, 255, 255} : RGBA{0, 0, 0, 0}; }},
        {"white at half alpha throughout", 59, 59, [](int, int) { return RGBA{255, 255, 255, 128}; }},
    };
    for (const Case& c : cases) {
        Components avg = rgbaOf(colour::averageColor(makeTestImage(c.w, c.h, c.pixel)));
        EXPECT_NEAR(avg.a, 0.5, 1.5 / 255) << c.name;
        EXPECT_NEAR(avg.r, 0.25, 0.01) << c.name;
        EXPECT_NEAR(avg.g, 0.25, 0.01) << c.name;
        EXPECT_NEAR(avg.b, 0.25, 0.01) << c.name;
    }
}

TEST_F(ImageOpsTest, NothingToAverageGivesTransparentBlack) {
    rt::Id transparent = makeTestImage(20, 20, [](int, int) { return RGBA{0, 0, 0, 0}; });
    rt::Id noBitmap = ui::makeImage(nullptr, cg::CGSize{20, 20});
    for (rt::id image : {transparent.get(), noBitmap.get()}) {
        Components avg = rgbaOf(colour::averageColor(image));
        EXPECT_EQ(avg.a, 0.0);
        EXPECT_EQ(avg.r, 0.0);
        EXPECT_EQ(avg.g, 0.0);
        EXPECT_EQ(avg.b, 0.0);
    }
    EXPECT_EQ(colour::averageColor(nullptr), nullptr);
}

// --- colorWithColor --------------------------------------------------------------

// A template icon: an opaque, lopsided shape (a block in the top-left corner
// and a diagonal) and a half-transparent column at the right, on a clear ground.
RGBA iconPixel(int x, int y) {
    if (x < 4 && y < 2) return RGBA{0, 0, 0, 255};
    if (x == y) return RGBA{30, 60, 90, 255};
    if (x == 11) return RGBA{0, 0, 0, 128};
    return RGBA{0, 0, 0, 0};
}

TEST_F(ImageOpsTest, TintedIconKeepsShapeSizeAndScaleAndIsNotMirrored) {
    rt::Id icon = makeTestImage(12, 8, iconPixel, 2.0);
    // Properties of the receiver that the tinted image does not carry over.
    icon = msg::imageWithRenderingMode(msg::resizableImageWithCapInsets(icon, cg::UIEdgeInsets{1, 1, 1, 1}), 2);

    rt::Id tinted = colour::colorWithColor(icon, ui::rgba(0.2, 0.6, 1.0, 1.0));
    ASSERT_TRUE(tinted);
    EXPECT_EQ(msg::size(tinted), (cg::CGSize{6, 4}));
    EXPECT_EQ(msg::scale(tinted), 2.0);
    EXPECT_EQ(msg::CGImage(tinted)->width(), 12);
    EXPECT_EQ(msg::CGImage(tinted)->height(), 8);
    EXPECT_EQ(msg::renderingMode(tinted), 0);
    EXPECT_EQ(msg::capInsets(tinted), cg::UIEdgeInsets{});

    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) {
            const std::string where = "(" + std::to_string(x) + "," + std::to_string(y) + ")";
            RGBA source = iconPixel(x, y), out = pixelOf(tinted, x, y);
            EXPECT_NEAR(out[3], source[3], 1) << where;
            if (source[3] == 0) continue;
            EXPECT_NEAR(out[0], 51, 2) << where;
            EXPECT_NEAR(out[1], 153, 2) << where;
            EXPECT_NEAR(out[2], 255, 2) << where;
        }
    // The icon itself is unchanged.
    EXPECT_EQ(pixelOf(icon, 0, 0), (RGBA{0, 0, 0, 255}));
}

TEST_F(ImageOpsTest, TranslucentColourScalesTheShapesAlpha) {
    rt::Id icon = makeTestImage(12, 8, iconPixel);
    rt::Id tinted = colour::colorWithColor(icon, ui::rgba(1, 0, 0, 0.5));
    EXPECT_NEAR(pixelOf(tinted, 0, 0)[3], 128, 1);
    EXPECT_NEAR(pixelOf(tinted, 11, 7)[3], 64, 1);
    EXPECT_EQ(pixelOf(tinted, 10, 0)[3], 0);
}

TEST_F(ImageOpsTest, TintingWithoutColourOrBitmapGivesAClearImageAndZeroSizeNil) {
    auto expectClear = [](rt::id image, int w, int h, const char* name) {
        ASSERT_TRUE(image) << name;
        ASSERT_EQ(msg::CGImage(image)->width(), w) << name;
        ASSERT_EQ(msg::CGImage(image)->height(), h) << name;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) EXPECT_EQ(pixelOf(image, x, y), (RGBA{0, 0, 0, 0})) << name;
    };
    rt::Id icon = makeTestImage(12, 8, iconPixel, 2.0);
    expectClear(colour::colorWithColor(icon, nullptr), 12, 8, "nil colour");
    expectClear(colour::colorWithColor(ui::makeImage(nullptr, cg::CGSize{3, 2}, 2.0), ui::rgba(1, 0, 0, 1)), 6, 4,
                "no bitmap");

    // A context left open by the caller is still the current one afterwards.
    cg::UIGraphicsBeginImageContext(cg::CGSize{1, 1});
    cg::CGContextRef outer = cg::UIGraphicsGetCurrentContext();
    EXPECT_EQ(colour::colorWithColor(ui::makeImage(nullptr, cg::CGSize{0, 4}), ui::rgba(1, 0, 0, 1)), nullptr);
    EXPECT_EQ(colour::colorWithColor(ui::makeImage(nullptr, cg::CGSize{4, 0}), ui::rgba(1, 0, 0, 1)), nullptr);
    EXPECT_TRUE(colour::colorWithColor(icon, ui::rgba(1, 0, 0, 1)));
    EXPECT_EQ(cg::UIGraphicsGetCurrentContext(), outer);
    cg::UIGraphicsEndImageContext();

    EXPECT_EQ(colour::colorWithColor(nullptr, ui::rgba(1, 0, 0, 1)), nullptr);
}

}  // namespace
