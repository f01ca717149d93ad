// Alerts, action sheets and the share sheet with the tweak loaded: the content
// view's accessors and the colour each sends, the flat alert background, the
// text-field frame picture that never shows, and whole alerts and sheets laid
// out as the platform lays them out, where the label and view rules decide
// what each part finally shows.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "colour/colour_math.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/controls/controls.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/images/uiimage.h"
#include "platform/uikit/modal/modal.h"
#include "platform/uikit/tables/tables.h"
#include "platform/uikit/text/keyboard.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/text/text.h"
#include "platform/uikit/views/view.h"
#include "platform/uikit/views/view_controller.h"
#include "tests/support/colours.h"
#include "tests/support/tweak_fixtures.h"

using cg::CGRectMake;
using rt::Id;
using rt::id;
using rt::SEL;
using testing_support::TweakTest;

namespace {

// Three kinds of process with different outcomes: in an ordinary app the label rules turn text to
// the Palette's text colour, in Settings a colour sent to a label stays until the label's next
// layout, and in SpringBoard it depends on the label's ancestors.
constexpr const char* kApp = "com.example.notes";
constexpr const char* kSettingsApp = "com.apple.Preferences";
constexpr const char* kSpringBoard = "com.apple.springboard";

// What the views hold, read from storage so that no replaced getter runs.
id storedTextColour(id labelOrField) {
    // Tries a label first; anything else handed in is taken to be a text field.
    if (auto* label = rt::asOrNull<ui::UILabelStorage>(labelOrField)) return label->textColor;
    return rt::as<ui::UITextFieldStorage>(labelOrField).textColor;
}
id storedBackground(id view) { return rt::as<ui::UIViewStorage>(view).backgroundColor; }
id storedTint(id view) { return rt::as<ui::UIViewStorage>(view).tintColor; }
id storedImage(id imageView) { return rt::as<ui::UIImageViewStorage>(imageView).image; }
// Returns a reference to the live settings, so a test can reset fields through it and watch the
// next layout fill them in again.
ui::UIBackdropViewSettingsStorage& blurSettings(id backdrop) {
    return rt::as<ui::UIBackdropViewSettingsStorage>(rt::as<ui::UIBackdropViewStorage>(backdrop).inputSettings);
}

// Coordinates are in bitmap pixels, not in points, and the four values run from 0 to 255.
std::array<std::uint8_t, 4> pixel(id image, int x, int y) {
    return rt::as<ui::UIImageStorage>(image).bitmap->pixelRGBA(x, y);
}

// Call start before the colour helpers. They read the tweak's current state at each call and
// return the Palette's own objects, which lets the tests compare by identity and not just by
// value.
class AlertsTest : public TweakTest {
protected:
    // Starts bundle afresh; SpringBoard is never excluded here.
    void start(const char* bundle) { restartIncludingSpringBoard(bundle); }
    id primary() { return st().palette.primary; }
    id secondary() { return st().palette.secondary; }
    id text() { return st().palette.text; }

