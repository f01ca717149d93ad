// UIImage and its derivations, PNG and JPEG, and the Core Graphics and UIKit
// drawing stand-ins: byte layouts of bitmap contexts, the y-up and y-down
// conventions, masks, gradients, and the per-process image context stack.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/cgcontext.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/images/uiimage.h"
#include "tests/support/fixtures.h"
#include "tests/support/images.h"

using namespace cg;
using testing_support::makeBitmap;
using testing_support::makeTestImage;
using testing_support::pixelOf;
using testing_support::RGBA;

namespace {

constexpr RGBA kRed{255, 0, 0, 255};
constexpr RGBA kBlue{0, 0, 255, 255};
constexpr RGBA kClear{0, 0, 0, 0};

// Red top row, blue below: shows which way up an image came out.
rt::Id topRowRed(int w, int h, double scale = 1.0) {
    return makeTestImage(w, h, [](int, int y) { return y == 0 ? kRed : kBlue; }, scale);
}

CGColorRef cgColour(double r, double g, double b, double a) { return msg::CGColor(ui::rgba(r, g, b, a)); }

// Every pixel of the image, row by row (straight RGBA).
std::vector<RGBA> pixels(rt::id image) {
    std::vector<RGBA> out;
    CGImageRef bitmap = msg::CGImage(image);
    for (int y = 0; y < bitmap->height(); ++y)
        for (int x = 0; x < bitmap->width(); ++x) out.push_back(bitmap->pixelRGBA(x, y));
    return out;
}

void expectNear(const RGBA& actual, const RGBA& expected, int tolerance, const std::string& where) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << where << " component " << i;
}

class UIImageTest : public testing_support::DeviceTest {
protected:
    void SetUp() override { startBare(); }
    std::filesystem::path file(const std::string& name) { return dir_.path() / name; }
};

// --- the class ---------------------------------------------------------------------

TEST_F(UIImageTest, DerivationsShareTheBitmapAndChangeOneProperty) {
    rt::Id image = topRowRed(4, 6, 2.0);
    const UIEdgeInsets caps{1, 2, 3, 4}, align{0.5, 0, 0.5, 0};

    rt::Id resizable = msg::resizableImageWithCapInsets(image, caps);
    rt::Id aligned = msg::imageWithAlignmentRectInsets(resizable, align);
    rt::Id templ = msg::imageWithRenderingMode(aligned, 2);

    for (rt::id derived : {resizable.get(), aligned.get(), templ.get()}) {
        EXPECT_NE(derived, image.get());
        EXPECT_EQ(msg::CGImage(derived), msg::CGImage(image)) << "the bitmap is shared, not copied";
        EXPECT_EQ(msg::size(derived), (CGSize{2, 3}));
        EXPECT_EQ(msg::scale(derived), 2.0);
        EXPECT_EQ(msg::class_(derived), rt::objc_getClass("UIImage"));
    }
    // Each step changes its own property and carries the earlier ones.
    EXPECT_EQ(msg::capInsets(resizable), caps);
    EXPECT_EQ(msg::alignmentRectInsets(resizable), UIEdgeInsets{});
    EXPECT_EQ(msg::alignmentRectInsets(aligned), align);
    EXPECT_EQ(msg::capInsets(templ), caps);
    EXPECT_EQ(msg::renderingMode(aligned), 0);
    EXPECT_EQ(msg::renderingMode(templ), 2);
    // The receiver is left as it was.
    EXPECT_EQ(msg::capInsets(image), UIEdgeInsets{});
    EXPECT_EQ(msg::renderingMode(image), 0);
    // A mode the platform does not know reads as automatic.
    EXPECT_EQ(msg::renderingMode(msg::imageWithRenderingMode(templ, 9)), 0);
    // Sent to nil, as everything else.
    EXPECT_EQ(msg::resizableImageWithCapInsets(nullptr, caps), nullptr);
}

