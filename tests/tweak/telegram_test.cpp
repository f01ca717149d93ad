// Telegram: the dialog text view's colour, the three rows drawn by the tweak
// (what is drawn, where, in which font and colour, with nil and empty values),
// and the separator layers of the ten cell and item classes.
#include "platform/apps/telegram/telegram.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/foundation/string_object.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/cgcontext.h"
#include "platform/uikit/drawing/string_drawing.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/images/uiimage.h"
#include "platform/uikit/tables/tables.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/views/view.h"
#include "tests/support/colours.h"
#include "tests/support/tweak_fixtures.h"
#include "tweak/core/hooks.h"
#include "tweak/core/state.h"

using cg::CGRect;
using cg::CGRectMake;
using rt::id;
using rt::Id;
using testing_support::TweakTest;

namespace {

std::array<double, 4> rgbaOf(id c) { return testing_support::rgbaOf(c).values(); }

struct Drawn {
    // Copies of what was logged, so that they outlive the log, which is local to draw(). Strings
    // drawn at a point have atPoint set, and the tests then compare the origin of rect and leave
    // its size alone.
    std::string text;
    CGRect rect;
    bool atPoint;
    Id font;
    Id colour;
};

class TelegramTest : public TweakTest {
protected:
    // The launch must have installed the Telegram group, or the drawing tests would be looking at
    // the platform's own rows. ASSERT_TRUE leaves this helper but not the test, so a missing group
    // is followed by further failures.
    void start(const ns::Dict& settings = {}, const char* bundle = "ph.telegra.Telegraph") {
        writeSettings(settings);
        launch(std::string(bundle));
        ASSERT_TRUE(st().groups.at(static_cast<std::size_t>(tintara::Group::Telegram)).installed);
    }
    rt::id text() { return st().palette.text; }

    // Sends drawRect: with an image context current, as the platform does, and
    // answers what was drawn.
    std::vector<Drawn> draw(id view, CGRect r = CGRectMake(0, 0, 200, 60)) {
        // The log is created before the view is asked to draw, and read after the context has
        // ended. Font and colour are taken at index 0, which describes the whole string as long as
        // each one is drawn in a single style.
        ui::StringDrawingLog log;
        cg::UIGraphicsBeginImageContextWithOptions(r.size, false, 1);
        msg::drawRect(view, r);
        cg::UIGraphicsEndImageContext();
        std::vector<Drawn> out;
        for (const ui::DrawnString& d : log.drawn())
            out.push_back(Drawn{d.string.string(), d.rect, d.atPoint,
                                d.string.objectAttribute(ui::UITextAttributeFont, 0),
                                d.string.objectAttribute(ns::NSForegroundColorAttributeName, 0)});
        return out;
    }

