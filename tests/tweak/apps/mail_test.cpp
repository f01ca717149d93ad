// Mail: the message list cell's views, label and kept strings, the mailbox
// picker's label, the compose sheet's simple labels, the compose body that
// stays white, and where the group is installed (MessageUI brings half of it
// into Contacts too).
#include "platform/apps/mail/mail.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/apps/mail/message_ui.h"
#include "platform/foundation/attributed_string_object.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/tables/tables.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/views/view.h"
#include "tests/support/tweak_fixtures.h"
#include "tests/support/colours.h"
#include "tweak/startup/registry.h"

using testing_support::hex;
using testing_support::sameColour;
using rt::Id;
using tintara::Group;

namespace {

// Reads the view's storage directly instead of sending backgroundColor, so a getter that answers a
// colour of its own can't hide what the view really holds.
Id stored(rt::id view) { return rt::as<ui::UIViewStorage>(view).backgroundColor; }
Id storedText(rt::id label) { return rt::as<ui::UILabelStorage>(label).textColor; }

// A missing string gives nil here, so a comparison with a Palette colour fails the test instead of
// dereferencing nothing.
Id foregroundAt(const ns::AttrStr& s, std::size_t i) {
    return s ? s->objectAttribute(ns::NSForegroundColorAttributeName, i) : Id();
}
Id backgroundAt(const ns::AttrStr& s, std::size_t i) {
    return s ? s->objectAttribute(ns::NSBackgroundColorAttributeName, i) : Id();
}

// The class is looked up by name in the running process, so call this only after a launch that
// brings the class in.
Id cellOf(const char* cls) {
    return msg::initWithStyle_reuseIdentifier(msg::alloc(rt::objc_getClass(cls)), ui::UITableViewCellStyleDefault,
                                              std::string("Cell"));
}

class MailTest : public testing_support::TweakTest {
protected:
    void SetUp() override { launch(std::string(mail::kBundleIdentifier)); }
    // Looks the report up through st() on each call, so after a second launch in the same test it
    // tells of the new process.
    const tintara::GroupReport& group() { return st().groups[static_cast<std::size_t>(Group::Mail)]; }
};

TEST_F(MailTest, MessageCellRecoloursItsViewsLabelAndTheStringsItDraws) {
    Id cell = cellOf("MailboxContentViewCell");
    msg::mail::setSender(cell, std::string("Ada Lind"));
    msg::mail::setSubject(cell, std::string("Trail on Saturday"));
    msg::mail::setSummary(cell, std::string("Shall we meet at eight?"));
    msg::mail::setMailboxName(cell, std::string("iCloud"));
    // The strings must be set before this: the layout pass is where the cell's strings and label
    // are expected to be recoloured.
    msg::layoutIfNeeded(cell);

    const tintara::Palette& p = st().palette;
    EXPECT_TRUE(sameColour(stored(rt::ivarObject(cell, "_staticView")), p.primary));
    EXPECT_TRUE(sameColour(stored(cell), p.primary));
    Id name = rt::ivarObject(cell, "_mailboxNameLabel");
    EXPECT_TRUE(sameColour(storedText(name), p.text));
    // Checked apart from the label's own textColor, because a foreground attribute in the string
    // wins over it when the text is drawn.
    EXPECT_TRUE(sameColour(foregroundAt(msg::attributedText(name), 0), p.text));
    EXPECT_EQ(msg::text(name), "iCloud");

    // The recoloured copies take the place of the cell's strings, so its
    // drawing shows them: text colour on a clear background, text unchanged.
    const std::pair<const char*, const char*> kept[] = {{mail::kAttributedAddress, "Ada Lind"},
                                                        {mail::kAttributedSubject, "Trail on Saturday"},
                                                        {mail::kAttributedSummary, "Shall we meet at eight?"}};
    for (const auto& [ivar, text] : kept) {
        SCOPED_TRACE(ivar);
        ns::AttrStr s = ns::attributedStringValue(rt::ivarObject(cell, ivar));
        ASSERT_TRUE(s);
        EXPECT_EQ(s->string(), text);
        EXPECT_TRUE(sameColour(foregroundAt(s, 0), p.text));
        // The last character shows that the colour covers the whole string: for "Ada Lind" indexes
        // 0 and 7 are read. A row added to the table needs non-empty text, or there is no last
        // index.
        EXPECT_TRUE(sameColour(foregroundAt(s, s->length() - 1), p.text));
        // Compared by identity: the attribute has to hold the very object clearColor() returns,
        // not merely an equal colour.
        EXPECT_EQ(backgroundAt(s, 0).get(), ui::clearColor().get());
    }
}

TEST_F(MailTest, MessageCellWithoutItsViewsOrStringsStillTakesThePrimaryColour) {
    Id cell = cellOf("MailboxContentViewCell");
    // Emptying both ivars makes the next layout pass meet nil where it normally finds a view and a
    // label; the cell's own background must still be set.
    rt::setIvarObject(cell, "_staticView", nullptr);
    rt::setIvarObject(cell, "_mailboxNameLabel", nullptr);
    msg::setNeedsLayout(cell);
    msg::layoutIfNeeded(cell);
    // No subject was ever given, so the recolouring must leave the slot nil and not put an empty
    // string there.
    EXPECT_FALSE(rt::ivarObject(cell, mail::kAttributedSubject));
    EXPECT_TRUE(sameColour(stored(cell), st().palette.primary));
}

TEST_F(MailTest, PickerLabelTakesTheTextColourOverItsTextWithoutABackground) {
    Id cell = cellOf("MailboxGroupedPickerTableCell");
    Id label = rt::ivarObject(cell, "_mailboxText");
    // Made by init: text colour on the label, primary on the cell.
    EXPECT_TRUE(sameColour(storedText(label), st().palette.text));
    EXPECT_TRUE(sameColour(stored(cell), st().palette.primary));

    ns::AttributedString inbox("Inbox 3");
    // Colours only the "3" (index 6 of 7 characters) grey, so the string starts with one stretch
    // that has no colour and one that has its own. Reading indexes 0 and 6 below covers both.
    inbox.addAttribute(ns::NSForegroundColorAttributeName, hex(0x8e8e93), ns::NSRange{6, 1});
    msg::setAttributedText(label, inbox);
    msg::setBackgroundColor(cell, hex(0xffffff));
    msg::setNeedsLayout(cell);
    msg::layoutIfNeeded(cell);
    ns::AttrStr shown = msg::attributedText(label);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->string(), "Inbox 3");
    EXPECT_TRUE(sameColour(foregroundAt(shown, 0), st().palette.text));
    EXPECT_TRUE(sameColour(foregroundAt(shown, 6), st().palette.text));
    // Unlike the message cell's strings, which get a clear background, this text must get no
    // background attribute at all.
    EXPECT_FALSE(backgroundAt(shown, 0));
    EXPECT_TRUE(sameColour(stored(cell), st().palette.primary));
}