TEST_F(UIImageTest, OnlyUIProcessesHaveTheClass) {
    platform::Process& daemon = device().launch(platform::ProcessConfig{std::string("com.example.daemon"), false}, false);
    platform::Process::Scope scope(daemon);
    EXPECT_EQ(rt::objc_getClass("UIImage"), nullptr);
    EXPECT_EQ(ui::makeImage(nullptr, CGSize{1, 1}), nullptr);
}

// --- PNG and JPEG -----------------------------------------------------------------

TEST_F(UIImageTest, PNGRoundTripKeepsEveryPixelAndScale) {
    // Colours at several alphas, transparent pixels included.
    auto pixel = [](int x, int y) {
        return RGBA{std::uint8_t(x * 40), std::uint8_t(y * 50), std::uint8_t(200 - x * 10), std::uint8_t(x * 51)};
    };
    rt::Id image = makeTestImage(6, 4, pixel);
    ASSERT_TRUE(ui::writePNG(image, file("picture.png")));
    rt::Id back = ui::imageWithContentsOfFile(file("picture.png"));
    ASSERT_TRUE(back);
    EXPECT_EQ(msg::size(back), (CGSize{6, 4}));
    EXPECT_EQ(msg::scale(back), 1.0);
    std::vector<RGBA> before = pixels(image), after = pixels(back);
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) expectNear(after[i], before[i], 1, "pixel " + std::to_string(i));

    // A Retina file name gives scale 2 and half the size in points.
    ASSERT_TRUE(ui::writePNG(image, file("Icon@2x.png")));
    rt::Id retina = ui::imageWithContentsOfFile(file("Icon@2x.png"));
    EXPECT_EQ(msg::scale(retina), 2.0);
    EXPECT_EQ(msg::size(retina), (CGSize{3, 2}));

    // Written atomically: nothing but the two pictures is left in the folder.
    int entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir_.path())) ++entries;
    EXPECT_EQ(entries, 2);
}

// The picture writer has its own PNG encoder (a faster zlib level, one row
// filter, RGB when nothing is transparent); decoded, its files must give
// exactly the pixels that cairo's own encoder gives, for every alpha level over
// a range of colours, in both surface formats, and for an opaque ARGB32 picture.
TEST_F(UIImageTest, PNGWriterMatchesCairosEncoderPixelForPixel) {
    struct Case {
        cairo_format_t format;
        bool opaque;
    };
    for (const Case c : {Case{CAIRO_FORMAT_ARGB32, false}, Case{CAIRO_FORMAT_RGB24, false}, Case{CAIRO_FORMAT_ARGB32, true}}) {
        cairo_surface_t* s = cairo_image_surface_create(c.format, 256, 8);
        unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < 8; ++y)
            for (unsigned i = 0; i < 256; ++i) {
                // Premultiplied components never exceed alpha.
                const unsigned a = c.opaque ? 255 : i, k = c.opaque ? (i * 7 + y * 31) % 256 : i;
                unsigned r = k * (37 * y % 256) / 255, g = k * (255 - 29 * y % 256) / 255, b = k * y / 7;
                if (c.opaque) b = (k + 128) % 256;
                reinterpret_cast<std::uint32_t*>(data + y * stride)[i] = a << 24 | r << 16 | g << 8 | b;
            }
        cairo_surface_mark_dirty(s);
        ASSERT_TRUE(ui::writePNG(s, file("ours.png")));
        ASSERT_EQ(cairo_surface_write_to_png(s, file("cairo.png").c_str()), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(s);

        cairo_surface_t* ours = cairo_image_surface_create_from_png(file("ours.png").c_str());
        cairo_surface_t* theirs = cairo_image_surface_create_from_png(file("cairo.png").c_str());
        ASSERT_EQ(cairo_surface_status(ours), CAIRO_STATUS_SUCCESS);
        // An opaque ARGB32 picture is stored without its alpha channel, and so reads back as RGB24.
        EXPECT_EQ(cairo_image_surface_get_format(ours),
                  c.opaque ? CAIRO_FORMAT_RGB24 : cairo_image_surface_get_format(theirs));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 256; ++x) {
                auto at = [&](cairo_surface_t* p) {
                    return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(p) +
                                                                  y * cairo_image_surface_get_stride(p))[x];
                };
                ASSERT_EQ(at(ours), at(theirs)) << "format " << c.format << " opaque " << c.opaque << " x " << x
                                                << " y " << y;
            }
        cairo_surface_destroy(ours);
        cairo_surface_destroy(theirs);
    }
}

