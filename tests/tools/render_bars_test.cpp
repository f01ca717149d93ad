// The drawers of bars, tables and alerts, checked on the pixels of rendered
// screens: each colour that a getter reports (bar tint, title attributes,
// tints, separator colours, fill colours, label colours) shows where the
// platform would show it, and with the tweak injected the recoloured colours
// show where, without it, the platform's own do.
//
// Set RENDER_BARS_PNG_DIR to a folder to keep the rendered screens as PNGs.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/nsobject.h"
#include "platform/uikit/bars/bars.h"
#include "platform/uikit/controls/controls.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/modal/modal.h"
#include "platform/uikit/tables/tables.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/views/view.h"
#include "tests/support/fixtures.h"
#include "tests/support/images.h"
#include "tests/support/tweak_fixtures.h"
#include "tools/engine/render/renderer.h"

using cg::CGRectMake;
using rt::Id;
using rt::id;

namespace {

struct Pixel {
    int r = 0, g = 0, b = 0, a = 0;
};

// Pixels per point. One pixel is therefore half a point, which is why the hairline checks below
// look 0.5 above an edge.
constexpr double kScale = 2;

// The screen's pixel at a point (the pixel whose top left corner is there).
// The screen is opaque, so the premultiplied bytes are the colour.
Pixel pixelAt(cairo_surface_t* s, double x, double y) {
    // Flooring picks the pixel that contains the point: y = 63.6 becomes 127.2 and so row 127, the
    // last row of a bar that ends at y = 64.
    const int px = static_cast<int>(std::floor(x * kScale)), py = static_cast<int>(std::floor(y * kScale));
    const unsigned char* row = cairo_image_surface_get_data(s) + py * cairo_image_surface_get_stride(s);
    std::uint32_t v;
    // Cairo keeps a 32-bit pixel as one native-endian integer, so copying it whole and shifting
    // finds the channels whatever the byte order of the machine.
    std::memcpy(&v, row + px * 4, 4);
    return Pixel{static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff), static_cast<int>(v & 0xff),
                 static_cast<int>(v >> 24)};
}

Pixel bytesOf(id colour) {
    std::optional<render::RGBA> c = render::rgbaOf(colour);
    EXPECT_TRUE(c) << "colour without RGB";
    // The expectation above records the failure but does not stop the function, so it has to leave
    // here before the empty optional is read. The caller then gets a pixel of zeros.
    if (!c) return {};
    auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return Pixel{byte(c->r), byte(c->g), byte(c->b), 255};
}

// Compares red, green and blue separately, with the tolerance included, and ignores alpha.
bool near(const Pixel& p, const Pixel& want, int tolerance = 10) {
    return std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
           std::abs(p.b - want.b) <= tolerance;
}

