// Messages: where the group is installed (any process with ChatKit's balloons),
// the entry field's text and blur, the transcript cells, and the balloons'
// gradient, opaque mask and tint with "colorSMS" on and off.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/apps/messages/chatkit.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/images/uiimage.h"
#include "platform/uikit/text/keyboard.h"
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

// Looks the group up by its enum value. at() throws if the state holds no such entry, rather than
// reading past the end.
bool installed(tintara::State& st) {
    return st.groups.at(static_cast<std::size_t>(tintara::Group::Messages)).installed;
}

// Starts Messages with given settings and builds balloons to try the replaced methods on. Views
// are changed through messages, which pass through the tweak, while their storage is read or set
// directly, which does not. Comparing the two shows what the tweak itself did.
class MessagesTest : public TweakTest {
protected:
    // Settings are written before the launch because the app reads them as it starts. An empty
    // dictionary leaves each key at its default.
    void start(const ns::Dict& settings = {}) {
        writeSettings(settings);
        launch(std::string("com.apple.MobileSMS"));
        ASSERT_TRUE(installed(st()));
    }
    // The tests compare these by pointer, so a different colour object with equal components would
    // not pass.
    rt::id primary() { return st().palette.primary; }
    rt::id text() { return st().palette.text; }

    // Orientation is the side the balloon sits on: right for sent, left for received. The colour
    // argument has no effect for CKImageBalloonView, which is not sent setColor.
    Id balloon(const char* cls, long orientation, long colour = chatkit::kBalloonBlue) {
        Id b = ui::makeView(cls, CGRectMake(0, 0, 200, 36));
        msg::chatkit::setOrientation(b, orientation);
        if (std::string_view(cls) != "CKImageBalloonView") msg::chatkit::setColor(b, colour);
        return b;
    }
    // Reads the stored image and not the getter, so the result is what setImage really left in the
    // view.
    Id storedImage(id view) { return rt::as<ui::UIImageViewStorage>(view).image; }
};

// The compose bundle has another identifier but loads the same framework, so a check on the app's
// name alone would miss it.
TEST_F(MessagesTest, GroupFollowsTheBalloonClassNotTheAppName) {
    const struct {
        const char* bundle;
        bool chatKit;
    } cases[] = {
        {"com.apple.MobileSMS", true},
        {"com.apple.mobilesms.compose", true},  // the compose sheet other apps show
        {"com.example.notes", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bundle);
        writeSettings({});
        platform::Process& p = launch(std::string(c.bundle));
        EXPECT_EQ(p.hasFramework(chatkit::kFramework), c.chatKit);
        EXPECT_EQ(installed(st()), c.chatKit);
        // The count is all or nothing: 13 where the group is installed, 0 elsewhere. Adding to or
        // removing from the group means changing this number too.
        EXPECT_EQ(st().groups.at(static_cast<std::size_t>(tintara::Group::Messages)).active, c.chatKit ? 13 : 0);
    }
}

TEST_F(MessagesTest, EntryFieldTextIsAlwaysInTheTextColourOnClear) {
    start();
    Id field = ui::makeView("CKMessageEntryTextView", CGRectMake(0, 0, 250, 30));
    // A reference into the live view, used below to plant values behind the setters' back and to
    // see what they stored.
    auto& s = rt::as<ui::UITextViewStorage>(field);
    Id red = ui::rgba(1, 0, 0), font = ui::systemFont(16);
    ns::AttributedString given("On my way");
    // "On my way" has 9 characters, so the range 0 to 9 covers the whole text.
    given.addAttribute(ns::NSForegroundColorAttributeName, red, ns::NSRange{0, 9});
    given.addAttribute(ns::NSBackgroundColorAttributeName, ui::whiteColor(), ns::NSRange{0, 9});
    given.addAttribute(ns::NSFontAttributeName, font, ns::NSRange{0, 9});

    msg::setAttributedText(field, given);
    EXPECT_EQ(s.content.objectAttribute(ns::NSForegroundColorAttributeName, 0).get(), text());
    // Index 8 is the last character, so the clear background reaches the end of the text. The font
    // checked next must survive, as only the two colours are replaced.
    EXPECT_EQ(s.content.objectAttribute(ns::NSBackgroundColorAttributeName, 8).get(), ui::clearColor().get());
    EXPECT_EQ(s.content.objectAttribute(ns::NSFontAttributeName, 0).get(), font.get());

    // Text the view holds from before (set past the replacement) comes back recoloured.
    s.content = given;
    const ns::AttrStr answered = msg::attributedText(field);
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->objectAttribute(ns::NSForegroundColorAttributeName, 0).get(), text());
    EXPECT_EQ(answered->objectAttribute(ns::NSBackgroundColorAttributeName, 0).get(), ui::clearColor().get());
    msg::setAttributedText(field, std::nullopt);
    EXPECT_EQ(s.content.length(), 0u) << "nil in, no text";

    // A colour and nil are treated alike: the text colour is stored in both cases.
    for (Id c : {red, Id()}) {
        msg::setTextColor(field, c);
        EXPECT_EQ(s.textColor.get(), text());
    }
    // Planted in the storage, so the getter can only pass by answering with the palette's colour
    // whatever is stored.
    s.textColor = red;
    EXPECT_EQ(msg::textColor(field).get(), text());

    // Moved into the bar: what the app had set is recoloured; typing keeps the text colour.
    s.content = given;
    s.textColor = red;
    Id bar = ui::makeView("UIView", CGRectMake(0, 0, 320, 44));
    // Being added to a superview has to recolour both the attributed content and the plain text
    // colour, each of which was just set back to the app's values.
    msg::addSubview(bar, field);
    EXPECT_EQ(s.content.objectAttribute(ns::NSForegroundColorAttributeName, 0).get(), text());
    EXPECT_EQ(s.textColor.get(), text());
    s.textColor = red;
    msg::insertText(field, std::string("!"));
    EXPECT_EQ(s.textColor.get(), text()) << "textViewDidChange: sends the text colour again";
}