TEST_F(UIImageTest, UnreadableFilesAndDataGiveNull) {
    rt::Id image = topRowRed(3, 3);
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(ui::writePNG(image, file("ok.png")));
    {
        std::ifstream in(file("ok.png"), std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::uint8_t> jpeg = ui::UIImageJPEGRepresentation(image, 0.8);
    ASSERT_FALSE(jpeg.empty());

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"PNG signature only", std::vector<std::uint8_t>(png.begin(), png.begin() + 8)},
        {"PNG cut in half", std::vector<std::uint8_t>(png.begin(), png.begin() + png.size() / 2)},
        {"JPEG marker then garbage", {0xFF, 0xD8, 0xFF, 0x00, 0x13, 0x37, 0x42}},
        {"JPEG header only", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 20)},
    };
    // A PNG header claiming a picture too large to decode.
    std::vector<std::uint8_t> huge = png;
    huge[16] = huge[17] = huge[20] = huge[21] = 0x7F;
    cases.push_back({"PNG claiming 2 billion pixels a side", huge});

    for (const Case& c : cases) {
        EXPECT_EQ(ui::imageWithData(c.bytes), nullptr) << c.name;
        std::ofstream(file("bad.png"), std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()),
                                                                std::streamsize(c.bytes.size()));
        EXPECT_EQ(ui::imageWithContentsOfFile(file("bad.png")), nullptr) << c.name;
    }
    EXPECT_EQ(ui::imageWithContentsOfFile(file("missing.png")), nullptr);
    EXPECT_TRUE(ui::imageWithData(png));
    EXPECT_TRUE(ui::imageWithData(jpeg));

    // Writing: no bitmap, no folder.
    rt::Id empty = ui::makeImage(nullptr, CGSize{3, 3});
    EXPECT_FALSE(ui::writePNG(empty, file("empty.png")));
    EXPECT_FALSE(ui::writePNG(image, file("no/such/folder.png")));
    EXPECT_FALSE(std::filesystem::exists(file("empty.png")));
}

TEST_F(UIImageTest, JPEGRoundTripIsCloseAndDropsTransparencyToBlack) {
    // A smooth opaque picture with a transparent and a half-transparent white band at the bottom.
    auto pixel = [](int x, int y) -> RGBA {
        if (y >= 28) return kClear;
        if (y >= 24) return RGBA{255, 255, 255, 128};
        return RGBA{std::uint8_t(x * 8), std::uint8_t(y * 8), std::uint8_t(128 + x * 2), 255};
    };
    rt::Id image = makeTestImage(32, 32, pixel);
    std::vector<std::uint8_t> best = ui::UIImageJPEGRepresentation(image, 1.0);
    rt::Id back = ui::imageWithData(best);
    ASSERT_TRUE(back);
    EXPECT_EQ(msg::size(back), (CGSize{32, 32}));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            RGBA expected = pixel(x, y);
            if (y >= 28) expected = RGBA{0, 0, 0, 255};         // transparent becomes black
            else if (y >= 24) expected = RGBA{128, 128, 128, 255};  // white at half alpha, over black
            // Band edges ring a little, as JPEG does at sharp steps.
            int tolerance = (y >= 22 && y <= 29) ? 12 : 4;
            expectNear(pixelOf(back, x, y), expected, tolerance, "(" + std::to_string(x) + "," + std::to_string(y) + ")");
        }

    // Lower quality is smaller; out-of-range qualities are clamped, not refused.
    std::vector<std::uint8_t> low = ui::UIImageJPEGRepresentation(image, 0.1);
    EXPECT_LT(low.size(), best.size());
    EXPECT_EQ(ui::UIImageJPEGRepresentation(image, 7.0), best);
    EXPECT_FALSE(ui::UIImageJPEGRepresentation(image, -1.0).empty());
    EXPECT_TRUE(ui::UIImageJPEGRepresentation(ui::makeImage(nullptr, CGSize{2, 2}), 1.0).empty());
    EXPECT_TRUE(ui::UIImageJPEGRepresentation(nullptr, 1.0).empty());
}

