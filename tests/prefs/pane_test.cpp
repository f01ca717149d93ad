// The pane's root controller and cells in the simulated Settings app, with the
// tweak injected there too.
#include <gtest/gtest.h>

#include "colour/colour_string.h"
#include "platform/colorpicker/colorpicker.h"
#include "platform/foundation/files.h"
#include "platform/foundation/notification_center.h"
#include "platform/host/device_setup.h"
#include "platform/preferences/preferences.h"
#include "platform/runtime/nsobject.h"
#include "platform/social/social.h"
#include "platform/uikit/bars/bars.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/images/uiimage.h"
#include "platform/uikit/modal/alert.h"
#include "platform/uikit/tables/tables.h"
#include "platform/uikit/text/messages.h"
#include "platform/uikit/views/application.h"
#include "prefs/bundle.h"
#include "tests/prefs/pane_fixture.h"
#include "tweak/core/state.h"

using testing_support::PaneTest;

namespace {

constexpr const char* kSettings = "/var/mobile/Library/Preferences/com.quillmere.Tintara2.plist";

// The components start at -1, outside the 0 to 1 range, so one that the call leaves unwritten
// stands out in a failure message instead of reading as black.
std::vector<double> rgbOf(rt::id colour) {
    double r = -1, g = -1, b = -1, a = -1;
    msg::getRed_green_blue_alpha(colour, &r, &g, &b, &a);
    return {r, g, b, a};
}

// Looks the row up by its label and returns the cell now at that section and row, or an empty Id
// if no row has the label. Fetch the cell again after the table makes its rows anew, because an
// earlier result is then a different object.
rt::Id cellWithLabel(rt::id list, const std::string& label) {
    auto row = prefs_fw::findRow(list, label);
    if (!row) return {};
    return ui::shownRows(msg::table(list))[row->first][row->second];
}

TEST_F(PaneTest, LoadsInTheSettingsAppWithTheTweakAndItsRows) {
    rt::Id pane = openPane();
    ASSERT_TRUE(pane);
    EXPECT_EQ(rt::NSStringFromClass(rt::object_getClass(pane)), "TintaraPreferencesController");
    EXPECT_NE(tintara::stateOrNull(), nullptr) << "the tweak runs in the Settings app too";
    EXPECT_TRUE(ns::isDirectoryAtPath("/var/mobile/Library/Preferences/Tintara/Overrides"));
    EXPECT_EQ(msg::title(pane), "Tintara");
    for (const char* label : {"Enabled", "Primary", "Secondary", "Text", "Icon Colours", "Colour Keyboard",
                              "Status Bar", "Manage Presets", "Save Preset", "Respring", "Reset", "Website"})
        EXPECT_TRUE(prefs_fw::findRow(pane, label)) << label;

    // Every row of a setting names a key of the main settings file and the change notification.
    for (const rt::Id& s : msg::specifiers(pane)) {
        const ns::Dict p = msg::properties(s);
        // Rows that store nothing have no key and are passed over; the two properties are required
        // only of rows that do.
        if (!ns::objectForKey(p, "key")) continue;
        EXPECT_EQ(prefs_fw::stringProperty(s, "defaults"), "com.quillmere.Tintara2");
        EXPECT_EQ(prefs_fw::stringProperty(s, "PostNotification"), "com.quillmere.Tintara.settingsChanged");
    }

    // The header: the image on its background colour.
    auto rows = ui::shownRows(msg::table(pane));
    // at() throws when the table is empty, which fails the test instead of reading past the end.
    rt::Id header = rows.at(0).at(0);
    EXPECT_EQ(rt::NSStringFromClass(rt::object_getClass(header)), "PFHeaderCell");
    // The views are read from the cell's instance variables by name, so renaming either variable
    // in the cell class breaks this check.
    rt::Id container = rt::ivarObject(header, "headerImageViewContainer");
    EXPECT_EQ(msg::superview(container).get(), header.get());
    // The components are compared exactly, which works because the expected ones are also 8-bit
    // values divided by 255, such as 0x10 / 255.0, about 0.063.
    EXPECT_EQ(rgbOf(msg::backgroundColor(container)), rgbOf(ui::rgba(0x10 / 255.0, 0xb6 / 255.0, 0xec / 255.0)));
    EXPECT_TRUE(msg::image(rt::ivarObject(header, "headerImageView")));

    // The share button: Share.png, no border (an empty 20 by 20 background), sharing on tap.
    rt::Id share = msg::rightBarButtonItem(msg::navigationItem(pane));
    ASSERT_TRUE(share);
    EXPECT_TRUE(msg::image(share));
    rt::Id empty = msg::backgroundImageForState_barMetrics(share, 0, 0);
    ASSERT_TRUE(empty);
    EXPECT_EQ(msg::size(empty).width, 20);
    ASSERT_TRUE(ui::tapBarButtonItem(share));
    auto sheet = social::composeSheet(msg::presentedViewController(pane));
    EXPECT_EQ(sheet.serviceType, social::SLServiceTypeTwitter);
    EXPECT_EQ(sheet.initialText, "#Tintara by @quillmere_ makes my iDevice colorful!");
    EXPECT_EQ(sheet.urls, std::vector<std::string>{"cydia://package/com.quillmere.tintara"});
}

TEST_F(PaneTest, SwitchAndListRowsWriteTheSettingsFileAndAnnounceIt) {
    // A colour is stored beforehand so that the test can tell a switch that changes one key from
    // one that rewrites the whole file.
    writeSettings({{"primary", "#ff0000"}});
    rt::Id pane = openPane();
    tap("Colour Keyboard");  // default YES: turns it off
    auto stored = readHost(kSettings);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->at("colorKeyboard"), ns::Value(false));
    EXPECT_EQ(stored->at("primary"), ns::Value("#ff0000"));
    auto posted = device().postedNames();
    // One tap must announce the change exactly once, so the names are counted and not merely
    // searched.
    EXPECT_EQ(std::count(posted.begin(), posted.end(), "com.quillmere.Tintara.settingsChanged"), 1);
    // The alert is looked for only after settle() has let the app deal with the change.
    app().settle();
    ASSERT_EQ(alerts().size(), 1u) << "the tweak in the Settings app offers to respring";
    EXPECT_EQ(ui::alertInfo(alerts()[0]).title, "Settings Changed");

