// Palettes from pictures and the contrast check of previews: what a user of
// `tintara palette --from-image` and `tintara preview --check` sees.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <set>
#include <nlohmann/json.hpp>

#include "tests/support/fixtures.h"
#include "tests/support/tool.h"
#include "tools/palette/audit.h"
#include "tools/palette/from_image.h"
#include "tools/palette/from_image.h"

using testing_support::runTool;
using testing_support::TempDir;

namespace {

// A picture drawn with cairo, written as PNG.
std::filesystem::path drawPicture(const std::filesystem::path& file, int w, int h,
                                  const std::function<void(cairo_t*)>& draw) {
    // A new cairo image surface starts fully transparent, so a callback that draws nothing leaves
    // a valid picture with no visible pixel; the refusal test relies on this.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    draw(cr);
    // Destroying the context drops only its own reference to the surface; s still holds one, so
    // the pixels remain for the PNG writer on the next line.
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, file.c_str());
    cairo_surface_destroy(s);
    return file;
}

// Channels run from 0 to 1 and positions are in pixels. The paint is opaque, so later calls cover
// earlier ones and the order of fills decides how much of each colour remains.
void fill(cairo_t* cr, double r, double g, double b, double x, double y, double w, double h) {
    cairo_set_source_rgb(cr, r, g, b);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// Returns the first pair whose description starts with the prefix. The reference points into the
// audit passed in, so that audit must outlive it; binding a temporary audit would leave it
// dangling.
const palette::Pair& pairNamed(const palette::Audit& a, const std::string& prefix) {
    for (const palette::Pair& p : a.pairs)
        if (p.what.rfind(prefix, 0) == 0) return p;
    // A renamed or dropped pair ends the test with its name in the message, instead of letting a
    // ratio check run on some other pair.
    throw std::runtime_error("no pair " + prefix);
}

TEST(PaletteFromImage, GuaranteesHoldForTheColoursTheTweakResolves) {
    TempDir dir;
    struct Picture {
        const char* name;
        std::function<void(cairo_t*)> draw;
    };
    // The first picture is the hard case: 0.47 is stored as about #787878, on which white reaches
    // some 4.4:1 and black some 4.8:1. No text colour gets to 7:1 there, so the primary has to
    // move away from the picture's own grey.
    const Picture pictures[] = {
        {"mid grey, where neither black nor white reach 7:1", [](cairo_t* cr) { fill(cr, 0.47, 0.47, 0.47, 0, 0, 200, 120); }},
        {"pure red, which the tweak would turn cyan", [](cairo_t* cr) { fill(cr, 1, 0, 0, 0, 0, 200, 120); }},
        {"white", [](cairo_t* cr) { fill(cr, 1, 1, 1, 0, 0, 200, 120); }},
        {"black", [](cairo_t* cr) { fill(cr, 0, 0, 0, 0, 0, 200, 120); }},
        {"sunset: orange sky, purple hills, a yellow sun",
         [](cairo_t* cr) {
             cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 120);
             cairo_pattern_add_color_stop_rgb(sky, 0, 0.98, 0.55, 0.2);
             cairo_pattern_add_color_stop_rgb(sky, 1, 0.95, 0.35, 0.3);
             cairo_set_source(cr, sky);
             cairo_paint(cr);
             // The context keeps its own reference to a pattern set as source, so this releases
             // just the one from creation.
             cairo_pattern_destroy(sky);
             fill(cr, 0.35, 0.15, 0.45, 0, 80, 200, 40);
             cairo_set_source_rgb(cr, 1, 0.9, 0.2);
             // The sun covers about 707 of 24,000 pixels, near 3%, so it is a small accent beside
             // the sky and the hills, which fill the bottom third.
             cairo_arc(cr, 150, 40, 15, 0, 2 * M_PI);
             cairo_fill(cr);
         }},
        {"forest: mostly dark green with light green leaves",
         [](cairo_t* cr) {
             fill(cr, 0.1, 0.3, 0.12, 0, 0, 200, 120);
             // The step of 37 modulo 100 scatters the leaves (y = 0, 37, 74, 11 and so on), while
             // x advances by 10 for squares 6 wide, so none overlap. Together they cover 720 of
             // 24,000 pixels, 3%.
             for (int i = 0; i < 20; ++i) fill(cr, 0.5, 0.85, 0.4, i * 10, (i * 37) % 100, 6, 6);
         }},
    };
    for (const Picture& pic : pictures) {
        // Every picture reuses the same file name, so it must be drawn again before the palette is
        // read from it.
        const auto file = drawPicture(dir.path() / "p.png", 200, 120, pic.draw);
        const palette::ImagePalette got = palette::paletteFromImage(file);
        EXPECT_GE(got.textRatio, 7.0) << pic.name;
        EXPECT_GE(got.secondaryRatio, 3.0) << pic.name;
        // The same through the tweak's own resolution of the stored values.
        palette::Scheme s;
        // Going through hex rounds each channel to eight bits, the form in which a scheme holds
        // colours, so the ratios below must survive that rounding and not just hold for the
        // unrounded values.
        s.primary = palette::hexOf(got.primary);
        s.secondary = palette::hexOf(got.secondary);
        s.text = palette::hexOf(got.text);
        const palette::Audit a = palette::audit(s);
        EXPECT_GE(pairNamed(a, "text on primary").ratio, 7.0) << pic.name << " " << s.primary;
        EXPECT_GE(pairNamed(a, "secondary on primary").ratio, 3.0) << pic.name << " " << s.primary;
        EXPECT_TRUE(a.textPasses()) << pic.name << ": text reads on the shades of primary too";
    }
}