// --- bitmap contexts ------------------------------------------------------------------

TEST_F(UIImageTest, BitmapContextLayoutsPlaceTheBytes) {
    // Straight 0.25, 0.5, 0.75 at alpha 0.8: premultiplied R 51, G 102, B 153, A 204.
    struct Case {
        const char* name;
        CGBitmapInfo info;
        std::array<std::uint8_t, 4> bytes;
    };
    const Case cases[] = {
        {"premultiplied last, 32 big (averaging buffer)", kCGImageAlphaPremultipliedLast | kCGBitmapByteOrder32Big,
         {51, 102, 153, 204}},
        {"premultiplied last, default order", kCGImageAlphaPremultipliedLast, {51, 102, 153, 204}},
        {"premultiplied first, 32 big", kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Big, {204, 51, 102, 153}},
        {"premultiplied first, 32 little", kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little,
         {153, 102, 51, 204}},
        {"premultiplied last, 32 little", kCGImageAlphaPremultipliedLast | kCGBitmapByteOrder32Little,
         {204, 153, 102, 51}},
    };
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    for (const Case& c : cases) {
        std::uint8_t buffer[4] = {0, 0, 0, 0};
        CGContextRef ctx = CGBitmapContextCreate(buffer, 1, 1, 8, 4, space, c.info);
        ASSERT_NE(ctx, nullptr) << c.name;
        CGContextSetFillColorWithColor(ctx, cgColour(0.25, 0.5, 0.75, 0.8));
        CGContextFillRect(ctx, CGRectMake(0, 0, 1, 1));
        // The buffer is up to date while the context lives, and after it is released.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(buffer[i], c.bytes[i], 1) << c.name << " byte " << i;
        CGContextRelease(ctx);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(buffer[i], c.bytes[i], 1) << c.name << " byte " << i;
    }

    // What is not supported gives no context.
    std::uint8_t buffer[64] = {};
    EXPECT_EQ(CGBitmapContextCreate(buffer, 1, 1, 16, 8, space, kCGImageAlphaPremultipliedLast), nullptr);
    EXPECT_EQ(CGBitmapContextCreate(buffer, 2, 1, 8, 4, space, kCGImageAlphaPremultipliedLast), nullptr);
    EXPECT_EQ(CGBitmapContextCreate(buffer, 1, 1, 8, 4, space, kCGImageAlphaNone), nullptr);
    EXPECT_EQ(CGBitmapContextCreate(buffer, 1, 1, 8, 4, space, kCGImageAlphaPremultipliedLast | kCGBitmapByteOrder16Big),
              nullptr);
    EXPECT_EQ(CGBitmapContextCreate(buffer, 1, 1, 8, 4, nullptr, kCGImageAlphaPremultipliedLast), nullptr);
    EXPECT_EQ(CGBitmapContextCreate(buffer, 0, 1, 8, 4, space, kCGImageAlphaPremultipliedLast), nullptr);
    EXPECT_EQ(CGBitmapContextCreate(nullptr, 100000, 100000, 8, 0, space, kCGImageAlphaPremultipliedLast), nullptr);
    CGColorSpaceRelease(space);
}