    // The alert has not been answered yet; tap() works on the top controller directly, so it is
    // not in the way.
    tap("Status Bar");
    rt::Id choices = top();
    EXPECT_EQ(rt::NSStringFromClass(rt::object_getClass(choices)), "PSListItemsController");
    auto row = prefs_fw::findRow(choices, "Text Colour");
    ASSERT_TRUE(row);
    ASSERT_TRUE(prefs_fw::tapRow(choices, row->first, row->second));
    // The list shows titles but stores the value paired with the chosen one: "Text Colour" is
    // written as the number 4.
    EXPECT_EQ(readHost(kSettings)->at("statusBarStyle"), ns::Value(4));
    ASSERT_TRUE(app().goBack());
    // Back on the pane the row has to turn the stored 4 into its title again.
    EXPECT_EQ(msg::text(msg::detailTextLabel(cellWithLabel(pane, "Status Bar"))), "Text Colour");
}

TEST_F(PaneTest, ColourPickerIsExemptStoresTheColourAndTheSwatchFollows) {
    rt::Id pane = openPane();
    rt::Id primaryCell = cellWithLabel(pane, "Primary");
    ASSERT_TRUE(primaryCell);
    // No settings file: grey swatches, tagged so the tweak leaves them alone.
    rt::Id swatch = msg::accessoryView(primaryCell);
    EXPECT_EQ(msg::tag(swatch), 199);
    EXPECT_EQ(rgbOf(msg::backgroundColor(swatch)), rgbOf(ui::grayColor()));
    EXPECT_DOUBLE_EQ(msg::calayer::cornerRadius(msg::layer(swatch)), 14.5);

    tap("Primary");
    rt::Id picker = top();
    ASSERT_EQ(rt::NSStringFromClass(rt::object_getClass(picker)), "PFColorViewController");
    EXPECT_EQ(msg::key(picker), "primary");
    EXPECT_EQ(msg::defaults(picker), "com.quillmere.Tintara2");
    EXPECT_EQ(msg::title(picker), "Primary Colour");
    EXPECT_EQ(msg::tag(msg::view(picker)), 199);
    for (const rt::Id& sub : msg::subviews(msg::view(picker))) EXPECT_EQ(msg::tag(sub), 199);

    ASSERT_TRUE(colorpicker::pickColour(picker, 0x2e7d32));
    // The picked number 0x2e7d32 is stored as text, in lower case and with a leading hash.
    EXPECT_EQ(readHost(kSettings)->at("primary"), ns::Value("#2e7d32"));
    // The change reaches the cell still on the pane behind the picker.
    app().settle();
    // The swatch was fetched before the colour was picked, so this proves that the existing view
    // was recoloured, not that a new one was made.
    EXPECT_EQ(rgbOf(msg::backgroundColor(swatch)), rgbOf(colour::classColorFromHex(std::string("2e7d32"))));
    // Back on the pane its rows are made anew and show the stored colour; the
    // released cells no longer listen.
    ASSERT_TRUE(app().goBack());
    // The test lets go of its own references first, as a cell still held here could keep its
    // registration and push the count below above three.
    primaryCell = nullptr;
    swatch = nullptr;
    EXPECT_EQ(rgbOf(msg::backgroundColor(msg::accessoryView(cellWithLabel(pane, "Primary")))),
              rgbOf(colour::classColorFromHex(std::string("#2e7d32"))));
    EXPECT_EQ(ns::observerCount(nullptr), 3u) << "one registration per colour row shown";
}