::testing::AssertionResult pixelIs(cairo_surface_t* s, double x, double y, const Pixel& want, int tolerance = 10) {
    // Returning an AssertionResult instead of a bool puts the found and wanted colours into the
    // failure message, and still lets a test ask for the opposite with EXPECT_FALSE, as the
    // separator inset check does.
    const Pixel p = pixelAt(s, x, y);
    if (near(p, want, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel at (" << x << ", " << y << ") is (" << p.r << ", " << p.g << ", "
                                         << p.b << "), wanted (" << want.r << ", " << want.g << ", " << want.b << ")";
}

// How many pixels of the rectangle (in points) are within tolerance of want:
// glyphs drawn in a colour leave a few dozen such pixels at least.
int countNear(cairo_surface_t* s, const cg::CGRect& r, const Pixel& want, int tolerance = 24) {
    // The loops step by one pixel, half a point, so the count is in pixels and not in points: a
    // title area of 160 by 44 points has 320 by 88 samples.
    int n = 0;
    for (double y = r.origin.y; y < r.origin.y + r.size.height; y += 1 / kScale)
        for (double x = r.origin.x; x < r.origin.x + r.size.width; x += 1 / kScale)
            if (near(pixelAt(s, x, y), want, tolerance)) ++n;
    return n;
}

// Draws the tree under root as a whole screen for the process that root belongs to. Layout is not
// requested here, so tests call layoutIfNeeded first where frames or subviews depend on it.
render::Surface render(id root, const std::string& name) {
    render::Screen screen;
    screen.statusBar = false;
    render::Surface s = render::renderScreen({platform::Process::of(root)}, root, screen);
    // The picture is a by-product and does not affect the test's result. Each call needs its own
    // name, since a second picture with the same name would replace the first.
    if (const char* dir = std::getenv("RENDER_BARS_PNG_DIR"))
        cairo_surface_write_to_png(s.get(), (std::filesystem::path(dir) / (name + ".png")).c_str());
    return s;
}

// The 320 by 568 screen fixes the coordinates used below: the navigation bar covers y 20 to 64,
// the table 64 to 519 and the tab bar 519 to 568.
Id screenRoot(id background) {
    Id root = ui::makeView("UIView", CGRectMake(0, 0, 320, 568));
    msg::setBackgroundColor(root, background);
    return root;
}

// Looks at direct subviews only, not deeper, and keeps their order, so callers can index the
// result by position. It is empty when nothing matches.
std::vector<Id> subviewsOfKind(id v, const char* className) {
    std::vector<Id> found;
    for (const Id& sub : msg::subviews(v))
        if (msg::isKindOfClass(sub, rt::objc_getClass(className))) found.push_back(sub);
    return found;
}

// A navigation bar under the status bar showing "Inbox" below "Title".
Id addNavigationBar(id root) {
    Id bar = ui::makeView("UINavigationBar", CGRectMake(0, 20, 320, 44));
    // The last item is the one on top, so its title is the bar's title, and the item before it
    // names the back button.
    msg::setItems(bar, {ui::makeNavigationItem(std::string("Inbox")), ui::makeNavigationItem(std::string("Title"))});
    msg::addSubview(root, bar);
    return bar;
}

// A tab bar at the bottom with three items, the first selected; the second has
// an image, a black square.
Id addTabBar(id root) {
    Id bar = ui::makeView("UITabBar", CGRectMake(0, 519, 320, 49));
    Id square = testing_support::makeTestImage(20, 20, [](int, int) { return testing_support::RGBA{0, 0, 0, 255}; });
    msg::setItems(bar, {ui::makeTabBarItem(std::string("Chats")), ui::makeTabBarItem(std::string("Calls"), square),
                        ui::makeTabBarItem(std::string("Settings"))});
    msg::addSubview(root, bar);
    msg::layoutIfNeeded(bar);
    std::vector<Id> buttons = subviewsOfKind(bar, "UITabBarButton");
    EXPECT_EQ(buttons.size(), 3u);
    // Guarded because the count above is only an EXPECT: with no buttons the test has failed
    // already, but indexing the empty vector would be undefined.
    if (!buttons.empty()) msg::setSelected(buttons[0], true);
    return bar;
}

// A table below the navigation bar with rows of the given titles.
Id addTable(id root, long style, const std::vector<std::string>& rows) {
    // A plain table made as apps usually make one, with initWithFrame:.
    Id cls = rt::objc_getClass("UITableView");
    // Starts where the navigation bar ends and stops at 64 + 455 = 519, the top of the tab bar, so
    // the table overlaps neither.
    const cg::CGRect frame = CGRectMake(0, 64, 320, 455);
    Id table = style == ui::UITableViewStylePlain ? msg::initWithFrame(msg::alloc(cls), frame)
                                                  : msg::initWithFrame_style(msg::alloc(cls), frame, style);
    msg::addSubview(root, table);
    for (const std::string& title : rows) {
        Id cell = msg::initWithStyle_reuseIdentifier(msg::alloc(rt::objc_getClass("UITableViewCell")),
                                                     ui::UITableViewCellStyleDefault, std::string("cell"));
        msg::setText(msg::textLabel(cell), title);
        // Cells are put into the table directly, so no data source is needed. Their order in rows
        // is the order in which they are inserted.
        ui::insertCell(table, cell);
    }
    return table;
}

// The centre of the dot a tab item without an image shows, for button i of 3.
cg::CGPoint tabDot(int i) { return cg::CGPoint{320.0 / 6 + i * 320.0 / 3, 519 + (49 - 49.0 / 3) - 1 - 15}; }

class RenderBarsTest : public testing_support::DeviceTest {
protected:
    void SetUp() override { startBare(); }
};

// --- bars ----------------------------------------------------------------------------

TEST_F(RenderBarsTest, NavigationBarShowsItsBarTintTitleColourAndTintedBackButton) {
    Id root = screenRoot(ui::whiteColor());
    Id bar = addNavigationBar(root);
    Id barTint = ui::rgba(0.8, 0.1, 0.1), titleColour = ui::rgba(1, 1, 0), tint = ui::rgba(0.2, 1, 0.4);
    msg::setBarTintColor(bar, barTint);
    // With translucency off nothing behind the bar mixes into it, so the fill can be compared with
    // the bar tint itself.
    msg::setTranslucent(bar, false);
    msg::setTitleTextAttributes(bar, {{ns::NSForegroundColorAttributeName, titleColour}});
    msg::setTintColor(bar, tint);
    msg::layoutIfNeeded(root);
    render::Surface s = render(root, "navigation-bar");

    EXPECT_TRUE(pixelIs(s.get(), 300, 30, bytesOf(barTint))) << "the bar's fill is its bar tint";
    // A y of 63.6 falls in the bar's last pixel row. The wide tolerance asks for a darker red
    // there, not for an exact shade.
    EXPECT_TRUE(pixelIs(s.get(), 300, 63.6, Pixel{0xa0, 0x1a, 0x1a}, 40)) << "a darker hairline at the bottom";
    EXPECT_GT(countNear(s.get(), CGRectMake(80, 20, 160, 44), bytesOf(titleColour)), 40) << "title glyphs";
    // Zero is a fair demand despite soft glyph edges: blends of the yellow title and the red bar
    // keep red at 204 or more, far from the tint's 51.
    EXPECT_EQ(countNear(s.get(), CGRectMake(80, 20, 160, 44), bytesOf(tint)), 0) << "the title is not in the tint";
    EXPECT_GT(countNear(s.get(), CGRectMake(0, 20, 80, 44), bytesOf(tint)), 40) << "chevron and back title";
    EXPECT_TRUE(pixelIs(s.get(), 160, 100, Pixel{255, 255, 255})) << "nothing drawn outside the bar";
}

// A back title longer than its button's frame (the left 30 % of the bar) is
// drawn whole when the bar's title leaves room for it, and the title moves
// right of it; with a title that needs the room, the back title is cut.
TEST_F(RenderBarsTest, BackTitlesTakeTheRoomTheTitleLeaves) {
    // Both rounds use the same back title and differ only in the bar's title, so a change past the
    // back button's frame comes from the room that title needs.
    for (const bool longTitle : {false, true}) {
        SCOPED_TRACE(longTitle);
        Id root = screenRoot(ui::whiteColor());
        Id bar = ui::makeView("UINavigationBar", CGRectMake(0, 20, 320, 44));
        const std::string title = longTitle ? "A title that needs the bar" : "Title";
        msg::setItems(bar, {ui::makeNavigationItem(std::string("Mailboxes")), ui::makeNavigationItem(title)});
        msg::addSubview(root, bar);
        // Green against magenta: the two texts differ by far more than countNear's tolerance, so
        // pixels of one are not counted as the other.
        Id tint = ui::rgba(0.2, 1, 0.4), titleColour = ui::rgba(1, 0, 1);
        msg::setTintColor(bar, tint);
        msg::setTitleTextAttributes(bar, {{ns::NSForegroundColorAttributeName, titleColour}});
        msg::layoutIfNeeded(root);
        render::Surface s = render(root, longTitle ? "back-title-cut" : "back-title-whole");
        // "Mailboxes" at 17 points reaches past x = 100; its frame ends at 96.
        const int beyondFrame = countNear(s.get(), CGRectMake(97, 20, 40, 44), bytesOf(tint));
        if (longTitle) {
            EXPECT_EQ(beyondFrame, 0) << "cut where the title needs the room";
            EXPECT_GT(countNear(s.get(), CGRectMake(97, 20, 200, 44), bytesOf(titleColour)), 40) << "title shown";
        } else {
            EXPECT_GT(beyondFrame, 20) << "the back title drawn past its frame";
            // The first 110 points take in the back button's frame and the overrun beyond it, so a
            // title that stayed put and was drawn over the back title would show up here.
            EXPECT_EQ(countNear(s.get(), CGRectMake(0, 20, 110, 44), bytesOf(titleColour)), 0)
                << "the title does not overlap it";
        }
    }
}

TEST_F(RenderBarsTest, BarsWithoutABarTintShowThePlatformsGreyAndAnOpaqueOneNoTranslucency) {
    // A translucent bar without a bar tint is its blur, which lets red through; an
    // opaque one is the platform's grey.
    Id root = screenRoot(ui::rgba(1, 0, 0));
    // Neither translucency nor a bar tint is set on this bar, so it shows the defaults. The
    // toolbar below is made opaque for comparison over the same red screen.
    Id translucent = addNavigationBar(root);
    Id toolbar = ui::makeView("UIToolbar", CGRectMake(0, 475, 320, 44));
    msg::setTranslucent(toolbar, false);
    msg::setItems(toolbar, {ui::makeBarButtonItem(std::string("Edit"))});
    msg::setTintColor(toolbar, ui::rgba(0, 0, 1));
    msg::addSubview(root, toolbar);
    msg::layoutIfNeeded(root);
    render::Surface s = render(root, "default-bars");

    const Pixel navigation = pixelAt(s.get(), 300, 30), bottomBar = pixelAt(s.get(), 20, 490);
    EXPECT_TRUE(near(bottomBar, Pixel{247, 247, 247}, 2)) << bottomBar.r << " " << bottomBar.g << " " << bottomBar.b;
    // A plain grey has equal channels, so red exceeding green by more than 5 can only come from
    // the screen behind. The opaque toolbar has to stay within 2 of an even 247.
    EXPECT_GT(navigation.r, navigation.g + 5) << "red shows through the translucent bar";
    EXPECT_GT(countNear(s.get(), CGRectMake(100, 475, 120, 44), Pixel{0, 0, 255}), 40) << "the toolbar item's title";
}

TEST_F(RenderBarsTest, TabBarShowsTheSelectedItemInItsTintAndTheOthersGreyOrTheirUnselectedTint) {
    Id root = screenRoot(ui::whiteColor());
    Id bar = addTabBar(root);
    Id barTint = ui::rgba(0.1, 0.1, 0.3), tint = ui::rgba(1, 0.5, 0), unselected = ui::rgba(0, 0.8, 0.8);
    msg::setBarTintColor(bar, barTint);
    msg::setTranslucent(bar, false);
    msg::setTintColor(bar, tint);
    // Only the third button gets its own unselected tint. The second keeps the default, so one
    // picture shows the selected tint, the default grey and an override side by side.
    msg::_setUnselectedTintColor(subviewsOfKind(bar, "UITabBarButton")[2], unselected);
    render::Surface s = render(root, "tab-bar");

    EXPECT_TRUE(pixelIs(s.get(), 2, 522, bytesOf(barTint)));
    EXPECT_TRUE(pixelIs(s.get(), tabDot(0).x, tabDot(0).y, bytesOf(tint))) << "selected item in the tint";
    EXPECT_TRUE(pixelIs(s.get(), tabDot(1).x, tabDot(1).y, Pixel{146, 146, 146})) << "unselected item grey";
    // A point 13 left of and 13 below the centre is outside the dot but inside the larger image.
    // The same offset at the first button, which has no image, must show the bar's fill.
    EXPECT_TRUE(pixelIs(s.get(), tabDot(1).x - 13, tabDot(1).y + 13, Pixel{146, 146, 146}))
        << "its image's shape, all of the square, in that grey";
    EXPECT_TRUE(pixelIs(s.get(), tabDot(0).x - 13, tabDot(0).y + 13, bytesOf(barTint))) << "beside the dot";
    EXPECT_TRUE(pixelIs(s.get(), tabDot(2).x, tabDot(2).y, bytesOf(unselected))) << "its own unselected tint";
    // The strip is the left third of the bar, 320 / 3 being about 106 points, and its lowest 16
    // points, where the first item's title stands.
    EXPECT_GT(countNear(s.get(), CGRectMake(0, 552, 106, 16), bytesOf(tint)), 15) << "selected title in the tint";

    // The selected image tint, when set, wins over the tint.
    Id selectedTint = ui::rgba(1, 0, 1);
    // The tint set earlier stays in place, so the second picture shows which of the two colours
    // wins when both are present.
    msg::setSelectedImageTintColor(bar, selectedTint);
    render::Surface again = render(root, "tab-bar-selected-tint");
    EXPECT_TRUE(pixelIs(again.get(), tabDot(0).x, tabDot(0).y, bytesOf(selectedTint)));
}

// --- tables ----------------------------------------------------------------------------

TEST_F(RenderBarsTest, PlainTableDrawsSeparatorsInItsSeparatorColourUnderEveryRow) {
    Id root = screenRoot(ui::whiteColor());
    Id table = addTable(root, ui::UITableViewStylePlain, {"One", "Two"});
    Id separator = ui::rgba(1, 0.4, 0);
    msg::setSeparatorColor(table, separator);
    msg::layoutIfNeeded(root);
    render::Surface s = render(root, "plain-table");

    const Pixel want = bytesOf(separator);
    for (int row = 1; row <= 4; ++row) {  // two cells, then empty rows
        // The last pixel row of each table row: with rows 44 points high, row 1 gives 64 + 44 -
        // 0.5 = 107.5, which is pixel row 215.
        const double y = 64 + row * ui::kTableRowHeight - 0.5;
        EXPECT_TRUE(pixelIs(s.get(), 200, y, want)) << "row " << row;
        EXPECT_FALSE(pixelIs(s.get(), 5, y, want)) << "row " << row << ": separators are inset";
        // Two points up is four pixels, so a line thicker than a hairline would be caught here.
        EXPECT_TRUE(pixelIs(s.get(), 200, y - 2, Pixel{255, 255, 255})) << "row " << row << ": a hairline only";
    }
}

TEST_F(RenderBarsTest, GroupedCellShowsItsBackgroundsFillAndSeparatorOverTheGroupedGrey) {
    Id root = screenRoot(ui::whiteColor());
    Id table = addTable(root, ui::UITableViewStyleGrouped, {"One", "Two"});
    // The table's own separator colour is made blue on purpose. The check below still wants the
    // grey of the cell's background, which shows that a grouped cell takes its line from there and
    // not from the table.
    msg::setSeparatorColor(table, ui::rgba(0, 0, 1));
    msg::layoutIfNeeded(root);
    render::Surface s = render(root, "grouped-table");

    EXPECT_TRUE(pixelIs(s.get(), 300, 64 + 22, Pixel{255, 255, 255})) << "the fill colour, white";
    EXPECT_TRUE(pixelIs(s.get(), 300, 64 + 44 - 0.5, Pixel{200, 199, 204})) << "the background's separator colour";
    // At 44 points a row the two rows end at 64 + 88 = 152, so y = 264 is in the empty part of the
    // table.
    EXPECT_TRUE(pixelIs(s.get(), 300, 64 + 200, Pixel{239, 239, 244})) << "the grouped table's grey below";
}

TEST_F(RenderBarsTest, SectionIndexShowsLettersInItsColourOverItsBackground) {
    Id root = screenRoot(ui::whiteColor());
    Id index = ui::makeView("UITableViewIndex", CGRectMake(300, 64, 20, 400));
    msg::setIndexColor(index, ui::rgba(0.6, 0, 0.6));
    msg::setIndexBackgroundColor(index, ui::rgba(0.9, 0.9, 0.6));
    msg::addSubview(root, index);
    render::Surface s = render(root, "section-index");
    // Close to the top left corner of the strip, away from the letters, so the plain background is
    // read: 0.9 gives 230 and 0.6 gives 153.
    EXPECT_TRUE(pixelIs(s.get(), 301, 66, Pixel{230, 230, 153}));
    EXPECT_GT(countNear(s.get(), CGRectMake(300, 64, 20, 400), Pixel{153, 0, 153}), 100);
}

// --- alerts -------------------------------------------------------------------------------

TEST_F(RenderBarsTest, AlertShowsItsButtonTitlesInTheirLabelsColourOverItsBackground) {
    Id root = screenRoot(ui::rgba(0.4, 0.4, 0.4));
    Id alert = ui::makeAlertContentView(ui::AlertContent{std::string("Delete?"),
                                                         std::nullopt,
                                                         std::string("This cannot be undone."),
                                                         false,
                                                         false,
                                                         {"Cancel", "Delete"}});
    // Only the place and the width are chosen here; the height is the one the alert was made with.
    // The alert spans x 25 to 295, so its two buttons meet at 160 and are 135 wide each.
    msg::setFrame(alert, CGRectMake(25, 200, 270, msg::frame(alert).size.height));
    msg::addSubview(root, alert);
    msg::layoutIfNeeded(root);
    const ui::AlertParts parts = ui::alertParts(alert);
    // ASSERT and not EXPECT, because the second button is indexed right after.
    ASSERT_EQ(parts.buttons.size(), 2u);
    Id red = ui::rgba(0.9, 0, 0);
    msg::setTextColor(msg::titleLabel(parts.buttons[1]), red);
    render::Surface s = render(root, "alert");

    const cg::CGRect f = msg::frame(alert);
    // The buttons fill the bottom 44 points of the alert, so their top follows from its height,
    // whatever the message takes up.
    const double buttonsTop = f.origin.y + f.size.height - 44;
    EXPECT_GT(countNear(s.get(), CGRectMake(25, buttonsTop, 135, 44), bytesOf(ui::defaultTintColor(alert))), 30)
        << "Cancel in the platform's tint";
    EXPECT_GT(countNear(s.get(), CGRectMake(160, buttonsTop, 135, 44), bytesOf(red)), 30) << "Delete in red";
    // The first point is at the top in the middle, the second near the left edge. Only the
    // difference is tested, so the exact shades of the gradient may change.
    EXPECT_GT(pixelAt(s.get(), 160, 202).g, pixelAt(s.get(), 28, 212).g + 10)
        << "the background picture: a gradient, lighter in the middle than at the corners";
    EXPECT_TRUE(pixelIs(s.get(), 100, buttonsTop, Pixel{204, 204, 204}, 6)) << "a hairline over the buttons";
    // This is the very first pixel of the alert's frame, column 50 and row 400. Finding the
    // screen's 0.4 grey, 102, there means that the corner is cut away.
    EXPECT_TRUE(pixelIs(s.get(), 25.2, 200.2, Pixel{102, 102, 102}, 6)) << "rounded corners";
}

// --- with the tweak ------------------------------------------------------------------------

class RenderBarsTweakTest : public testing_support::TweakTest {
protected:
    // The table is kept beside its picture so that a test can ask it for its separator colour and
    // compare the answer with what was drawn.
    struct Shot {
        render::Surface surface;
        Id table;
        double separatorY = 0;
    };
    // The same screen as an app builds it: a navigation bar, a table and a tab bar.
    Shot shoot(const std::string& name) {
        // Both shots go through these same steps, so the differences between the pictures come
        // from the launched process and not from the views.
        Id root = screenRoot(ui::whiteColor());
        Id nav = addNavigationBar(root);
        msg::setBarTintColor(nav, ui::rgba(0.9, 0.9, 0.9));
        Id table = addTable(root, ui::UITableViewStylePlain, {"Alpha", "Beta", "Gamma"});
        addTabBar(root);
        msg::layoutIfNeeded(root);
        return Shot{render(root, name), table, 64 + 44 - 0.5};
    }
};

TEST_F(RenderBarsTweakTest, TheInjectedTweaksColoursShowWhereThePlatformsOwnShowWithoutIt) {
    // The setting names one app, so the first launch runs with the tweak disabled and the second,
    // under another identifier, with it enabled. It is written before the launch so that the
    // process starts with it.
    writeSettings({{"DisabledApp-com.example.plain", true}});
    launch(std::string("com.example.plain"));
    ASSERT_FALSE(st().enabled);
    Shot plain = shoot("tweak-off");

    launch(std::string("com.example.notes"));
    ASSERT_TRUE(st().enabled);
    const Pixel primary = bytesOf(st().palette.primary), text = bytesOf(st().palette.text);
    // Guards the checks below: with a primary this close to the app's 230 grey, the bar would pass
    // whether or not it had been recoloured.
    ASSERT_FALSE(near(primary, Pixel{230, 230, 230}, 30)) << "a palette that cannot be told from the platform's";
    Shot tweaked = shoot("tweak-on");

    // The bar tint the app set and the bar tint the palette gives.
    EXPECT_TRUE(pixelIs(plain.surface.get(), 300, 30, Pixel{230, 230, 230}, 8));
    EXPECT_TRUE(pixelIs(tweaked.surface.get(), 300, 30, primary, 16)) << "translucent: a little of the blur shows";
    // The title: black without the tweak, the text colour with it.
    EXPECT_GT(countNear(plain.surface.get(), CGRectMake(80, 20, 160, 44), Pixel{0, 0, 0}), 40);
    EXPECT_GT(countNear(tweaked.surface.get(), CGRectMake(80, 20, 160, 44), text), 40);
    // Table rows: white with grey separators, against the palette's derived colours.
    EXPECT_TRUE(pixelIs(plain.surface.get(), 300, 64 + 20, Pixel{255, 255, 255}));
    EXPECT_TRUE(pixelIs(plain.surface.get(), 300, plain.separatorY, Pixel{200, 199, 204}));
    EXPECT_TRUE(pixelIs(tweaked.surface.get(), 300, 64 + 20, primary)) << "cells in the primary colour";
    const Pixel separator = bytesOf(msg::separatorColor(tweaked.table));
    // Without this the next check could pass on an unchanged table, since it only compares the
    // drawing with what the getter reports.
    EXPECT_FALSE(near(separator, Pixel{200, 199, 204}, 8)) << "the table reports a recoloured separator";
    EXPECT_TRUE(pixelIs(tweaked.surface.get(), 300, tweaked.separatorY, separator)) << "and it is drawn";
    // The tab bar: the platform grey without, the primary colour with.
    EXPECT_TRUE(pixelIs(plain.surface.get(), 2, 522, Pixel{247, 247, 247}, 8));
    EXPECT_TRUE(pixelIs(tweaked.surface.get(), 2, 522, primary, 16));
}

TEST_F(RenderBarsTweakTest, AlertIsDrawnInThePalettesColoursOverAnActionSheetAndSearchBar) {
    launch(std::string("com.example.notes"));
    ASSERT_TRUE(st().enabled);
    const tintara::Palette& palette = st().palette;
    Id root = screenRoot(ui::blackColor());  // dark: the tweak keeps it
    Id search = ui::makeView("UISearchBar", CGRectMake(0, 20, 320, 44));
    msg::addSubview(root, search);
    Id sheet = rt::make("UIActionSheet");
    msg::setTitle(sheet, std::string("Share"));
    msg::addButtonWithTitle(sheet, std::string("Mail"));
    msg::addButtonWithTitle(sheet, std::string("Cancel"));
    // The sheet is shown before the alert is added to the same root, so the alert is the later
    // subview.
    msg::showInView(sheet, root);
    Id alert = ui::makeAlertContentView(
        ui::AlertContent{std::string("Sign in"), std::nullopt, std::string("Password"), false, true, {"Cancel", "OK"}});
    msg::setFrame(alert, CGRectMake(25, 120, 270, msg::frame(alert).size.height));
    msg::addSubview(root, alert);
    msg::layoutIfNeeded(root);
    render::Surface s = render(root, "tweak-alert");

    const ui::AlertParts parts = ui::alertParts(alert);
    ASSERT_EQ(parts.buttons.size(), 2u);
    // Checked first so that a missing separator is reported as such, and not as a wrong pixel
    // between the buttons.
    ASSERT_TRUE(parts.separator);
    const cg::CGRect f = msg::frame(alert);
    const double buttonsTop = f.origin.y + f.size.height - 44;
    const Pixel secondary = bytesOf(palette.secondary), primary = bytesOf(palette.primary);
    EXPECT_TRUE(pixelIs(s.get(), 160, 320, Pixel{0, 0, 0})) << "the screen keeps its black";
    // Read together with the next line: two points 100 apart in height both have to be the primary
    // within 3, so the gradient seen without the tweak has to be gone.
    EXPECT_TRUE(pixelIs(s.get(), 40, 125, primary, 3)) << "the gradient between two primaries is flat";
    EXPECT_TRUE(pixelIs(s.get(), 30, 225, primary, 3));
    // The half-point separator straddles two pixel columns, covering half of each.
    const Pixel half{(secondary.r + primary.r) / 2, (secondary.g + primary.g) / 2, (secondary.b + primary.b) / 2};
    // The line is one pixel wide and centred on x = 160, so it covers half of columns 319 and 320.
    // A secondary of 200 over a primary of 100 would read 150; the tolerance takes up the
    // rounding.
    EXPECT_TRUE(pixelIs(s.get(), 160, buttonsTop + 22, half, 4)) << "the two-button separator in the secondary colour";
    // The wanted colour is read from the button's label and not from the palette, so this checks
    // that the drawing follows the label, whichever colour the tweak gave it.
    const Pixel title = bytesOf(msg::textColor(msg::titleLabel(parts.buttons[1])));
    EXPECT_GT(countNear(s.get(), CGRectMake(160, buttonsTop, 135, 44), title), 30) << "OK in its label's colour";
    EXPECT_TRUE(pixelIs(s.get(), 2, 22, bytesOf(palette.primary))) << "the search bar's tint";
}

}  // namespace