TEST_F(UIImageTest, BitmapContextDrawsOverTheBufferItWasGiven) {
    // Two pixels, opaque red to start with (R, G, B, A bytes).
    std::uint8_t buffer[8] = {255, 0, 0, 255, 255, 0, 0, 255};
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    CGContextRef ctx = CGBitmapContextCreate(buffer, 2, 1, 8, 8, space, 0x4001);
    CGContextSetFillColorWithColor(ctx, cgColour(0, 0, 1, 0.5));
    CGContextFillRect(ctx, CGRectMake(1, 0, 1, 1));
    EXPECT_EQ((std::array<std::uint8_t, 4>{buffer[0], buffer[1], buffer[2], buffer[3]}),
              (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_NEAR(buffer[4], 128, 1);  // half of the red shows through
    EXPECT_NEAR(buffer[6], 128, 1);
    EXPECT_EQ(buffer[7], 255);
    // Copy replaces instead of blending.
    CGContextSetBlendMode(ctx, kCGBlendModeCopy);
    CGContextFillRect(ctx, CGRectMake(0, 0, 1, 1));
    EXPECT_NEAR(buffer[0], 0, 0);
    EXPECT_NEAR(buffer[2], 128, 1);
    EXPECT_NEAR(buffer[3], 128, 1);
    CGContextRelease(ctx);
    CGColorSpaceRelease(space);
}

// --- coordinate conventions -----------------------------------------------------------

TEST_F(UIImageTest, BitmapContextsAreYUpAndKeepImagesUpright) {
    rt::Id image = topRowRed(3, 4);
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    std::uint8_t buffer[3 * 4 * 4] = {};
    CGContextRef ctx = CGBitmapContextCreate(buffer, 3, 4, 8, 12, space, 0x4001);
    CGContextDrawImage(ctx, CGRectMake(0, 0, 3, 4), msg::CGImage(image));
    // The buffer's first row is the picture's top.
    EXPECT_EQ(buffer[0], 255);
    EXPECT_EQ(buffer[2], 0);
    EXPECT_EQ(buffer[12 * 3 + 2], 255);
    rt::Id snapshot = ui::makeImage(CGBitmapContextCreateImage(ctx), CGSize{3, 4});
    EXPECT_EQ(pixelOf(snapshot, 1, 0), kRed);
    EXPECT_EQ(pixelOf(snapshot, 1, 3), kBlue);

    // y = 0 is the bottom row: a one-unit fill at the origin lands in the last row.
    CGContextSetFillColorWithColor(ctx, cgColour(0, 1, 0, 1));
    CGContextFillRect(ctx, CGRectMake(0, 0, 3, 1));
    EXPECT_EQ(buffer[12 * 3 + 1], 255);
    EXPECT_EQ(buffer[1], 0);
    CGContextRelease(ctx);
    CGColorSpaceRelease(space);
}

TEST_F(UIImageTest, UIKitContextsAreYDownSoImagesNeedTheFlip) {
    rt::Id image = topRowRed(4, 3);
    const CGRect rect = CGRectMake(0, 0, 4, 3);

    // Drawn straight into the y-down context, the image comes out upside down.
    UIGraphicsBeginImageContextWithOptions(CGSize{4, 3}, false, 1.0);
    CGContextDrawImage(UIGraphicsGetCurrentContext(), rect, msg::CGImage(image));
    rt::Id plain = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    EXPECT_EQ(pixelOf(plain, 2, 0), kBlue);
    EXPECT_EQ(pixelOf(plain, 2, 2), kRed);

    // Flipped to y up first, it is upright; so is a mask placed the same way.
    UIGraphicsBeginImageContextWithOptions(CGSize{4, 3}, false, 1.0);
    CGContextRef ctx = UIGraphicsGetCurrentContext();
    CGContextTranslateCTM(ctx, 0, 3);
    CGContextScaleCTM(ctx, 1.0, -1.0);
    CGContextDrawImage(ctx, rect, msg::CGImage(image));
    rt::Id flipped = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    EXPECT_EQ(pixelOf(flipped, 2, 0), kRed);
    EXPECT_EQ(pixelOf(flipped, 2, 2), kBlue);

    // The origin is the top left: a fill of the first unit row is the top row.
    UIGraphicsBeginImageContext(CGSize{4, 3});
    CGContextSetFillColorWithColor(UIGraphicsGetCurrentContext(), cgColour(1, 0, 0, 1));
    CGContextFillRect(UIGraphicsGetCurrentContext(), CGRectMake(0, 0, 4, 1));
    rt::Id filled = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    EXPECT_EQ(pixelOf(filled, 0, 0), kRed);
    EXPECT_EQ(pixelOf(filled, 0, 1), kClear);
}

TEST_F(UIImageTest, MasksClipToTheImageAlphaAndFollowTheGraphicsState) {
    // Mask: opaque in its top row and left column only.
    rt::Id mask = makeTestImage(4, 4, [](int x, int y) { return x == 0 || y == 0 ? kBlue : kClear; });
    rt::Id leftHalf = makeTestImage(4, 4, [](int x, int) { return x < 2 ? kBlue : kClear; });
    auto render = [&](const std::function<void(CGContextRef)>& clip) {
        UIGraphicsBeginImageContextWithOptions(CGSize{4, 4}, false, 1.0);
        CGContextRef ctx = UIGraphicsGetCurrentContext();
        CGContextTranslateCTM(ctx, 0, 4);
        CGContextScaleCTM(ctx, 1.0, -1.0);
        CGContextSaveGState(ctx);
        clip(ctx);
        CGContextSetFillColorWithColor(ctx, cgColour(1, 0, 0, 1));
        CGContextFillRect(ctx, CGRectMake(0, 0, 4, 4));
        CGContextRestoreGState(ctx);
        // After the restore the clip is gone again.
        CGContextSetFillColorWithColor(ctx, cgColour(0, 1, 0, 1));
        CGContextFillRect(ctx, CGRectMake(3, 0, 1, 1));
        rt::Id out = UIGraphicsGetImageFromCurrentImageContext();
        UIGraphicsEndImageContext();
        return out;
    };

    rt::Id one = render([&](CGContextRef ctx) { CGContextClipToMask(ctx, CGRectMake(0, 0, 4, 4), msg::CGImage(mask)); });
    EXPECT_EQ(pixelOf(one, 3, 0), kRed) << "top row, upright";
    EXPECT_EQ(pixelOf(one, 0, 3), kRed) << "left column";
    EXPECT_EQ(pixelOf(one, 2, 2), kClear);
    EXPECT_EQ(pixelOf(one, 3, 3), (RGBA{0, 255, 0, 255})) << "drawn after the restore, y up: bottom right";

    // Two masks intersect.
    rt::Id both = render([&](CGContextRef ctx) {
        CGContextClipToMask(ctx, CGRectMake(0, 0, 4, 4), msg::CGImage(mask));
        CGContextClipToMask(ctx, CGRectMake(0, 0, 4, 4), msg::CGImage(leftHalf));
    });
    EXPECT_EQ(pixelOf(both, 1, 0), kRed);
    EXPECT_EQ(pixelOf(both, 3, 0), kClear);
    EXPECT_EQ(pixelOf(both, 0, 3), kRed);

    // A mask covering only part of the context clips away the rest; no bitmap clips everything.
    rt::Id part = render([&](CGContextRef ctx) { CGContextClipToMask(ctx, CGRectMake(0, 0, 2, 2), msg::CGImage(leftHalf)); });
    EXPECT_EQ(pixelOf(part, 0, 3), kRed);
    EXPECT_EQ(pixelOf(part, 0, 1), kClear);
    rt::Id none = render([&](CGContextRef ctx) { CGContextClipToMask(ctx, CGRectMake(0, 0, 4, 4), nullptr); });
    EXPECT_EQ(pixelOf(none, 0, 0), kClear);
    EXPECT_EQ(pixelOf(none, 1, 1), kClear);
}

TEST_F(UIImageTest, DegenerateScaleDrawsNothingUntilRestored) {
    UIGraphicsBeginImageContext(CGSize{2, 2});
    CGContextRef ctx = UIGraphicsGetCurrentContext();
    CGContextSetFillColorWithColor(ctx, cgColour(1, 0, 0, 1));
    CGContextSaveGState(ctx);
    CGContextScaleCTM(ctx, 0, 1);
    CGContextFillRect(ctx, CGRectMake(0, 0, 2, 2));
    EXPECT_EQ(pixelOf(UIGraphicsGetImageFromCurrentImageContext(), 0, 0), kClear);
    CGContextRestoreGState(ctx);
    CGContextFillRect(ctx, CGRectMake(0, 0, 2, 2));
    EXPECT_EQ(pixelOf(UIGraphicsGetImageFromCurrentImageContext(), 1, 1), kRed);
    UIGraphicsEndImageContext();
}

// --- gradients ------------------------------------------------------------------------

TEST_F(UIImageTest, LinearGradientsStopAtTheirEndsUnlessExtended) {
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    CGGradientRef g = CGGradientCreateWithColors(space, {cgColour(1, 0, 0, 1), cgColour(0, 0, 1, 1)}, nullptr);
    ASSERT_NE(g, nullptr);
    auto row = [&](CGGradientDrawingOptions options) {
        UIGraphicsBeginImageContext(CGSize{10, 1});
        CGContextDrawLinearGradient(UIGraphicsGetCurrentContext(), g, CGPoint{2, 0}, CGPoint{8, 0}, options);
        rt::Id out = UIGraphicsGetImageFromCurrentImageContext();
        UIGraphicsEndImageContext();
        return out;
    };
    rt::Id plain = row(0);
    EXPECT_EQ(pixelOf(plain, 1, 0), kClear);
    EXPECT_EQ(pixelOf(plain, 8, 0), kClear);
    EXPECT_GT(pixelOf(plain, 2, 0)[0], 200);  // near the red end
    EXPECT_GT(pixelOf(plain, 7, 0)[2], 200);  // near the blue end
    RGBA middle = pixelOf(plain, 5, 0);       // 5.5 of 2..8: a little past half way
    EXPECT_NEAR(middle[0], 106, 4);
    EXPECT_NEAR(middle[2], 149, 4);

    rt::Id before = row(kCGGradientDrawsBeforeStartLocation);
    EXPECT_EQ(pixelOf(before, 0, 0), kRed);
    EXPECT_EQ(pixelOf(before, 9, 0), kClear);
    rt::Id both = row(kCGGradientDrawsBeforeStartLocation | kCGGradientDrawsAfterEndLocation);
    EXPECT_EQ(pixelOf(both, 0, 0), kRed);
    EXPECT_EQ(pixelOf(both, 9, 0), kBlue);

    // No colours, an absent or a pattern colour: no gradient; drawing null draws nothing.
    CGColorRef pattern = msg::CGColor(msg::colorWithPatternImage(ui::UIColorClass(), topRowRed(1, 1)));
    EXPECT_EQ(CGGradientCreateWithColors(space, {}, nullptr), nullptr);
    EXPECT_EQ(CGGradientCreateWithColors(space, {CGColorRef{}, CGColorRef{}}, nullptr), nullptr);
    EXPECT_EQ(CGGradientCreateWithColors(space, {pattern}, nullptr), nullptr);
    UIGraphicsBeginImageContext(CGSize{2, 2});
    CGContextDrawLinearGradient(UIGraphicsGetCurrentContext(), nullptr, CGPoint{0, 0}, CGPoint{0, 2}, 3);
    EXPECT_EQ(pixelOf(UIGraphicsGetImageFromCurrentImageContext(), 1, 1), kClear);
    UIGraphicsEndImageContext();
    CGGradientRelease(g);
    CGColorSpaceRelease(space);
}

TEST_F(UIImageTest, RadialGradientFromCentreFillsCornersOnlyWhenExtended) {
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    const CGFloat locations[] = {0.0, 1.0};
    CGGradientRef g = CGGradientCreateWithColors(space, {cgColour(1, 1, 1, 1), cgColour(0, 0, 0, 1)}, locations);
    auto disc = [&](CGGradientDrawingOptions options) {
        UIGraphicsBeginImageContextWithOptions(CGSize{10, 10}, false, 1.0);
        CGContextDrawRadialGradient(UIGraphicsGetCurrentContext(), g, CGPoint{5, 5}, 0, CGPoint{5, 5}, 4, options);
        rt::Id out = UIGraphicsGetImageFromCurrentImageContext();
        UIGraphicsEndImageContext();
        return out;
    };
    rt::Id inner = disc(0);
    EXPECT_GT(pixelOf(inner, 5, 5)[0], 200);  // white at the centre
    EXPECT_EQ(pixelOf(inner, 5, 5)[3], 255);
    EXPECT_EQ(pixelOf(inner, 0, 0), kClear);  // corner beyond the end circle
    rt::Id extended = disc(kCGGradientDrawsAfterEndLocation);
    EXPECT_EQ(pixelOf(extended, 0, 0), (RGBA{0, 0, 0, 255}));
    CGGradientRelease(g);
    CGColorSpaceRelease(space);
}

// --- image context stack -----------------------------------------------------------------

TEST_F(UIImageTest, ImageContextsHaveSizeScaleAndOpacity) {
    // Scale 0 is the main screen's.
    UIGraphicsBeginImageContextWithOptions(CGSize{3, 2}, false, 0);
    rt::Id screen = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    EXPECT_EQ(msg::scale(screen), kMainScreenScale);
    EXPECT_EQ(msg::size(screen), (CGSize{3, 2}));
    EXPECT_EQ(msg::CGImage(screen)->width(), 6);
    EXPECT_EQ(pixelOf(screen, 5, 3), kClear);

    // Points at scale 3; an opaque context starts black and drops alpha.
    UIGraphicsBeginImageContextWithOptions(CGSize{1, 1}, true, 3.0);
    CGContextSetFillColorWithColor(UIGraphicsGetCurrentContext(), cgColour(1, 1, 1, 0.5));
    CGContextFillRect(UIGraphicsGetCurrentContext(), CGRectMake(0, 0, 1.0 / 3, 1.0 / 3));
    rt::Id opaque = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    EXPECT_EQ(msg::CGImage(opaque)->height(), 3);
    expectNear(pixelOf(opaque, 0, 0), RGBA{128, 128, 128, 255}, 1, "the filled pixel");
    EXPECT_EQ(pixelOf(opaque, 1, 1), (RGBA{0, 0, 0, 255}));
}

TEST_F(UIImageTest, ZeroSizeContextsAreNullAndStillPopTheirEntry) {
    UIGraphicsBeginImageContext(CGSize{2, 2});
    CGContextRef outer = UIGraphicsGetCurrentContext();
    ASSERT_NE(outer, nullptr);
    for (CGSize bad : {CGSize{0, 5}, CGSize{5, 0}, CGSize{-1, 5}, CGSize{NAN, 1}, CGSize{1e9, 1e9}}) {
        UIGraphicsBeginImageContextWithOptions(bad, false, 1.0);
        EXPECT_EQ(UIGraphicsGetCurrentContext(), nullptr) << "not the enclosing context";
        EXPECT_EQ(UIGraphicsGetImageFromCurrentImageContext(), nullptr);
        // Drawing into the null context does nothing.
        CGContextFillRect(UIGraphicsGetCurrentContext(), CGRectMake(0, 0, 1, 1));
        UIGraphicsEndImageContext();
        EXPECT_EQ(UIGraphicsGetCurrentContext(), outer);
    }
    UIGraphicsEndImageContext();
    EXPECT_EQ(UIGraphicsGetCurrentContext(), nullptr);
    EXPECT_EQ(UIGraphicsGetImageFromCurrentImageContext(), nullptr);
    UIGraphicsEndImageContext();  // on an empty stack: nothing happens
}

TEST_F(UIImageTest, EachProcessHasItsOwnContextStack) {
    platform::Process& first = platform::Process::current();
    UIGraphicsBeginImageContext(CGSize{1, 1});
    CGContextRef firstContext = UIGraphicsGetCurrentContext();
    {
        platform::Process& second = device().launch(std::string("com.example.other"), false);
        platform::Process::Scope scope(second);
        EXPECT_EQ(UIGraphicsGetCurrentContext(), nullptr);
        UIGraphicsBeginImageContext(CGSize{2, 2});
        EXPECT_NE(UIGraphicsGetCurrentContext(), firstContext);
        // This process ends with its context still open; the context goes with it.
        device().terminate(second);
    }
    EXPECT_EQ(&platform::Process::current(), &first);
    EXPECT_EQ(UIGraphicsGetCurrentContext(), firstContext);
    UIGraphicsEndImageContext();
}

}  // namespace
