// WhatsApp: the theme's colours, the input field's text colour, the chat list
// cell's names, the chat header's lines, the flat navigation bar and the
// contact name label, in the app's process.
#include "platform/apps/whatsapp/whatsapp.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/tables/tables.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/text/text_view.h"
#include "platform/uikit/views/view.h"
#include "tests/support/colours.h"
#include "tests/support/tweak_fixtures.h"
#include "tweak/core/hooks.h"
#include "tweak/core/state.h"

using cg::CGRectMake;
using rt::id;
using rt::Id;
using testing_support::TweakTest;

namespace {

using testing_support::sameColour;
using testing_support::shifted;

// Reads the stored field itself instead of sending backgroundColor, so an assertion sees what the
// view really keeps and not what a replaced getter answers.
Id storedBackground(id view) { return rt::as<ui::UIViewStorage>(view).backgroundColor; }

// A test calls start() itself, because the settings have to be known before the launch. primary()
// and text() read the palette of the launched process, so they are of use only after it.
class WhatsAppTest : public TweakTest {
protected:
    // The settings are written first, so they are in place when the process comes up. The group
    // check makes a missing installation show up here and not as a wrong colour later. An ASSERT
    // macro returns from the function it stands in, which is why this one returns void.
    void start(const ns::Dict& settings = {}) {
        writeSettings(settings);
        launch(std::string(whatsapp::kBundleIdentifier));
        ASSERT_TRUE(st().groups.at(static_cast<std::size_t>(tintara::Group::WhatsApp)).installed);
    }
    // Goes through st() on each call and keeps nothing, since a test may launch more than once.
    rt::id primary() { return st().palette.primary; }
    rt::id text() { return st().palette.text; }
    // Marks a value as the app's own: where red is still found, nothing replaced it. Each call
    // asks for the colour anew, so a red that should survive is compared by value and not by
    // pointer.
    Id red() { return ui::rgba(1, 0, 0); }
};

TEST_F(WhatsAppTest, ThemeAnswersTextColourAndShiftedSeparators) {
    const struct {
        const char* name;
        ns::Dict settings;
        bool lighter;
    } cases[] = {
        {"light primary: separators darkened by 12", {}, false},
        {"dark primary: separators lightened by 12", {{"primary", "#121910"}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case launches again, so the theme has to be asked for after this line and not once
        // before the loop.
        start(c.settings);
        Id theme = msg::whatsapp::sharedTheme(rt::objc_getClass("WATheme"));
        // The tint is the text colour, not the primary colour.
        EXPECT_EQ(msg::tintColor(theme).get(), text());
        EXPECT_EQ(msg::whatsapp::contactNameColor(theme).get(), text());
        EXPECT_EQ(msg::whatsapp::tableViewTextFieldTextColor(theme).get(), text());
        EXPECT_EQ(msg::whatsapp::tableViewCellTextColor(theme).get(), text());
        // The separator colour is computed from the primary, hence the comparison by value. The
        // text colours above must be the very object the palette holds.
        EXPECT_TRUE(sameColour(msg::whatsapp::tableViewCellSeparatorColor(theme), shifted(primary(), 12, c.lighter)));
    }
}

TEST_F(WhatsAppTest, InputTextViewAlwaysTakesTheTextColour) {
    start();
    Id input = ui::makeView("WAInputTextView", CGRectMake(0, 0, 200, 30));
    auto& s = rt::as<ui::UITextViewStorage>(input);
    // Red and then nil: the field must hold the text colour after both, so the setter may neither
    // store its argument nor take nil as a request to clear.
    for (Id given : {red(), Id()}) {
        msg::setTextColor(input, given);
        EXPECT_EQ(s.textColor.get(), text()) << "the argument is ignored, nil included";
    }
    s.textColor = red();  // set past the replacement, as the view's own code may
    // The field was just set to red, so an answer read straight from it would fail here.
    EXPECT_EQ(msg::textColor(input).get(), text());
    // No setTextColor follows the red, so the colour found below has to come from these two sends.
    msg::setText(input, std::string("hello"));
    msg::layoutIfNeeded(input);
    EXPECT_EQ(s.textColor.get(), text());
    EXPECT_EQ(s.content.objectAttribute(ns::NSForegroundColorAttributeName, 0).get(), text())
        << "the layout's send colours the text already there";
}

TEST_F(WhatsAppTest, ChatCellRecoloursTheSenderAndNameKeepingTheirFonts) {
    start();
    Id cell =
        msg::initWithStyle_reuseIdentifier(msg::alloc(rt::objc_getClass("WAChatSessionCell")), 0, std::string("Chat"));
    Id font = ui::boldSystemFont(17);
    Id name = msg::whatsapp::nameLabel(cell), sender = msg::whatsapp::senderLabel(cell);
    // Both labels start with every attribute the test looks at: red and white have to go, the font
    // has to stay. The range {0, 4} spans the four letters of "Anna".
    for (id label : {name.get(), sender.get()}) {
        ns::AttributedString s("Anna");
        s.addAttribute(ns::NSForegroundColorAttributeName, red(), ns::NSRange{0, 4});
        s.addAttribute(ns::NSBackgroundColorAttributeName, ui::whiteColor(), ns::NSRange{0, 4});
        s.addAttribute(ns::NSFontAttributeName, font, ns::NSRange{0, 4});
        msg::setAttributedText(label, s);
    }
    // The message label keeps what the app gave it.
    Id message = msg::whatsapp::messageLabel(cell);
    ns::AttributedString own("See you");
    own.addAttribute(ns::NSForegroundColorAttributeName, red(), ns::NSRange{0, 7});
    msg::setAttributedText(message, own);

    // The labels are filled before this send because the recolouring works on the text it finds
    // during layout.
    msg::layoutSubviews(cell);
    for (id label : {name.get(), sender.get()}) {
        const ns::AttrStr s = rt::as<ui::UILabelStorage>(label).attributedText;
        // An AttrStr without a string tests false; stopping here keeps the lines below from
        // dereferencing it.
        ASSERT_TRUE(s);
        EXPECT_EQ(s->objectAttribute(ns::NSForegroundColorAttributeName, 0).get(), text());
        EXPECT_EQ(s->objectAttribute(ns::NSBackgroundColorAttributeName, 0).get(), ui::clearColor().get());
        // Index 3 is the last letter, so a font kept only at the start of the name would not pass.
        EXPECT_EQ(s->objectAttribute(ns::NSFontAttributeName, 3).get(), font.get());
    }
    EXPECT_TRUE(sameColour(
        rt::as<ui::UILabelStorage>(message).attributedText->objectAttribute(ns::NSForegroundColorAttributeName, 0),
        red()));

    // Labels without text stay without.
    Id fresh = msg::initWithStyle_reuseIdentifier(msg::alloc(rt::objc_getClass("WAChatSessionCell")), 0, std::nullopt);
    msg::layoutSubviews(fresh);
    EXPECT_FALSE(rt::as<ui::UILabelStorage>(msg::whatsapp::nameLabel(fresh)).attributedText);
}

TEST_F(WhatsAppTest, HeaderLinesTakeTheTextColourAndAMissingLabelIsSkipped) {
    start();
    for (bool withActivity : {true, false}) {
        SCOPED_TRACE(withActivity ? "all three lines" : "no activity label");
        Id header = ui::makeView("MultilineHeaderView", CGRectMake(0, 0, 140, 40));
        // The array holds its own Id for each label, so the activity label can still be examined
        // after the header has let go of it.
        const Id lines[] = {msg::whatsapp::labelFirstLine(header), msg::whatsapp::labelSecondLine(header),
                            msg::whatsapp::labelActivity(header)};
        for (id l : lines) {
            // The exempt tag keeps the label rules off, so only the header's
            // own replacement can colour its lines.
            msg::setTag(l, 199);
            msg::setText(l, std::string("last seen today"));
            rt::as<ui::UILabelStorage>(l).textColor = red();
        }
        // Cleared after the label got its red and before the layout, so the header meets the gap
        // while its other two lines still need their colour.
        if (!withActivity) rt::setIvarObject(header, "_labelActivity", nullptr);
        msg::layoutIfNeeded(header);
        EXPECT_EQ(rt::as<ui::UILabelStorage>(lines[0]).textColor.get(), text()) << "first line";
        EXPECT_EQ(rt::as<ui::UILabelStorage>(lines[1]).textColor.get(), text()) << "second line";
        if (withActivity)
            EXPECT_EQ(rt::as<ui::UILabelStorage>(lines[2]).textColor.get(), text()) << "activity";
        else
            EXPECT_TRUE(sameColour(rt::as<ui::UILabelStorage>(lines[2]).textColor, red()))
                << "a label the header no longer holds is left alone";
    }
}

TEST_F(WhatsAppTest, NavigationBarBackgroundAndContactNameLabel) {
    start();
    Id bar = ui::makeView("_WANoBlurNavigationBar", CGRectMake(0, 20, 320, 44));
    Id grey = rt::ivarObject(bar, "_grayBackgroundView");
    ASSERT_TRUE(grey);
    rt::as<ui::UIViewStorage>(grey).backgroundColor = red();
    msg::layoutIfNeeded(bar);
    EXPECT_EQ(storedBackground(grey).get(), primary());

    // The app makes the label opaque white; the label is clear, whatever it is given later.
    Id label = rt::make("WAContactNameLabel");
    // Checked in the field before any colour is sent. The check after the white goes through the
    // getter instead.
    EXPECT_EQ(storedBackground(label).get(), ui::clearColor().get());
    msg::setBackgroundColor(label, ui::whiteColor());
    EXPECT_EQ(msg::backgroundColor(label).get(), ui::clearColor().get());
}

TEST_F(WhatsAppTest, OnlyWhatsAppsProcessGetsTheGroup) {
    // start() would not do here, since it asserts that the group is installed.
    writeSettings({});
    launch(std::string("com.example.notes"));
    EXPECT_FALSE(st().groups.at(static_cast<std::size_t>(tintara::Group::WhatsApp)).installed);
    EXPECT_EQ(rt::objc_getClass("WAChatSessionCell"), nullptr) << "the app's classes are the app's own";
}

}  // namespace