    Id window() { return ui::makeView("UIView", CGRectMake(0, 0, 320, 568)); }
};

// --- the content view's accessors ------------------------------------------------------

// A part that records every text colour it is sent, and whether the content
// view already held it at that moment.
struct Sent {
    id colour;
    bool alreadyStored;
};
// The recorder is a plain function and can capture nothing, so its log and its question to the
// content view are kept in globals that the test sets for each case.
std::vector<Sent> g_sent;
std::function<bool(id)> g_isStored;

// Runs in the middle of the accessor, so it can tell whether the part was stored before or after
// the colour was sent. With no g_isStored set it records false.
void recordTextColour(id self, SEL, id colour) { g_sent.push_back({colour, g_isStored && g_isStored(self)}); }

// Holds pointers to the message pair and to the matching AlertParts member, so one loop can run
// the same checks on five accessors.
struct AccessorCase {
    const char* name;
    const rt::Message<Id()>* getter;
    const rt::Message<void(id)>* setter;
    Id ui::AlertParts::*stored;
    bool sendsSecondary;  // else the text colour
};

// The title is the one part that is sent secondary.
const AccessorCase kAccessors[] = {
    {"messageLabel", &msg::messageLabel, &msg::setMessageLabel, &ui::AlertParts::messageLabel, false},
    {"subtitleLabel", &msg::subtitleLabel, &msg::setSubtitleLabel, &ui::AlertParts::subtitleLabel, false},
    {"titleLabel", &msg::titleLabel, &msg::setTitleLabel, &ui::AlertParts::titleLabel, true},
    {"passwordTextField", &msg::passwordTextField, &msg::setPasswordTextField, &ui::AlertParts::passwordTextField,
     false},
    {"loginTextField", &msg::loginTextField, &msg::setLoginTextField, &ui::AlertParts::loginTextField, false},
};

TEST_F(AlertsTest, ContentViewAccessorsSendTheirColourBeforeStoringAndAtEveryGet) {
    start(kApp);
    // The recorder derives from NSObject and not from UILabel, so the label rules do not touch it
    // and each entry in the log is a message from the accessor. It is registered after start, in
    // the runtime that is then current.
    rt::ClassBuilder(rt::currentRuntime(), "ColourRecorder", "NSObject").method(msg::setTextColor, recordTextColour);
    for (const AccessorCase& c : kAccessors) {
        SCOPED_TRACE(c.name);
        Id content = ui::makeView("_UIModalItemAlertContentView");
        Id part = rt::make("ColourRecorder");
        g_sent.clear();
        // Captures content and c by reference, which is good only for this turn of the loop. The
        // next turn replaces it, and the reset after the loop drops the last one.
        g_isStored = [&](id p) { return (ui::alertParts(content).*c.stored).get() == p; };
        id want = c.sendsSecondary ? secondary() : text();

        (*c.setter)(content, part);
        ASSERT_EQ(g_sent.size(), 1u);
        EXPECT_EQ(g_sent[0].colour, want) << "the Palette's own colour object";
        EXPECT_FALSE(g_sent[0].alreadyStored) << "sent before the part is stored";
        EXPECT_EQ((ui::alertParts(content).*c.stored).get(), part.get());

        // One message from the setter and one from each of two gets make three, so g_sent[2] is
        // the last get.
        EXPECT_EQ((*c.getter)(content).get(), part.get());
        EXPECT_EQ((*c.getter)(content).get(), part.get());
        ASSERT_EQ(g_sent.size(), 3u) << "every get sends the colour again";
        EXPECT_EQ(g_sent[2].colour, want);

        // An absent part is stored as absent and sends nowhere.
        (*c.setter)(content, nullptr);
        // The count stays at 3 over both the set and the get, so neither sends a colour to nil.
        EXPECT_EQ((*c.getter)(content), nullptr);
        EXPECT_EQ(g_sent.size(), 3u);
    }
    g_isStored = nullptr;
}

// --- alert background and text-field backgrounds ---------------------------------------------

TEST_F(AlertsTest, PlatformAlertBackgroundIsAGradientWhenTheAppIsExcluded) {
    // Written before launch, so that the process already starts excluded. This is the platform's
    // own result, against which the flat background in the next test stands out.
    writeSettings({{"DisabledApp-com.example.plain", true}});
    launch(std::string("com.example.plain"));
    ASSERT_FALSE(st().enabled);
    Id background = ui::makeView("_UIModalItemAlertBackgroundView");
    Id image = msg::_gradientImageForBoundsSize_withInnerColor_outerColor(background, cg::CGSize{40, 20},
                                                                           ui::whiteColor(), ui::blackColor());
    ASSERT_NE(image, nullptr);
    // The size is 40 by 20 points and the bitmap has two pixels per point, so pixel 40,20 is the
    // middle of 80 by 40. The limits of 240 and 30 leave room for the blend near each end.
    EXPECT_GT(pixel(image, 40, 20)[0], 240) << "inner colour at the centre";
    EXPECT_LT(pixel(image, 0, 0)[0], 30) << "outer colour at the corners";
}

TEST_F(AlertsTest, AlertBackgroundIsFlatOpaquePrimaryWhateverColoursArePassed) {
    start(kApp);
    colour::RGBA p = testing_support::rgbaOf(primary());
    // Primary as 8-bit channels, with the alpha fixed at 255: the background must be opaque
    // whatever alpha primary has.
    const std::array<int, 4> want = {static_cast<int>(std::lround(p.r * 255)), static_cast<int>(std::lround(p.g * 255)),
                                     static_cast<int>(std::lround(p.b * 255)), 255};
    Id background = ui::makeView("_UIModalItemAlertBackgroundView");
    struct Case {
        const char* name;
        Id inner, outer;
    };
    // The second case passes colours that are partly or wholly transparent, so an alpha taken from
    // the arguments would show. The third passes no colours at all.
    const Case cases[] = {
        {"white to black", ui::whiteColor(), ui::blackColor()},
        {"translucent red to clear", ui::rgba(1, 0, 0, 0.3), ui::clearColor()},
        {"nil colours", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Id image = msg::_gradientImageForBoundsSize_withInnerColor_outerColor(background, cg::CGSize{30, 12}, c.inner,
                                                                               c.outer);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(msg::size(image), (cg::CGSize{30, 12})) << "only the size is taken from the arguments";
        // The loops run over the bitmap's own width and height, so every pixel is checked at
        // whatever scale the image was made. A difference of 1 per channel is allowed for
        // rounding.
        const auto& bitmap = *rt::as<ui::UIImageStorage>(image).bitmap;
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x) {
                auto px = pixel(image, x, y);
                for (int i = 0; i < 4; ++i) ASSERT_NEAR(px[i], want[i], 1) << "pixel " << x << "," << y;
            }
    }
    EXPECT_EQ(msg::_gradientImageForBoundsSize_withInnerColor_outerColor(background, cg::CGSize{0, 12},
                                                                          ui::whiteColor(), ui::blackColor()),
              nullptr)
        << "a size without area makes no image";
}

TEST_F(AlertsTest, TextFieldBackgroundNeverShowsItsPicture) {
    start(kApp);
    Id fieldBackground = ui::makeView("_UIModalItemTextFiledBGView", CGRectMake(0, 0, 200, 30));
    // Nothing has been set by the test yet, so this covers the picture the view gives itself on
    // creation.
    EXPECT_EQ(storedImage(fieldBackground), nullptr) << "the picture set while it was made";

    Id picture = ui::makeImage(nullptr, cg::CGSize{9, 9});
    msg::setImage(fieldBackground, picture);
    EXPECT_EQ(storedImage(fieldBackground), nullptr);
    EXPECT_EQ(msg::image(fieldBackground), nullptr);

    // A picture that got there another way answers nil, and goes once the view moves.
    rt::as<ui::UIImageViewStorage>(fieldBackground).image = picture;
    // Storage still holds the picture at this point and the getter merely hides it. Moving the
    // view into the window is what empties the storage, as the last check shows.
    EXPECT_EQ(msg::image(fieldBackground), nullptr);
    Id w = window();
    msg::addSubview(w, fieldBackground);
    EXPECT_EQ(storedImage(fieldBackground), nullptr);
}

// --- a whole alert --------------------------------------------------------------------------------

class AlertScenarioTest : public AlertsTest, public ::testing::WithParamInterface<const char*> {};

// The lambda names the test variants. Google Test allows only letters, digits and underscores
// there, so the bundle identifiers with their dots cannot be used. Going through std::string makes
// == compare text and not pointers.
INSTANTIATE_TEST_SUITE_P(Processes, AlertScenarioTest, ::testing::Values(kApp, kSettingsApp, kSpringBoard),
                         [](const auto& p) {
                             std::string b = p.param;
                             return b == kApp ? "App" : b == kSettingsApp ? "Settings" : "SpringBoard";
                         });

TEST_P(AlertScenarioTest, LoginAlertWithTwoButtons) {
    start(GetParam());
    const bool settingsApp = std::string(GetParam()) == kSettingsApp;
    // Asks for a login field but no password field, hence the single field background further
    // down, and for two buttons, the number that brings a separator.
    Id content = ui::makeAlertContentView(
        ui::AlertContent{"Sign In", std::nullopt, "Enter your name for \"notes\"", true, false, {"Cancel", "OK"}});
    Id w = window();
    msg::addSubview(w, content);
    msg::layoutIfNeeded(w);
    // Taken after the layout, as a copy of the part handles. The views behind them stay live, so
    // later checks through parts see later colours.
    ui::AlertParts parts = ui::alertParts(content);
    ASSERT_NE(parts.titleLabel, nullptr);
    ASSERT_NE(parts.messageLabel, nullptr);
    ASSERT_NE(parts.loginTextField, nullptr);
    ASSERT_EQ(parts.buttons.size(), 2u);

    // After the first layout every label has laid out too, so each shows text:
    // the title and button titles were sent other colours first.
    EXPECT_EQ(storedTextColour(parts.titleLabel), text());
    EXPECT_EQ(storedTextColour(parts.messageLabel), text());
    for (const Id& button : parts.buttons) EXPECT_EQ(storedTextColour(msg::titleLabel(button)), text());
    EXPECT_EQ(storedTextColour(parts.loginTextField), text());
    EXPECT_EQ(msg::textColor(parts.loginTextField), text());

    // The separator exists here because there are two buttons; the last test of the file shows it
    // absent with none, one or three.
    EXPECT_EQ(storedBackground(parts.separator), secondary());
    ASSERT_EQ(parts.fieldBackgrounds.size(), 1u);
    EXPECT_EQ(storedImage(parts.fieldBackgrounds[0]), nullptr);

    id picture = storedImage(parts.background);
    ASSERT_NE(picture, nullptr);
    // The background asked for a picture of exactly the content view's size, so the fill covers
    // the whole alert.
    EXPECT_EQ(msg::size(picture), msg::bounds(content).size);
    EXPECT_EQ(pixel(picture, 0, 0), pixel(picture, 270, 50)) << "a flat fill, corner as centre";

    // Asked for its title label again, the content view sends secondary: the
    // Settings app stores it, elsewhere the label rules give text.
    Id title = msg::titleLabel(content);
    // Reading the title has a side effect: the getter sends secondary each time. That is why the
    // earlier checks used parts and storage, which leave the colour alone.
    EXPECT_EQ(storedTextColour(title), settingsApp ? secondary() : text());

    // A button laid out again sends its title secondary darkened by 30; only
    // the Settings app keeps it until the label's own next layout.
    id buttonTitle = msg::titleLabel(parts.buttons[1]);
    // Marks the button alone. Its title label is not marked, so in Settings nothing resets the
    // colour the button has just sent.
    msg::setNeedsLayout(parts.buttons[1]);
    msg::layoutIfNeeded(parts.buttons[1]);
    if (settingsApp) {
        // Darkening makes a new colour object, so this compares by value where the other checks
        // compare by identity.
        EXPECT_TRUE(testing_support::sameColour(storedTextColour(buttonTitle), testing_support::darkened(secondary(), 30)));
    } else {
        EXPECT_EQ(storedTextColour(buttonTitle), text());
    }
    // Now the label itself lays out, and that gives text in all three processes, Settings
    // included.
    msg::setNeedsLayout(buttonTitle);
    msg::layoutIfNeeded(buttonTitle);
    EXPECT_EQ(storedTextColour(buttonTitle), text());
}

TEST_P(AlertScenarioTest, TitleLabelOutsideAnyAlertKeepsSecondaryWhereTheLabelRulesLetIt) {
    start(GetParam());
    const std::string bundle = GetParam();
    Id content = ui::makeView("_UIModalItemAlertContentView", CGRectMake(0, 0, 270, 100));
    Id label = ui::makeView("UILabel");
    // The label is handed over without being added as a subview, so it has no ancestors when the
    // colour arrives.
    msg::setTitleLabel(content, label);
    // In SpringBoard a label with no ancestors fails the ancestry filter, so the
    // colour sent stays, as it does in the Settings app.
    EXPECT_EQ(storedTextColour(label), bundle == kApp ? text() : secondary());
}

// --- action sheets -----------------------------------------------------------------------------------

class SheetTest : public AlertsTest, public ::testing::WithParamInterface<const char*> {};

// Settings is left out, so the expectations below hold for an ordinary app and for SpringBoard
// without branching.
INSTANTIATE_TEST_SUITE_P(Processes, SheetTest, ::testing::Values(kApp, kSpringBoard),
                         [](const auto& p) { return std::string(p.param) == kApp ? "App" : "SpringBoard"; });

TEST_P(SheetTest, ActionSheetStoresSecondaryWhateverTintItIsGiven) {
    start(GetParam());
    Id sheet = ui::makeView("UIActionSheet");
    // An opaque colour, white and nil: the setter ignores its argument, and even nil does not
    // clear the tint.
    for (Id given : {ui::rgba(1, 0, 0), ui::whiteColor(), Id()}) {
        msg::setTintColor(sheet, given);
        EXPECT_EQ(storedTint(sheet), secondary());
    }
    // Set past the setter, the tint is put back at the next layout.
    rt::as<ui::UIViewStorage>(sheet).tintColor = ui::rgba(1, 0, 0);
    // Called directly, because writing to storage marks nothing for layout.
    msg::layoutSubviews(sheet);
    EXPECT_EQ(storedTint(sheet), secondary());
}

TEST_P(SheetTest, ActionSheetWithThreeRows) {
    start(GetParam());
    Id w = window();
    Id sheet = ui::makeView("UIActionSheet");
    msg::setTitle(sheet, std::string("Share photo"));
    // Rows keep the order in which the buttons were added, so Cancel ends up at index 2.
    for (const char* title : {"Mail", "Message", "Cancel"}) msg::addButtonWithTitle(sheet, std::string(title));
    msg::showInView(sheet, w);
    msg::layoutIfNeeded(w);

    // Read after showing and layout, when the rows exist.
    ui::ActionSheetParts parts = ui::actionSheetParts(sheet);
    ASSERT_EQ(parts.cells.size(), 3u);
    EXPECT_EQ(ui::cellTitle(parts.cells[2]), std::string("Cancel"));
    // Each row was cleared by the platform as it went on screen, then given primary.
    for (const Id& cell : parts.cells) EXPECT_EQ(storedBackground(cell), primary());
    EXPECT_EQ(storedBackground(parts.contentView), primary());
    EXPECT_EQ(storedTint(sheet), secondary());
    EXPECT_EQ(storedTextColour(parts.titleLabel), text());
    for (const Id& cell : parts.cells)
        EXPECT_EQ(storedTextColour(rt::as<ui::UITableViewCellStorage>(cell).textLabel), text());

    // The content view tints its blur with primary at 0.6 ...
    ui::UIBackdropViewSettingsStorage& blur = blurSettings(parts.effectView);
    // Clears all three fields, so that each one checked below must have been set by the next call
    // and is not left over from the first layout.
    blur.usesColorTintView = false;
    blur.colorTint = nullptr;
    blur.colorTintAlpha = 0;
    // A direct call runs the content view's own step and does not go down to the blur, which is
    // why 0.6 can still be seen.
    msg::layoutSubviews(parts.contentView);
    EXPECT_TRUE(blur.usesColorTintView);
    EXPECT_EQ(blur.colorTint.get(), primary());
    EXPECT_EQ(blur.colorTintAlpha, 0.6);
    // ... and the blur, laid out after its parent, takes the general backdrop tint.
    msg::setNeedsLayout(parts.contentView);
    // With both marked, the parent writes 0.6 first and the blur then overwrites it with 0.65. The
    // last writer wins, so the order of layout decides the final value.
    msg::setNeedsLayout(parts.effectView);
    msg::layoutIfNeeded(parts.contentView);
    EXPECT_EQ(blur.colorTint.get(), primary());
    EXPECT_EQ(blur.colorTintAlpha, 0.65);
}

TEST_P(SheetTest, RowsAddedAfterShowingAreColouredWhenShown) {
    start(GetParam());
    Id w = window();
    Id sheet = ui::makeView("UIActionSheet");
    msg::addButtonWithTitle(sheet, std::string("Mail"));
    msg::showInView(sheet, w);
    msg::layoutIfNeeded(w);
    msg::addButtonWithTitle(sheet, std::string("Cancel"));
    // The sheet has to be marked again, since the window was already laid out and the next call
    // would otherwise have nothing to do.
    msg::setNeedsLayout(sheet);
    msg::layoutIfNeeded(w);
    ui::ActionSheetParts parts = ui::actionSheetParts(sheet);
    ASSERT_EQ(parts.cells.size(), 2u);
    EXPECT_EQ(storedBackground(parts.cells[1]), primary());
    // No title was set on this sheet, so it has no title label.
    EXPECT_EQ(parts.titleLabel, nullptr);
}

TEST_P(SheetTest, ShareSheetGroupListTintsItsBackdrop) {
    start(GetParam());
    Id list = rt::make("UIActivityGroupListViewController");
    // Before the view is loaded there is no backdrop, and nothing to tint.
    msg::viewDidLayoutSubviews(list);
    // The early call must not load the view as a side effect of looking for the backdrop.
    EXPECT_FALSE(msg::isViewLoaded(list));

    ui::layoutControllerView(list);
    Id backdrop = msg::backdropView(list);
    ASSERT_NE(backdrop, nullptr);
    ui::UIBackdropViewSettingsStorage& blur = blurSettings(backdrop);
    EXPECT_TRUE(blur.usesColorTintView);
    EXPECT_EQ(blur.colorTint.get(), primary());
    // Here the order is the reverse of the action sheet's: the controller is told after its
    // subviews have laid out, so its 0.9 replaces the 0.65 of the general backdrop rule.
    EXPECT_EQ(blur.colorTintAlpha, 0.9) << "after the backdrop's own layout";
}

// --- absent parts -------------------------------------------------------------------------------------

TEST_F(AlertsTest, AbsentSeparatorEffectViewAndLabelsAreSkipped) {
    start(kSpringBoard);
    // Two is left out because that is the count that brings a separator.
    for (std::size_t buttons : {0u, 1u, 3u}) {
        SCOPED_TRACE(buttons);
        // Has no title, message or fields, so the layout and both getters below meet nil parts and
        // must pass over them.
        ui::AlertContent c;
        c.buttons.assign(buttons, "OK");
        Id content = ui::makeAlertContentView(c);
        ui::AlertParts parts = ui::alertParts(content);
        EXPECT_EQ(parts.separator, nullptr);
        msg::layoutSubviews(content);
        EXPECT_EQ(msg::titleLabel(content), nullptr);
        EXPECT_EQ(msg::loginTextField(content), nullptr);
    }
    Id sheetContent = ui::makeView("_UIModalItemActionSheetContentView", CGRectMake(0, 0, 300, 100));
    // Takes away the blur, so the layout has nothing to tint. The background is still expected, so
    // a missing blur must not end the step early.
    rt::setIvarObject(sheetContent, "_effectView", nullptr);
    msg::layoutSubviews(sheetContent);
    EXPECT_EQ(storedBackground(sheetContent), primary());
    // Passes a nil table, cell and index path. There is no result to check; the call has only to
    // return.
    msg::tableView_willDisplayCell_forRowAtIndexPath(sheetContent, nullptr, nullptr, nullptr);
}

}  // namespace