    // A dialog view with its stored frames set as the app's layout would.
    Id dialog(CGRect title, CGRect textFrame, CGRect author) {
        Id v = ui::makeView("TGDialogListTextView", CGRectMake(0, 0, 200, 60));
        rt::setIvarValue(v, "_titleFrame", cg::toRect4(title));
        rt::setIvarValue(v, "_textFrame", cg::toRect4(textFrame));
        rt::setIvarValue(v, "_authorNameFrame", cg::toRect4(author));
        return v;
    }
};

// Alpha is compared with its own argument and not with the palette's, because a message is drawn
// in the text colour at 0.75 while titles and names use 1.0.
void expectTextColour(const Drawn& d, id text, double alpha) {
    const auto got = rgbaOf(d.colour), want = rgbaOf(text);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << d.text;
    EXPECT_NEAR(got[3], alpha, 1e-9) << d.text;
}

TEST_F(TelegramTest, DialogTextViewAlwaysTakesTheTextColour) {
    start();
    Id v = ui::makeView("TGDialogListTextView");
    auto& s = rt::as<telegram::TGDialogListTextViewStorage>(v);
    // The empty Id stands for a null colour, which must also end as text and not clear the field.
    // Below, the field is overwritten directly to show that the getter does not depend on what is
    // stored.
    for (Id given : {ui::rgba(1, 0, 0), Id()}) {
        msg::setTextColor(v, given);
        EXPECT_EQ(s.textColor.get(), text());
    }
    s.textColor = ui::rgba(0, 1, 0);
    EXPECT_EQ(msg::textColor(v).get(), text());
}

TEST_F(TelegramTest, DialogRowPlacesTitleAuthorAndMessageByTheStoredSizes) {
    start();
    // Origins of the stored frames are ignored; only their sizes count.
    Id v = dialog(CGRectMake(30, 30, 150, 18), CGRectMake(7, 7, 180, 36), CGRectMake(9, 9, 120, 17));
    msg::telegram::setTitle(v, std::string("Anna Lopes"));
    msg::setText(v, std::string("See you at eight"));

    std::vector<Drawn> single = draw(v);
    ASSERT_EQ(single.size(), 2u);
    EXPECT_EQ(single[0].text, "Anna Lopes");
    EXPECT_EQ(single[0].rect, CGRectMake(0, 0, 150, 18));
    EXPECT_EQ(single[0].font.get(), msg::telegram::titleFont(v).get());
    expectTextColour(single[0], text(), 1.0);
    EXPECT_EQ(single[1].text, "See you at eight");
    EXPECT_EQ(single[1].rect, CGRectMake(0, 18, 180, 36)) << "a single chat's message starts at the title's height";
    EXPECT_EQ(single[1].font.get(), msg::telegram::textFont(v).get());
    expectTextColour(single[1], text(), 0.75);

    // Turning on the group flag adds a third string and changes the order: the author is drawn
    // first, then the title, then the message. With a title 18 high, the author starts at y = 18
    // and the message at 2 * 18 = 36, where a single chat has it at 18.
    msg::telegram::setIsMultichat(v, true);
    msg::telegram::setAuthorName(v, std::string("Marek"));
    std::vector<Drawn> group = draw(v);
    ASSERT_EQ(group.size(), 3u);
    EXPECT_EQ(group[0].text, "Marek");
    EXPECT_EQ(group[0].rect, CGRectMake(0, 18, 120, 17));
    EXPECT_EQ(group[0].font.get(), msg::telegram::authorNameFont(v).get());
    expectTextColour(group[0], text(), 1.0);
    EXPECT_EQ(group[1].text, "Anna Lopes");
    EXPECT_EQ(group[2].rect, CGRectMake(0, 36, 180, 36)) << "a group's message starts at twice the title's height";

    // Typing text takes the message's place, so the count stays at three and the frame and the
    // 0.75 alpha are those of the message it replaces.
    msg::telegram::setShowTyping(v, true);
    msg::telegram::setTypingText(v, std::string("typing…"));
    std::vector<Drawn> typing = draw(v);
    ASSERT_EQ(typing.size(), 3u);
    EXPECT_EQ(typing[2].text, "typing…");
    EXPECT_EQ(typing[2].rect, CGRectMake(0, 36, 180, 36));
    expectTextColour(typing[2], text(), 0.75);
}

TEST_F(TelegramTest, DialogRowDrawsEmptyStringsForNilAndNothingInEmptyFrames) {
    start();
    // The text frame has a width of -5 and the author frame is empty. Both are passed on to the
    // drawing as they are; it must log a string for each and paint nothing.
    Id v = dialog(CGRectMake(0, 0, 150, 18), CGRectMake(0, 0, -5, 36), cg::CGRectZero);
    msg::telegram::setIsMultichat(v, true);
    msg::telegram::setShowTyping(v, true);  // with typingText nil
    std::vector<Drawn> drawn = draw(v);
    ASSERT_EQ(drawn.size(), 3u) << "author, title and typing text are all drawn";
    for (const Drawn& d : drawn) EXPECT_EQ(d.text, "");

    // A stored "_title" that is not a string reads as nil; a negative width draws nothing.
    rt::setIvarObject(v, "_title", ui::rgba(1, 0, 0));
    msg::telegram::setShowTyping(v, false);
    msg::setText(v, std::string("hello"));
    // This part draws into a context of its own instead of calling draw(), because the log records
    // a string even when no pixel comes of it. The image has to be taken before the context is
    // ended.
    cg::UIGraphicsBeginImageContextWithOptions(cg::CGSize{200, 60}, false, 1);
    msg::drawRect(v, CGRectMake(0, 0, 200, 60));
    Id picture = cg::UIGraphicsGetImageFromCurrentImageContext();
    cg::UIGraphicsEndImageContext();
    const cg::CGImageRef bitmap = msg::CGImage(picture);
    ASSERT_TRUE(bitmap);
    for (int y = 0; y < bitmap->height(); ++y)
        for (int x = 0; x < bitmap->width(); ++x) ASSERT_EQ(bitmap->pixelRGBA(x, y)[3], 0) << x << "," << y;
}

TEST_F(TelegramTest, ContactRowJoinsTheNameAndMovesTheDateLabelAtEveryDraw) {
    start();
    Id v = ui::makeView("TGContactCellContents", CGRectMake(0, 0, 320, 26));
    rt::setIvarValue(v, "_titleOffset", cg::toRect4(cg::CGPoint{14, 5}));
    Id date = msg::telegram::dateLabel(v);
    // The date label is put in the worst state: detached, hidden and nearly transparent. Drawing
    // the row has to undo all three, which the checks after the loop confirm.
    msg::removeFromSuperview(date);
    msg::setHidden(date, true);
    msg::setAlpha(date, 0.2);

    // The joining space depends on whether a last name is present, not on its length: "Ben" with
    // an empty last name gives "Ben " with a trailing space, while a missing one gives the first
    // name alone.
    const struct {
        const char* name;
        ns::Str first, second;
        std::string drawn;
    } cases[] = {
        {"both parts, one space", "Anna", "Lopes", "Anna Lopes"},
        {"no last name, no trailing space", "Telegram", std::nullopt, "Telegram"},
        {"an empty last name still joins", "Ben", "", "Ben "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        msg::telegram::setTitleFirst(v, c.first);
        msg::telegram::setTitleSecond(v, c.second);
        std::vector<Drawn> drawn = draw(v, CGRectMake(0, 0, 320, 26));
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].text, c.drawn);
        EXPECT_TRUE(drawn[0].atPoint);
        EXPECT_EQ(drawn[0].rect.origin, (cg::CGPoint{14, 5}));
        EXPECT_EQ(drawn[0].font.get(), msg::telegram::titleFont(v).get());
        expectTextColour(drawn[0], text(), 1.0);
    }
    // Checked once, after three draws: the label is back in the row and its position has not
    // drifted with repeated drawing. Here x matches the 14 of the title offset, and the size
    // matches the row.
    EXPECT_EQ(msg::frame(date), CGRectMake(14, 25, 320, 26));
    EXPECT_EQ(msg::alpha(date), 1.0);
    EXPECT_FALSE(msg::isHidden(date));
    EXPECT_EQ(msg::superview(date).get(), v.get());
}