TEST(PaletteFromImage, PrimaryComesFromThePictureWhenItCan) {
    TempDir dir;
    // Three quarters deep blue, a quarter bright orange: blue is the
    // background, orange the accent, both kept as drawn.
    const auto file = drawPicture(dir.path() / "p.png", 200, 120, [](cairo_t* cr) {
        // The blue takes 150 of 200 columns, which is the 0.75 share expected of the first
        // candidate at the end.
        fill(cr, 0.05, 0.1, 0.4, 0, 0, 150, 120);
        fill(cr, 1.0, 0.6, 0.1, 150, 0, 50, 120);
    });
    const palette::ImagePalette got = palette::paletteFromImage(file);
    // The quantiser may move a channel by a step or two.
    auto near = [](palette::RGBA a, palette::RGBA b) {
        // The allowance of 2.5 is two whole steps plus half a step for rounding when the picture
        // is drawn: 0.05, for example, is 12.75 steps and cannot be stored exactly. Alpha is not
        // compared.
        return std::fabs(a.r - b.r) <= 2.5 / 255 && std::fabs(a.g - b.g) <= 2.5 / 255 && std::fabs(a.b - b.b) <= 2.5 / 255;
    };
    EXPECT_TRUE(near(got.primary, {0.05, 0.1, 0.4})) << palette::hexOf(got.primary);
    EXPECT_TRUE(near(got.secondary, {1.0, 0.6, 0.1})) << palette::hexOf(got.secondary);
    // The orange would also be the picture's colour of most contrast on the
    // blue; as text it would make the accent read as text, so text is not it.
    EXPECT_GE(palette::oklabDistance(got.text, got.secondary), palette::kSecondaryApartFromText)
        << palette::hexOf(got.text) << " beside " << palette::hexOf(got.secondary);
    // This has to be fatal, since front() on an empty list is undefined.
    ASSERT_FALSE(got.candidates.empty());
    EXPECT_NEAR(got.candidates.front().share, 0.75, 0.01);
}

TEST(PaletteFromImage, UnusablePicturesAreRefusedWithAReason) {
    TempDir dir;
    const auto text = dir.path() / "notes.png";
    { std::ofstream(text) << "not a picture"; }
    const auto clear = drawPicture(dir.path() / "clear.png", 20, 20, [](cairo_t*) {});
    // Four different failures: bytes that are no PNG despite the name, a readable picture that is
    // wholly transparent, a path that does not exist, and a folder.
    for (const auto& file : {text, clear, dir.path() / "missing.png", dir.path()}) {
        try {
            palette::paletteFromImage(file);
            // Not fatal, so the remaining files are still tried. An exception of another type is
            // not caught here and fails the test.
            ADD_FAILURE() << file << " was accepted";
        } catch (const palette::ImageError& e) {
            EXPECT_NE(std::string(e.what()), "") << file;
        }
    }
}