TEST_F(MessagesTest, EntryBlurTakesThePrimaryTintAndCellsAreClear) {
    start();
    Id field = ui::makeView("CKMessageEntryTextView", CGRectMake(0, 0, 250, 30));
    Id backdrop = msg::chatkit::backdropView(field);
    ASSERT_TRUE(backdrop);
    Id settings = msg::inputSettings(backdrop);
    EXPECT_TRUE(msg::usesColorTintView(settings));
    EXPECT_EQ(msg::colorTint(settings).get(), primary());

    Id cell = rt::make("CKTranscriptBalloonCell");
    EXPECT_EQ(rt::as<ui::UIViewStorage>(cell).backgroundColor.get(), ui::clearColor().get())
        << "init: the app's white is replaced";
    // The white goes straight into the storage, as if the app had set it after init; layout has to
    // clear it again.
    rt::as<ui::UIViewStorage>(cell).backgroundColor = ui::whiteColor();
    msg::layoutSubviews(cell);
    EXPECT_EQ(rt::as<ui::UIViewStorage>(cell).backgroundColor.get(), ui::clearColor().get());
}

TEST_F(MessagesTest, BalloonsWithColouredMessagesOnAndOff) {
    const struct {
        const char* name;
        bool colorSMS;
    } cases[] = {{"colorSMS on (the default)", true}, {"colorSMS off", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The "on" case writes no key at all, so it also checks that colorSMS is on by default.
        // Each round starts the app again, because the flag is read only at start.
        start(c.colorSMS ? ns::Dict{} : ns::Dict{{"colorSMS", false}});
        Id sent = balloon("CKTextBalloonView", chatkit::kOrientationRight, chatkit::kBalloonGreen);
        Id received = balloon("CKTextBalloonView", chatkit::kOrientationLeft, chatkit::kBalloonGrey);
        EXPECT_FALSE(msg::chatkit::wantsGradient(received)) << "the app's own answer for a grey balloon";
        // With colorSMS on the answer is no even for green; with it off the app's own yes comes
        // through.
        EXPECT_EQ(msg::chatkit::wantsGradient(sent), !c.colorSMS) << "the app wants one for a green balloon";

        // No opaque mask in either case, for text and image balloons alike.
        for (Id b : {sent, balloon("CKImageBalloonView", chatkit::kOrientationLeft)}) {
            // Asks for the mask outright, so the stored false must come from the replaced setter.
            msg::chatkit::setCanUseOpaqueMask(b, true);
            EXPECT_FALSE(rt::as<chatkit::CKBalloonViewStorage>(b).canUseOpaqueMask);
        }

        Id given = chatkit::balloonImage(chatkit::kBalloonGreen, chatkit::kOrientationRight);
        // Only the right-hand side is tinted. The received balloon must end up with the very same
        // image object, not a copy of it.
        msg::setImage(received, given);
        EXPECT_EQ(storedImage(received).get(), given.get()) << "a balloon on the left keeps its image";
        msg::setImage(sent, given);
        // With colorSMS off the sent balloon also keeps its image, so there is no tinted one for
        // the checks below.
        if (!c.colorSMS) {
            EXPECT_EQ(storedImage(sent).get(), given.get());
            continue;
        }
        Id tinted = storedImage(sent);
        ASSERT_TRUE(tinted);
        ASSERT_NE(tinted.get(), given.get());
        // The tinted image is a new object, so the insets and rendering mode have to be carried
        // over; without the cap insets the balloon would stretch differently from the app's own.
        EXPECT_EQ(msg::capInsets(tinted), msg::capInsets(given));
        EXPECT_EQ(msg::alignmentRectInsets(tinted), msg::alignmentRectInsets(given));
        EXPECT_EQ(msg::renderingMode(tinted), msg::renderingMode(given));
        // The balloon's shape shows the secondary colour darkened by 30
        // (components beyond 0..1 drawn clamped).
        EXPECT_TRUE(testing_support::shapeFilledWith(tinted, testing_support::darkened(st().palette.secondary, 30)));
        const cg::CGImageRef bitmap = msg::CGImage(tinted);
        ASSERT_TRUE(bitmap);
        // Index 3 is alpha. Checking the centre makes sure the tint fills the balloon's body and
        // not just its edge.
        EXPECT_EQ(bitmap->pixelRGBA(bitmap->width() / 2, bitmap->height() / 2)[3], 255) << "the middle stays opaque";

        msg::setImage(sent, nullptr);
        EXPECT_EQ(storedImage(sent).get(), nullptr) << "no image in, no image out";
    }
}

TEST_F(MessagesTest, ColouredMessagesFlagIsReadOnceAtStart) {
    start();
    Id sent = balloon("CKColoredBalloonView", chatkit::kOrientationRight);
    writeSettings({{"colorSMS", false}});
    device().post("com.quillmere.Tintara.settingsChanged");
    device().runUntilIdle();
    // Still the answer of the coloured mode, although the reload has been delivered. Launch
    // images, by contrast, follow a reload without a restart.
    EXPECT_FALSE(msg::chatkit::wantsGradient(sent)) << "the setting reaches the app when it starts again";
}

}  // namespace
