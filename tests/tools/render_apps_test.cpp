// Pictures of the app scenes read back as pixels: what the Palette reaches in
// Mail's message list (the strings the cells keep) and compose sheet (whose
// body stays white).
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "platform/uikit/drawing/uicolor.h"
#include "tests/support/tweak_fixtures.h"
#include "tools/engine/render/renderer.h"
#include "tools/engine/scene.h"

namespace {

struct Pixel {
    int r, g, b;
};

// Coordinates are in points and are doubled because the drawing has two pixels to the point: at(s,
// 300, 70) reads column 600 of row 140. The point has to lie on the surface, as the result indexes
// its bytes directly.
Pixel at(cairo_surface_t* s, double x, double y) {
    const int px = static_cast<int>(x * 2), py = static_cast<int>(y * 2);
    const unsigned char* row = cairo_image_surface_get_data(s) + py * cairo_image_surface_get_stride(s);
    std::uint32_t v;
    std::memcpy(&v, row + px * 4, 4);
    return Pixel{static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF)};
}

// Each channel is compared on its own and the limit is inclusive, so a tolerance of 0 asks for the
// exact colour, as the check of the compose body does.
bool near(const Pixel& p, unsigned rgb, int tolerance) {
    return std::abs(p.r - static_cast<int>((rgb >> 16) & 0xFF)) <= tolerance &&
           std::abs(p.g - static_cast<int>((rgb >> 8) & 0xFF)) <= tolerance &&
           std::abs(p.b - static_cast<int>(rgb & 0xFF)) <= tolerance;
}

// Pixels of a rectangle (points) near a colour.
int count(cairo_surface_t* s, cg::CGRect r, unsigned rgb, int tolerance = 24) {
    int n = 0;
    // Half a point is one pixel, so each pixel is sampled once: the 220 by 36 summary gives 440 by
    // 72 samples.
    for (double y = r.origin.y; y < r.origin.y + r.size.height; y += 0.5)
        for (double x = r.origin.x; x < r.origin.x + r.size.width; x += 0.5) n += near(at(s, x, y), rgb, tolerance);
    return n;
}

// These repeat the "primary" and "text" strings that the fixture writes. Change them together, or
// the expectations look for colours the tweak was not given.
constexpr unsigned kPrimary = 0x203060, kText = 0xf0c030;
constexpr unsigned kMailGrey = 0x8e8e93, kWhite = 0xffffff;

class RenderAppsTest : public testing_support::TweakTest {
protected:
    // Written in the constructor so that the settings exist before draw() launches an app.
    RenderAppsTest() {
        writeSettings({{"primary", std::string("#203060")},
                       {"secondary", std::string("#e07010")},
                       {"text", std::string("#f0c030")}});
    }
    render::Surface draw(const char* sceneName, bool tweak) {
        scene::Scene s = scene::builtinScene(sceneName);
        platform::Process& p = device().launch(s.app, tweak);
        enter(p);
        scene::RunResult run = scene::runScene(s, p);
        return render::renderScreen({p}, run.root, s.screen);
    }
};

// The first message's summary lies at (28, 64 + 47) in the list, two lines.
const cg::CGRect kFirstSummary = cg::CGRectMake(28, 111, 220, 36);

TEST_F(RenderAppsTest, MessageListShowsTheCellsStringsInTheTextColourOnPrimary) {
    render::Surface plain = draw("mail", false);
    EXPECT_GT(count(plain.get(), kFirstSummary, kMailGrey), 40) << "the app's grey summary";
    EXPECT_EQ(count(plain.get(), kFirstSummary, kText), 0);

    render::Surface tweaked = draw("mail", true);
    EXPECT_GT(count(tweaked.get(), kFirstSummary, kText), 40) << "the recoloured summary reaches the drawing";
    EXPECT_EQ(count(tweaked.get(), kFirstSummary, kMailGrey, 8), 0);
    // The point is right of the summary, which ends at x = 248, and above its top at 111, so no
    // summary glyph can be hit instead of the background.
    EXPECT_TRUE(near(at(tweaked.get(), 300, 70), kPrimary, 2)) << "the cell's static view";
}

TEST_F(RenderAppsTest, ComposeBodyStaysWhiteBesideRecolouredHeaderFields) {
    render::Surface tweaked = draw("mail-compose", true);
    EXPECT_TRUE(near(at(tweaked.get(), 300, 300), kWhite, 0)) << "the body";
    EXPECT_TRUE(near(at(tweaked.get(), 300, 80), kPrimary, 2)) << "the To field";
    EXPECT_GT(count(tweaked.get(), cg::CGRectMake(15, 64, 40, 44), kText), 10) << "the To label's text";
}

}  // namespace