TEST(PaletteCommand, ApplyWritesThePaletteAndCheckPassesIt) {
    TempDir dir;
    const std::string root = (dir.path() / "device").string();
    const auto file = drawPicture(dir.path() / "p.png", 200, 120, [](cairo_t* cr) { fill(cr, 0.47, 0.47, 0.47, 0, 0, 200, 120); });
    auto shown = runTool({"palette", "--from-image", file.string(), "--json"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    auto j = nlohmann::json::parse(shown.out);
    EXPECT_GE(j["textRatio"].get<double>(), 7.0);
    // Without --apply the command only reports, and it needs no device root.
    EXPECT_EQ(j["applied"], false);

    auto applied = runTool({"palette", "--root", root, "--from-image", file.string(), "--apply"});
    ASSERT_EQ(applied.status, 0) << applied.err;
    auto primary = runTool({"settings", "--root", root, "get", "primary"});
    // The hex comes from the earlier run that only showed the palette, so this also requires both
    // runs to choose the same primary for the same picture.
    EXPECT_NE(primary.out.find(j["primary"]["hex"].get<std::string>()), std::string::npos) << primary.out;
    // Messages' balloons included: the drawn audit of its scenes passes.
    auto messages = runTool({"check", "--root", root, "--app", "com.apple.MobileSMS"});
    EXPECT_EQ(messages.status, 0) << messages.out;

    // A picture that cannot be read exits 1, while leaving out the option is a usage error and
    // exits 2.
    EXPECT_EQ(runTool({"palette", "--from-image", (dir.path() / "missing.png").string()}).status, 1);
    EXPECT_EQ(runTool({"palette"}).status, 2);
}

// Palettes from pictures: three offered (vivid, muted, the dark or light
// variant), each audited by drawing every scene, the one with fewest failures
// caused by the tweak applied; Messages' balloons read with every one applied.
TEST(PaletteCommand, OffersThreeDrawnPalettesAndMessagesReadsWithTheOneApplied) {
    TempDir dir;
    struct Picture {
        const char* name;
        std::function<void(cairo_t*)> draw;
    };
    const Picture pictures[] = {
        {"forest", [](cairo_t* cr) {
             fill(cr, 0.1, 0.3, 0.12, 0, 0, 200, 120);
             for (int i = 0; i < 20; ++i) fill(cr, 0.5, 0.85, 0.4, i * 10, (i * 37) % 100, 6, 6);
         }},
        {"sunset", [](cairo_t* cr) {
             fill(cr, 0.98, 0.5, 0.22, 0, 0, 200, 80);
             fill(cr, 0.35, 0.15, 0.45, 0, 80, 200, 40);
         }},
        {"greyscale", [](cairo_t* cr) {
             // Ten bars of equal width step from black to white in ninths, so no colour dominates
             // and none has a hue to build on.
             for (int i = 0; i < 10; ++i) fill(cr, i / 9.0, i / 9.0, i / 9.0, i * 20, 0, 20, 120);
         }},
        {"one flat colour", [](cairo_t* cr) { fill(cr, 0.2, 0.4, 0.8, 0, 0, 200, 120); }},
        {"noise", [](cairo_t* cr) {
             // The fixed seed gives the same noise on every run. Unsigned arithmetic wraps by
             // definition, and the channels skip the lowest eight bits, which repeat quickly in a
             // generator of this kind.
             unsigned v = 12345;
             for (int y = 0; y < 120; y += 4)
                 for (int x = 0; x < 200; x += 4) {
                     v = v * 1103515245 + 12345;
                     fill(cr, ((v >> 8) & 255) / 255.0, ((v >> 16) & 255) / 255.0, ((v >> 24) & 255) / 255.0, x, y, 4, 4);
                 }
         }},
    };
    for (const Picture& pic : pictures) {
        const auto file = drawPicture(dir.path() / "p.png", 200, 120, pic.draw);
        // Each picture gets its own device folder, so a palette applied for one cannot affect the
        // audit of the next.
        const std::string root = (dir.path() / (std::string("device-") + pic.name)).string();
        auto run = runTool({"palette", "--root", root, "--from-image", file.string(), "--apply", "--json"});
        ASSERT_EQ(run.status, 0) << pic.name << run.err;
        const auto j = nlohmann::json::parse(run.out);
        ASSERT_EQ(j["palettes"].size(), 3u) << pic.name;
        std::set<std::string> names;
        int fewest = 1 << 30;
        for (const auto& p : j["palettes"]) {
            names.insert(p["name"].get<std::string>());
            fewest = std::min(fewest, p["drawn"]["fails"].get<int>());
            // Zero failures would mean little if hardly anything had been drawn, so a minimum
            // number of measurements is required too.
            EXPECT_GT(p["drawn"]["measured"].get<int>(), 100) << pic.name;
            // Secondary is told apart from primary (3:1) and from text (Oklab).
            const auto colourOf = [&](const char* key) {
                return *palette::rgbOfHex(p[key]["hex"].get<std::string>());
            };
            const std::string which = std::string(pic.name) + " " + p["name"].get<std::string>();
            EXPECT_GE(palette::contrastRatio(colourOf("secondary"), colourOf("primary")), 3.0) << which;
            EXPECT_GE(palette::oklabDistance(colourOf("secondary"), colourOf("text")), palette::kSecondaryApartFromText)
                << which;
        }
        // With exactly three palettes listed, finding these three names also proves that no name
        // is repeated.
        EXPECT_TRUE(names.count("vivid") && names.count("muted") && (names.count("dark") || names.count("light")))
            << pic.name;
        EXPECT_EQ(j["palettes"][0]["name"], j["chosen"]);
        // The applied palette comes first and no other has fewer failures; a tie is accepted.
        EXPECT_EQ(j["palettes"][0]["drawn"]["fails"].get<int>(), fewest) << pic.name;
        EXPECT_EQ(j["primary"]["hex"], j["palettes"][0]["primary"]["hex"]);
        auto messages = runTool({"check", "--root", root, "--app", "com.apple.MobileSMS"});
        EXPECT_EQ(messages.status, 0) << pic.name << "\n" << messages.out;
    }
}

// preview --check frames what the drawn audit finds on the "after" side and
// exits 1 when the tweak causes any of it.
TEST(PreviewCheck, FramesOnlyWhatFailsAndExitsOneForTheTweaks) {
    TempDir dir;
    const std::string out = (dir.path() / "p.png").string();
    auto texts = [&](const std::vector<std::string>& colours) {
        std::vector<std::string> args{"preview", "--check", "--json", "-o", out};
        args.insert(args.end(), colours.begin(), colours.end());
        auto run = runTool(args);
        // The report is parsed whatever the exit status, because a run that finds failures exits 1
        // and still prints its JSON.
        const auto j = nlohmann::json::parse(run.out);
        // The expected status is derived from the report's own count, so one helper serves
        // palettes that pass and palettes that fail.
        EXPECT_EQ(run.status, j["check"]["fails"].get<int>() > 0 ? 1 : 0) << run.err;
        std::set<std::string> caused;
        for (const auto& t : j["check"]["lowContrast"]) {
            EXPECT_LT(t["ratio"].get<double>(), t["required"].get<double>());
            if (t["causedByTweak"].get<bool>()) caused.insert(t["text"].get<std::string>());
        }
        return caused;
    };
    // White on #f4f4f4 is only about 1.1:1, so both cell text and section titles must be listed.
    const auto pale = texts({"--primary", "#f4f4f4", "--text", "#ffffff"});
    EXPECT_TRUE(pale.count("Account")) << "white cell text on a near-white cell";
    EXPECT_TRUE(pale.count("GENERAL"));
    // White on #1a237e is about 13:1, so the same two texts must drop out of the list.
    const auto dark = texts({"--primary", "#1a237e", "--text", "#ffffff", "--secondary", "#ffb300"});
    EXPECT_FALSE(dark.count("Account"));
    EXPECT_FALSE(dark.count("GENERAL"));
    auto plain = runTool({"preview", "--json", "-o", out});
    EXPECT_EQ(plain.status, 0);
    // Indexing a temporary, non-const JSON object yields null for an absent key as well, so this
    // accepts either a null "check" or none.
    EXPECT_TRUE(nlohmann::json::parse(plain.out)["check"].is_null());
}

}  // namespace