TEST_F(TelegramTest, MemberRowDrawsNameAndStatusInTheSystemFont) {
    start({}, "org.telegram.TelegramHD");
    Id v = ui::makeView("TGGroupInfoUserCollectionItemViewContent", CGRectMake(0, 0, 250, 42));
    msg::telegram::setFirstName(v, std::string("Ana"));
    // With a first name alone there is no trailing space, and the missing status still produces a
    // second string. A row therefore gives two strings in either state, with the name at the top
    // and the status at y = 25.
    std::vector<Drawn> drawn = draw(v);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].text, "Ana");
    EXPECT_EQ(drawn[0].rect.origin, (cg::CGPoint{0, 0}));
    EXPECT_EQ(msg::pointSize(drawn[0].font), 16);
    EXPECT_EQ(drawn[1].text, "") << "a nil status is drawn as the empty string";
    EXPECT_EQ(drawn[1].rect.origin, (cg::CGPoint{0, 25}));
    expectTextColour(drawn[0], text(), 1.0);

    msg::telegram::setLastName(v, std::string("Nowak"));
    msg::telegram::setStatus(v, std::string("online"));
    drawn = draw(v);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].text, "Ana Nowak");
    EXPECT_EQ(drawn[1].text, "online");
    EXPECT_EQ(msg::pointSize(drawn[1].font), 12);
    expectTextColour(drawn[1], text(), 1.0);
}

TEST_F(TelegramTest, SeparatorLayersOfTheTenClassesTakePrimaryShifted40Or10) {
    const struct {
        const char* name;
        ns::Dict settings;
        bool lighter;
        double pct;
    } cases[] = {
        {"light primary: darkened by 10", {}, false, 10},
        {"dark primary: lightened by 40", {{"primary", "#121910"}}, true, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.settings);
        // The expected colour is computed after each launch, because the palette differs between
        // the two cases: light is darkened by 10, dark is lightened by 40.
        const auto want = rgbaOf(testing_support::shifted(st().palette.primary, c.pct, c.lighter));
        for (const char* cls : telegram::kSeparatorClasses) {
            SCOPED_TRACE(cls);
            // The list mixes table cells and plain views, and the name's ending decides how one is
            // made. Classes ending in "Cell" go through the cell initialiser with style 0 and no
            // reuse identifier; the others are made with a frame.
            const bool cell = std::string_view(cls).ends_with("Cell");
            Id v = cell ? msg::initWithStyle_reuseIdentifier(msg::alloc(rt::objc_getClass(cls)), 0, std::nullopt)
                        : ui::makeView(cls, CGRectMake(0, 0, 320, 44));
            msg::layoutSubviews(v);
            // The layer is read from the instance variable after the layout, which is what colours
            // it. The present flag is checked first, since the components of an absent colour say
            // nothing. Alpha is compared as well, so the loop runs over four components.
            const cg::CGColorRef got = msg::calayer::backgroundColor(rt::ivarObject(v, "_separatorLayer"));
            ASSERT_TRUE(got.present);
            for (int i = 0; i < 4; ++i) EXPECT_NEAR(got.components[i], want[i], 1e-9);
        }
    }
}

}  // namespace
