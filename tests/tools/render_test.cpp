// The renderer's walk over a view tree (backgrounds, layers, visibility,
// opacity, clipping, borders, the choice of drawer, the status bar) and the
// drawers of labels, switches, text fields and the keyboard, read back as
// pixels; and pictures of a process with the tweak against one without.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/controls/controls.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/text/text.h"
#include "platform/uikit/views/application.h"
#include "platform/uikit/views/view.h"
#include "tests/support/fixtures.h"
#include "tests/support/images.h"
#include "tests/support/tweak_fixtures.h"
#include "tools/engine/render/renderer.h"
#include "tools/engine/scene.h"

using cg::CGRectMake;
using rt::id;
using rt::Id;

namespace {

using Pixel = testing_support::RGBA;

// Straight RGBA of the pixel at (x, y) points of a surface drawn at scale 2.
Pixel at(cairo_surface_t* s, double x, double y, double scale = 2) {
    const int px = static_cast<int>(x * scale), py = static_cast<int>(y * scale);
    const unsigned char* row = cairo_image_surface_get_data(s) + py * cairo_image_surface_get_stride(s);
    std::uint32_t v;
    std::memcpy(&v, row + px * 4, 4);
    const int a = (v >> 24) & 0xFF;
    auto un = [a](int c) { return static_cast<std::uint8_t>(a ? (c * 255 + a / 2) / a : 0); };
    return Pixel{un((v >> 16) & 0xFF), un((v >> 8) & 0xFF), un(v & 0xFF), static_cast<std::uint8_t>(a)};
}

bool near(const Pixel& p, int r, int g, int b, int tolerance = 2) {
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

std::string str(const Pixel& p) {
    return "(" + std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," +
           std::to_string(p[3]) + ")";
}

#define EXPECT_PIXEL(surface, x, y, r, g, b) \
    EXPECT_TRUE(near(at(surface, x, y), r, g, b)) << "at " << (x) << "," << (y) << ": " << str(at(surface, x, y))

// Counts the pixels of a rectangle (points) that match.
int count(cairo_surface_t* s, cg::CGRect r, const std::function<bool(const Pixel&)>& match) {
    int n = 0;
    for (double y = r.origin.y; y < r.origin.y + r.size.height; y += 0.5)
        for (double x = r.origin.x; x < r.origin.x + r.size.width; x += 0.5) n += match(at(s, x, y)) ? 1 : 0;
    return n;
}

// The 8-bit components of a colour as the screen shows it.
Pixel bytesOf(id colour) {
    double c[4];
    EXPECT_TRUE(msg::getRed_green_blue_alpha(colour, &c[0], &c[1], &c[2], &c[3]));
    return Pixel{static_cast<std::uint8_t>(std::lround(c[0] * 255)), static_cast<std::uint8_t>(std::lround(c[1] * 255)),
                 static_cast<std::uint8_t>(std::lround(c[2] * 255)), 255};
}

const render::Screen kSmall{100, 100, 2, false};

Id view(const char* cls, cg::CGRect frame, Id background = {}) {
    Id v = ui::makeView(cls, frame);
    if (background) msg::setBackgroundColor(v, background);
    return v;
}

class RenderTest : public testing_support::DeviceTest {
protected:
    void SetUp() override { process_ = &startBare(); }
    platform::Process* process_ = nullptr;
};

TEST_F(RenderTest, WalkPaintsBackgroundsSkipsHiddenViewsAndAppliesAlphaAsAGroup) {
    Id root = view("UIView", CGRectMake(0, 0, 100, 80), ui::whiteColor());
    msg::addSubview(root, view("UIView", CGRectMake(10, 10, 20, 20), ui::rgba(1, 0, 0)));
    Id hidden = view("UIView", CGRectMake(40, 10, 20, 20), ui::rgba(0, 0, 1));
    msg::setHidden(hidden, true);
    msg::addSubview(root, hidden);
    Id transparent = view("UIView", CGRectMake(70, 10, 20, 20), ui::rgba(0, 0, 1));
    msg::setAlpha(transparent, 0);
    msg::addSubview(root, transparent);
    // Half-opaque parent with a half-opaque black child: a quarter of black
    // over white, where the child covers the parent's green.
    Id parent = view("UIView", CGRectMake(10, 40, 30, 30), ui::rgba(0, 1, 0));
    msg::setAlpha(parent, 0.5);
    Id child = view("UIView", CGRectMake(0, 0, 10, 10), ui::blackColor());
    msg::setAlpha(child, 0.5);
    msg::addSubview(parent, child);
    msg::addSubview(root, parent);
    // A subview of a hidden view is not drawn either.
    msg::addSubview(hidden, view("UIView", CGRectMake(0, 0, 5, 5), ui::rgba(1, 0, 1)));

    render::Surface s = render::renderScreen({platform::Process::of(root)}, root, kSmall);
    EXPECT_PIXEL(s.get(), 20, 20, 255, 0, 0);
    EXPECT_PIXEL(s.get(), 5, 5, 255, 255, 255);
    EXPECT_PIXEL(s.get(), 42, 12, 255, 255, 255);
    EXPECT_PIXEL(s.get(), 50, 20, 255, 255, 255);
    EXPECT_PIXEL(s.get(), 80, 20, 255, 255, 255);
    // Group opacity: green at half over white, and the child's black at a
    // quarter over the parent's green, not over white.
    EXPECT_PIXEL(s.get(), 30, 60, 128, 255, 128);
    EXPECT_PIXEL(s.get(), 15, 45, 128, 191, 128);
    // Below the root the screen is black.
    EXPECT_PIXEL(s.get(), 50, 90, 0, 0, 0);
    EXPECT_EQ(at(s.get(), 50, 90)[3], 255);
}

TEST_F(RenderTest, LayerGivesBackgroundCornersClippingAndBorderOverSubviews) {
    Id root = view("UIView", CGRectMake(0, 0, 100, 100), ui::whiteColor());
    // Layer background and corner radius: the corner shows the white behind.
    Id round = view("UIView", CGRectMake(0, 0, 40, 40));
    Id layer = msg::layer(round);
    msg::calayer::setBackgroundColor(layer, msg::CGColor(ui::rgba(0, 0, 1)));
    msg::calayer::setCornerRadius(layer, 20);
    msg::addSubview(root, round);
    // Border of 4 in green over a red subview that covers the whole view.
    Id bordered = view("UIView", CGRectMake(50, 0, 40, 40), ui::rgba(1, 1, 0));
    msg::calayer::setBorderWidth(msg::layer(bordered), 4);
    msg::calayer::setBorderColor(msg::layer(bordered), msg::CGColor(ui::rgba(0, 1, 0)));
    msg::addSubview(bordered, view("UIView", CGRectMake(0, 0, 40, 40), ui::rgba(1, 0, 0)));
    msg::addSubview(root, bordered);
    // A view that masks to its bounds cuts off a subview that reaches outside;
    // one that does not lets it show.
    for (bool masks : {true, false}) {
        Id clip = view("UIView", CGRectMake(masks ? 0 : 50, 50, 20, 20), ui::rgba(0, 1, 1));
        msg::calayer::setMasksToBounds(msg::layer(clip), masks);
        msg::addSubview(clip, view("UIView", CGRectMake(10, 10, 30, 30), ui::rgba(1, 0, 1)));
        msg::addSubview(root, clip);
    }

    render::Surface s = render::renderScreen({platform::Process::of(root)}, root, kSmall);
    EXPECT_PIXEL(s.get(), 20, 20, 0, 0, 255);
    EXPECT_PIXEL(s.get(), 2, 2, 255, 255, 255);
    EXPECT_PIXEL(s.get(), 51, 20, 0, 255, 0);
    EXPECT_PIXEL(s.get(), 70, 20, 255, 0, 0);
    EXPECT_PIXEL(s.get(), 15, 65, 255, 0, 255);    // inside the masking view
    EXPECT_PIXEL(s.get(), 25, 75, 255, 255, 255);  // cut off
    EXPECT_PIXEL(s.get(), 75, 75, 255, 0, 255);    // not masked
}

// Drawers for the choice tests: only their identity matters.
void drawerA(render::Painter&, id, const cg::CGRect&) {}
void drawerB(render::Painter&, id, const cg::CGRect&) {}

// A process whose app brings test classes of its own as stand-ins (Base, and
// Middle under it), and then defines more classes as a scene would: a Leaf
// under Middle, and a class named like a drawer's class that the platform
// does not have here.
TEST_F(RenderTest, DrawerOfTheMostDerivedPlatformClassIsChosenNeverOneByNameAlone) {
    const platform::ClassPack testClasses{"Test classes", {}, [](rt::Runtime& rt) {
        rt::ClassBuilder(rt, "RenderTestBase", "UIView");
        rt::ClassBuilder(rt, "RenderTestMiddle", "RenderTestBase");
    }};
    const platform::ProcessConfig config{std::string("com.example.drawers"), true, {testClasses}};
    platform::Process& p = device().launch(config, false);
    platform::Process::Scope running(p);
    rt::ClassBuilder(p.runtime(), "RenderTestLeaf", "RenderTestMiddle");
    rt::ClassBuilder(p.runtime(), "RenderTestLater", "UIView");
    const std::vector<render::DrawerRow> rows = {
        {"RenderTestBase", &drawerA},
        {"RenderTestMiddle", &drawerB},
        {"RenderTestMiddle", &drawerA, render::Layer::Over},
        {"RenderTestLater", &drawerA},
        {"NoSuchClass", &drawerA},
    };
    const render::DrawerChoice choice(p, rows);
    using L = render::Layer;
    EXPECT_EQ(choice.find(view("RenderTestBase", CGRectMake(0, 0, 1, 1)), L::Content), &drawerA);
    EXPECT_EQ(choice.find(view("RenderTestBase", CGRectMake(0, 0, 1, 1)), L::Over), nullptr);
    EXPECT_EQ(choice.find(view("RenderTestMiddle", CGRectMake(0, 0, 1, 1)), L::Content), &drawerB);
    EXPECT_EQ(choice.find(view("RenderTestLeaf", CGRectMake(0, 0, 1, 1)), L::Content), &drawerB);
    EXPECT_EQ(choice.find(view("RenderTestLeaf", CGRectMake(0, 0, 1, 1)), L::Over), &drawerA);
    EXPECT_EQ(choice.find(view("RenderTestLater", CGRectMake(0, 0, 1, 1)), L::Content), nullptr);
    EXPECT_EQ(choice.find(view("UIView", CGRectMake(0, 0, 1, 1)), L::Content), nullptr);
    // The platform's own drawer rows apply to subclasses a scene makes.
    rt::ClassBuilder(p.runtime(), "RenderTestLabel", "UILabel");
    const render::DrawerChoice builtIn(p, render::drawerTable());
    EXPECT_NE(builtIn.find(view("RenderTestLabel", CGRectMake(0, 0, 1, 1)), L::Content), nullptr);
    EXPECT_EQ(builtIn.find(view("RenderTestLabel", CGRectMake(0, 0, 1, 1)), L::Content),
              builtIn.find(view("UILabel", CGRectMake(0, 0, 1, 1)), L::Content));
}

// Each row of the drawer table names a class the platform has in the process
// of some built-in scene's app (a misspelt name would leave its views
// undrawn), and no class has two drawers for one layer.
TEST_F(RenderTest, EveryDrawerRowNamesAPlatformClassOnceForItsLayer) {
    std::set<std::optional<std::string>> apps;
    for (const auto& [name, text] : scene::builtinScenes()) apps.insert(scene::builtinScene(name).app);
    std::vector<platform::Process*> processes;
    for (const auto& app : apps) processes.push_back(&device().launch(app, false));
    std::set<std::pair<std::string_view, render::Layer>> seen;
    for (const render::DrawerRow& row : render::drawerTable()) {
        EXPECT_TRUE(seen.insert({row.className, row.layer}).second) << row.className << " has two drawers";
        EXPECT_TRUE(std::any_of(processes.begin(), processes.end(),
                                [&](platform::Process* p) { return p->platformClass(row.className) != nullptr; }))
            << row.className << " is a class of no built-in scene's process";
    }
}

TEST_F(RenderTest, StatusBarForegroundFollowsTheApplicationsStyle) {
    Id root = view("UIView", CGRectMake(0, 0, 320, 100), ui::rgba(0.5, 0.5, 0.5));
    const render::Screen screen{320, 100, 2, true};
    const cg::CGRect bar = CGRectMake(0, 0, 320, 20);
    auto dark = [](const Pixel& p) { return p[0] < 40 && p[1] < 40 && p[2] < 40; };
    auto light = [](const Pixel& p) { return p[0] > 215 && p[1] > 215 && p[2] > 215; };

    render::Surface normal = render::renderScreen({platform::Process::of(root)}, root, screen);
    EXPECT_GT(count(normal.get(), bar, dark), 50);
    EXPECT_EQ(count(normal.get(), bar, light), 0);
    EXPECT_PIXEL(normal.get(), 160, 50, 128, 128, 128);  // nothing drawn below it

    msg::setStatusBarStyle(ui::sharedApplication(), ui::UIStatusBarStyleLightContent);
    render::Surface lightContent = render::renderScreen({platform::Process::of(root)}, root, screen);
    EXPECT_GT(count(lightContent.get(), bar, light), 50);
    EXPECT_EQ(count(lightContent.get(), bar, dark), 0);
}

TEST_F(RenderTest, LabelGlyphsTakeTextColourAndAttributedRunColours) {
    Id root = view("UIView", CGRectMake(0, 0, 100, 100), ui::whiteColor());
    Id plain = view("UILabel", CGRectMake(0, 0, 100, 40));
    msg::setText(plain, std::string("HHHHHH"));
    msg::setTextColor(plain, ui::rgba(1, 0, 0));
    msg::setFont(plain, ui::systemFont(24));
    msg::addSubview(root, plain);
    Id rich = view("UILabel", CGRectMake(0, 50, 100, 40));
    ns::AttributedString text("HHHHHH");
    text.addAttribute(ns::NSForegroundColorAttributeName, ui::rgba(0, 0, 1), ns::NSRange{3, 3});
    msg::setAttributedText(rich, text);
    msg::setTextColor(rich, ui::rgba(0, 0.6, 0));
    msg::setFont(rich, ui::systemFont(24));
    msg::addSubview(root, rich);

    render::Surface s = render::renderScreen({platform::Process::of(root)}, root, kSmall);
    auto red = [](const Pixel& p) { return near(p, 255, 0, 0, 10); };
    auto green = [](const Pixel& p) { return near(p, 0, 153, 0, 10); };
    auto blue = [](const Pixel& p) { return near(p, 0, 0, 255, 10); };
    auto black = [](const Pixel& p) { return p[0] < 60 && p[1] < 60 && p[2] < 60; };
    EXPECT_GT(count(s.get(), CGRectMake(0, 0, 100, 40), red), 40);
    EXPECT_EQ(count(s.get(), CGRectMake(0, 0, 100, 40), black), 0);
    // The first half in the label's own colour, the run of blue after it.
    EXPECT_GT(count(s.get(), CGRectMake(0, 50, 100, 40), green), 30);
    EXPECT_GT(count(s.get(), CGRectMake(0, 50, 100, 40), blue), 30);
    EXPECT_EQ(count(s.get(), CGRectMake(0, 50, 100, 40), red), 0);
}

// Cairo refuses malformed UTF-8 and then draws nothing more in the context.
TEST_F(RenderTest, MalformedTextDoesNotStopTheDrawing) {
    Id root = view("UIView", CGRectMake(0, 0, 100, 100), ui::whiteColor());
    Id label = view("UILabel", CGRectMake(0, 25, 100, 25));
    msg::setText(label, std::string("A\xff\xc3(B\xed\xa0\x80", 8));
    msg::addSubview(root, label);
    msg::addSubview(root, view("UIView", CGRectMake(0, 60, 100, 40), ui::rgba(1, 0, 0)));
    render::Surface s = render::renderScreen({platform::Process::of(root)}, root, render::Screen{100, 100, 2, true});
    auto dark = [](const Pixel& p) { return p[0] < 100; };
    EXPECT_GT(count(s.get(), CGRectMake(0, 25, 100, 25), dark), 20);  // the label's glyphs
    EXPECT_PIXEL(s.get(), 50, 80, 255, 0, 0);                         // a later view
    EXPECT_GT(count(s.get(), CGRectMake(0, 0, 100, 20), dark), 20);   // the status bar, drawn last
}

TEST_F(RenderTest, SwitchShowsOnTintWhenOnAndOutlineWhenOff) {
    Id root = view("UIView", CGRectMake(0, 0, 100, 100), ui::whiteColor());
    Id on = view("UISwitch", CGRectMake(0, 0, 51, 31));
    msg::setOn(on, true);
    msg::setOnTintColor(on, ui::rgba(1, 0, 0));
    msg::setThumbTintColor(on, ui::rgba(0, 0, 1));
    msg::addSubview(root, on);
    Id off = view("UISwitch", CGRectMake(0, 50, 51, 31));
    msg::addSubview(root, off);
    render::Surface s = render::renderScreen({platform::Process::of(root)}, root, kSmall);
    EXPECT_PIXEL(s.get(), 8, 15, 255, 0, 0);   // track, left of the thumb
    EXPECT_PIXEL(s.get(), 36, 15, 0, 0, 255);  // thumb on the right
    // Off: clear inside (the root's colour shows) an outline in the platform's
    // light grey, not in the inherited blue tint; with a tint of its own, in that.
    Id tinted = view("UISwitch", CGRectMake(60, 50, 35, 31));
    msg::setTintColor(tinted, ui::rgba(1, 0, 0));
    msg::addSubview(root, tinted);
    msg::setBackgroundColor(root, ui::rgba(0, 1, 0));
    s = render::renderScreen({platform::Process::of(root)}, root, kSmall);
    EXPECT_PIXEL(s.get(), 40, 65, 0, 255, 0);
    EXPECT_PIXEL(s.get(), 25, 50.5, 229, 229, 229);
    EXPECT_PIXEL(s.get(), 77, 50.5, 255, 0, 0);
}

TEST_F(RenderTest, TextFieldTextLiesOverItsBackgroundViewWithCaretInInsertionPointColour) {
    Id root = view("UIView", CGRectMake(0, 0, 100, 100), ui::whiteColor());
    Id field = view("UITextField", CGRectMake(0, 0, 100, 40));
    Id background = view("_UITextFieldRoundedRectBackgroundViewNeue", CGRectMake(0, 0, 100, 40));
    msg::setFillColor(background, ui::rgba(1, 1, 0));
    msg::insertSubview_atIndex(field, background, 0);
    msg::setText(field, std::string("HH"));
    msg::setTextColor(field, ui::rgba(1, 0, 0));
    msg::setFont(field, ui::systemFont(24));
    msg::setInsertionPointColor(field, ui::rgba(0, 0, 1));
    msg::addSubview(root, field);
    render::Surface s = render::renderScreen({platform::Process::of(root)}, root, kSmall);
    EXPECT_PIXEL(s.get(), 80, 20, 255, 255, 0);
    EXPECT_GT(count(s.get(), CGRectMake(0, 0, 100, 40), [](const Pixel& p) { return near(p, 255, 0, 0, 10); }), 40);
    EXPECT_GT(count(s.get(), CGRectMake(0, 0, 100, 40), [](const Pixel& p) { return near(p, 0, 0, 255, 10); }), 20);
}

TEST_F(RenderTest, BadScreenIsRefused) {
    Id root = view("UIView", CGRectMake(0, 0, 10, 10));
    for (render::Screen screen : {render::Screen{0, 10, 2, false}, render::Screen{10, NAN, 2, false},
                                  render::Screen{1e9, 10, 2, false}, render::Screen{10, 10, -1, false}})
        EXPECT_THROW(render::renderScreen({platform::Process::of(root)}, root, screen), std::invalid_argument);
}

// An app may hand a view any object as its font or image; the drawers read
// only what such an object answers, and draw the rest with the defaults.
TEST_F(RenderTest, ObjectsThatAreNotFontsOrImagesAreDrawnAroundNotSentTo) {
    Id root = view("UIView", CGRectMake(0, 0, 100, 100), ui::whiteColor());
    Id label = view("UILabel", CGRectMake(0, 0, 100, 40));
    msg::setText(label, std::string("HHHHHH"));
    // Not the root: a font that holds the view holding the label would be a
    // cycle of references that is never freed.
    Id notAFont = view("UIView", CGRectMake(0, 0, 1, 1));
    msg::setFont(label, notAFont);
    msg::addSubview(root, label);
    Id picture = view("UIImageView", CGRectMake(0, 50, 40, 40), ui::rgba(0, 1, 0));
    msg::setImage(picture, label);
    msg::addSubview(root, picture);
    render::Surface s = render::renderScreen({*process_}, root, kSmall);
    EXPECT_GT(count(s.get(), CGRectMake(0, 0, 100, 40), [](const Pixel& p) { return p[0] < 60; }), 40);
    EXPECT_PIXEL(s.get(), 20, 70, 0, 255, 0);
}

// The drawing runs in the process it is given, whichever process the caller
// has running, and a view of another process is refused.
TEST_F(RenderTest, DrawsInTheGivenProcessAndRefusesAViewOfAnother) {
    Id root = view("UIView", CGRectMake(0, 0, 100, 100), ui::whiteColor());
    Id label = view("UILabel", CGRectMake(0, 0, 100, 40));
    msg::setText(label, std::string("HHHHHH"));
    msg::setFont(label, ui::systemFont(24));
    msg::addSubview(root, label);
    platform::Process& other = device().launch(std::string("com.example.other"), false);
    platform::Process::Scope otherRunning(other);

    render::Surface s = render::renderScreen({*process_}, root, kSmall);
    EXPECT_GT(count(s.get(), CGRectMake(0, 0, 100, 40), [](const Pixel& p) { return p[0] < 60; }), 40);
    EXPECT_PIXEL(s.get(), 50, 70, 255, 255, 255);
    EXPECT_EQ(platform::Process::currentOrNull(), &other);  // the caller's process is running again
    EXPECT_THROW(render::renderScreen({other}, root, kSmall), std::invalid_argument);
}

// Text is recorded only into the recorder the drawing is given, with where it
// lies in pixels, its colour and what lay under it; a drawing without one
// gives the same picture.
TEST_F(RenderTest, RecorderGivenNotesEachLineOfTextDrawn) {
    Id root = view("UIView", CGRectMake(0, 0, 100, 100), ui::rgba(0, 0, 1));
    Id label = view("UILabel", CGRectMake(10, 20, 80, 30));
    msg::setText(label, std::string("Hello"));
    msg::setTextColor(label, ui::rgba(1, 0, 0));
    msg::addSubview(root, label);

    render::TextRecorder recorder;
    render::Surface recorded = render::renderScreen({*process_, &recorder}, root, kSmall);
    render::Surface plain = render::renderScreen({*process_}, root, kSmall);
    ASSERT_EQ(recorder.texts().size(), 1u);
    const render::DrawnText& t = recorder.texts()[0];
    EXPECT_EQ(t.text, "Hello");
    EXPECT_DOUBLE_EQ(t.x, 20);
    EXPECT_DOUBLE_EQ(t.width, 160);
    // One line, centred in the label's height: (10, 20, 80, 30) points at scale 2.
    EXPECT_DOUBLE_EQ(t.y + t.height / 2, 70);
    EXPECT_GT(t.height, 20);
    EXPECT_LT(t.height, 60);
    EXPECT_EQ(t.colour, (render::RGBA{1, 0, 0, 1}));
    EXPECT_EQ(t.background, (render::RGBA{0, 0, 1, 1}));
    ASSERT_EQ(cairo_image_surface_get_stride(recorded.get()), cairo_image_surface_get_stride(plain.get()));
    EXPECT_EQ(std::memcmp(cairo_image_surface_get_data(recorded.get()), cairo_image_surface_get_data(plain.get()),
                          cairo_image_surface_get_stride(plain.get()) * cairo_image_surface_get_height(plain.get())),
              0);
}

// --- with the tweak and without --------------------------------------------------

class RenderTweakTest : public testing_support::TweakTest {
protected:
    static constexpr const char* kApp = "com.example.notes";

    void SetUp() override {
        writeSettings({{"primary", std::string("#203060")},
                       {"secondary", std::string("#e07010")},
                       {"text", std::string("#30c0f0")}});
    }
    // A screen of an app with the tweak, or of another app without it.
    void enterApp(bool tweak) {
        scope_.reset();
        platform::Process& p =
            tweak ? device().launch(std::string(kApp)) : device().launch(std::string("com.example.plain"), false);
        enter(p);
    }
};

TEST_F(RenderTweakTest, ControlsLabelsAndKeyboardFollowThePaletteOnlyWithTheTweak) {
    Pixel secondary{}, text{};
    for (bool tweak : {true, false}) {
        SCOPED_TRACE(tweak ? "with the tweak" : "without");
        enterApp(tweak);
        if (tweak) {
            secondary = bytesOf(st().palette.secondary);
            text = bytesOf(st().palette.text);
        }
        Id root = view("UIView", CGRectMake(0, 0, 320, 568), ui::whiteColor());
        Id sw = view("UISwitch", CGRectMake(10, 40, 51, 31));
        msg::setOn(sw, true);
        msg::addSubview(root, sw);
        Id label = view("UILabel", CGRectMake(10, 100, 300, 40));
        msg::setText(label, std::string("HHHHHHHH"));
        msg::setFont(label, ui::systemFont(28));
        msg::addSubview(root, label);
        Id keyboard = view("UIKeyboard", CGRectMake(0, 352, 320, 216));
        msg::addSubview(keyboard, view("UIKBBackdropView", CGRectMake(0, 0, 320, 216)));
        msg::addSubview(root, keyboard);
        msg::layoutIfNeeded(root);

        render::Surface s = render::renderScreen({platform::Process::of(root)}, root, render::Screen{});
        if (::testing::Test::HasFailure()) return;
        if (const char* dir = std::getenv("TINTARA_RENDER_PNG_DIR"))
            cairo_surface_write_to_png(
                s.get(), (std::string(dir) + (tweak ? "/render-tweak.png" : "/render-plain.png")).c_str());

        const Pixel track = at(s.get(), 18, 55);
        const auto inText = [&](const Pixel& p) { return near(p, text[0], text[1], text[2], 8); };
        const int textPixels = count(s.get(), CGRectMake(10, 100, 300, 40), inText);
        // The "Q" key cap: dark keys with the tweak's keyboard colouring, white without.
        const Pixel keyCap = at(s.get(), 6, 352 + 45);
        if (tweak) {
            EXPECT_TRUE(near(track, secondary[0], secondary[1], secondary[2])) << str(track);
            EXPECT_GT(textPixels, 60);
            EXPECT_LT(keyCap[0], 128) << str(keyCap);
        } else {
            EXPECT_FALSE(near(track, secondary[0], secondary[1], secondary[2], 20)) << str(track);
            EXPECT_EQ(textPixels, 0);
            EXPECT_PIXEL(s.get(), 6, 352 + 45, 255, 255, 255);
        }
    }
}

}  // namespace