TEST_F(PaneTest, CellColourParsingTakesHexWithOrWithoutHash) {
    openPane();
    rt::Class cell = rt::objc_getClass("TTAColorCell"), header = rt::objc_getClass("PFHeaderCell");
    const std::vector<double> blue = {0x10 / 255.0, 0xb6 / 255.0, 0xec / 255.0, 1.0};
    // Both cell classes have to read the same text alike, so each case runs once per class.
    for (rt::Class cls : {cell, header}) {
        EXPECT_EQ(rgbOf(tintara_prefs::pane::colorFromHex(cls, std::string("#10b6ec"))), blue);
        EXPECT_EQ(rgbOf(tintara_prefs::pane::colorFromHex(cls, std::string("10b6ec"))), blue);
        // A missing value and a malformed one differ: no string gives grey, while "#zz" on the
        // next line gives opaque black.
        EXPECT_EQ(rgbOf(tintara_prefs::pane::colorFromHex(cls, std::nullopt)), rgbOf(ui::grayColor()));
        EXPECT_EQ(rgbOf(tintara_prefs::pane::colorFromHex(cls, std::string("#zz"))), (std::vector<double>{0, 0, 0, 1}));
    }
}

TEST_F(PaneTest, ResetRemovesOverridesAndPresetsButKeepsTheSettings) {
    writeSettings({{"primary", "#123456"}});
    writeOverride("net.whatsapp.WhatsApp", {{"primary", "#ffffff"}});
    // This name lacks the 2 that ends the current settings file's name. Reset has to delete this
    // file and leave the other, so the two paths must not be mixed up.
    ASSERT_TRUE(ns::writePlistHost({{"enabled", true}}, hostFile("/var/mobile/Library/Preferences/com.quillmere.Tintara.plist")));
    openPane();
    savePreset("Ocean");
    ASSERT_TRUE(std::filesystem::exists(hostFile("/var/mobile/Library/Tintara/Presets/Ocean.plist")));
    // Counted after the preset is saved, so that whatever was posted up to then is not taken for
    // the work of Reset.
    const auto postedBefore = device().postedNames().size();
    tap("Reset");
    EXPECT_FALSE(std::filesystem::exists(hostFile("/var/mobile/Library/Tintara")));
    EXPECT_FALSE(std::filesystem::exists(hostFile("/var/mobile/Library/Preferences/Tintara")));
    EXPECT_FALSE(std::filesystem::exists(hostFile("/var/mobile/Library/Preferences/com.quillmere.Tintara.plist")));
    EXPECT_EQ(readHost(kSettings)->at("primary"), ns::Value("#123456"));
    // An assertion, because back() on the next line needs a list that is not empty.
    ASSERT_EQ(device().postedNames().size(), postedBefore + 1);
    EXPECT_EQ(device().postedNames().back(), "com.quillmere.Tintara.settingsChanged");
}

TEST_F(PaneTest, RespringRestartsSpringBoard) {
    openPane();
    const auto before = device().springBoardLaunches();
    tap("Respring");
    // The whole list is compared, so a second command or a repeated one would fail here too.
    EXPECT_EQ(device().commandsRun(), std::vector<std::string>{"killall -9 SpringBoard"});
    EXPECT_EQ(device().springBoardLaunches(), before + 1);
}

TEST_F(PaneTest, ContactRowsOpenTheirAddresses) {
    openPane();
    tap("Text the Developer");
    tap("Email the Developer");
    tap("Website");
    tap("Follow @quillmere_");  // Tweetbot and Twitter are installed: Tweetbot comes first
    EXPECT_EQ(ui::openedURLs(), (std::vector<std::string>{"sms:5555550123", "mailto:quillmere@example.com",
                                                          "https://example.com/tintara",
                                                          "tweetbot:///user_profile/quillmere_"}));
}

TEST_F(PaneTest, WithoutMicrobloggingAppsTheProfileOpensOnTheWeb) {
    // Both apps are removed before the pane opens, so the row finds neither. In the test above
    // both are present and the same row opens the tweetbot address.
    std::filesystem::remove_all(dir_.path() / "Applications/Tweetbot.app");
    std::filesystem::remove_all(dir_.path() / "Applications/Twitter.app");
    openPane();
    tap("Follow @quillmere_");
    EXPECT_EQ(ui::openedURLs(), std::vector<std::string>{"https://twitter.com/quillmere_"});
}

}  // namespace