TEST_F(MailTest, PickerLabelWithEmptyTextIsSetBackUnchanged) {
    Id cell = cellOf("MailboxGroupedPickerTableCell");
    Id label = rt::ivarObject(cell, "_mailboxText");
    msg::setText(label, std::string(""));
    // Red stands in for a colour set by the app; the next layout has to replace it on the label
    // even though there are no characters to colour.
    msg::setTextColor(label, hex(0xff0000));
    msg::setNeedsLayout(cell);
    msg::layoutIfNeeded(cell);
    EXPECT_TRUE(sameColour(storedText(label), st().palette.text));
    ns::AttrStr shown = msg::attributedText(label);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->string(), "");
    // An empty string has no range to hold an attribute, so it must come back without runs, still
    // present but not nil.
    EXPECT_TRUE(shown->runs().empty());

    // A label without any text keeps none.
    msg::setText(label, std::nullopt);
    msg::setNeedsLayout(cell);
    msg::layoutIfNeeded(cell);
    EXPECT_FALSE(msg::attributedText(label));
}

TEST_F(MailTest, SimpleLabelsShowTheirTextInTheTextColour) {
    Id label = ui::makeView("MFSimpleLabel");
    ns::AttributedString to("To:");
    // The range {0, 3} spans all of "To:", so the grey has to be replaced, not just filled in
    // where a colour is missing.
    to.addAttribute(ns::NSForegroundColorAttributeName, hex(0x8e8e93), ns::NSRange{0, 3});
    msg::setAttributedText(label, to);
    EXPECT_TRUE(sameColour(foregroundAt(msg::attributedText(label), 0), st().palette.text));
    EXPECT_EQ(msg::text(label), "To:");
    // Clearing the text has to pass through as nil; the setter must not turn it into an empty
    // string.
    msg::setAttributedText(label, std::nullopt);
    EXPECT_FALSE(msg::attributedText(label));
}

TEST_F(MailTest, ComposeBodyStaysWhiteWhateverThePalette) {
    for (const char* primary : {"#10b6ec", "#202020"}) {
        SCOPED_TRACE(primary);
        // Written before the launch, so that the new process starts with this primary; one bright
        // and one dark value show that white doesn't depend on the Palette.
        writeSettings({{"primary", std::string(primary)}});
        launch(std::string(mail::kBundleIdentifier));
        Id screen = ui::makeView("UIView", cg::CGRectMake(0, 0, 320, 568));
        Id body = ui::makeView("MFComposeBodyField", cg::CGRectMake(0, 196, 320, 372));
        msg::addSubview(screen, body);
        // A colour of the app's, nil, and the Palette's primary, which is what other views in Mail
        // are given: the setter must store white for each.
        for (Id given : {hex(0xfdf6e3), Id(), st().palette.primary}) {
            msg::setBackgroundColor(body, given);
            EXPECT_TRUE(sameColour(stored(body), ui::whiteColor()));
        }
        // Goes past the setter, so the body really holds another colour when the getter is asked;
        // after the layout pass the stored colour itself must be white again.
        rt::as<ui::UIViewStorage>(body).backgroundColor = hex(0x336699);
        EXPECT_TRUE(sameColour(msg::backgroundColor(body), ui::whiteColor()));
        msg::setNeedsLayout(body);
        msg::layoutIfNeeded(body);
        EXPECT_TRUE(sameColour(stored(body), ui::whiteColor()));
    }
}

TEST_F(MailTest, GroupHoldsWhereverMessageUIBringsTheComposeBody) {
    EXPECT_TRUE(group().installed);
    // Counts the rows whose class exists in the process: 7 in Mail and 4 in Contacts below, where
    // the three that drop out lack their class. Adding or removing a row of the group changes
    // these numbers.
    EXPECT_EQ(group().active, 7);

    // Contacts sends mail itself: the compose sheet's classes, not Mail's cells.
    platform::Process& contacts = launch(std::string("com.apple.MobileAddressBook"));
    EXPECT_TRUE(contacts.hasFramework(message_ui::kFramework));
    EXPECT_FALSE(rt::objc_getClass("MailboxContentViewCell"));
    EXPECT_TRUE(group().installed);
    EXPECT_EQ(group().active, 4);
    // Goes beyond the report: setting a colour on a real compose body shows that the rules also
    // act outside Mail.
    Id body = ui::makeView("MFComposeBodyField");
    msg::setBackgroundColor(body, hex(0x336699));
    EXPECT_TRUE(sameColour(stored(body), ui::whiteColor()));

    for (const char* other : {"com.example.notes", "net.whatsapp.WhatsApp"}) {
        SCOPED_TRACE(other);
        platform::Process& p = launch(std::string(other));
        EXPECT_FALSE(p.hasFramework(message_ui::kFramework));
        // Without the framework the group must stay out entirely, which is different from being
        // installed with no active rows.
        EXPECT_FALSE(group().installed);
    }
}

}  // namespace
