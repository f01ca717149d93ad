// Text that the platform draws and edits: attributed strings drawn into the
// current image context (where ink lands, wrapping, clipping, what draws
// nothing) and UITextView's text, colour and typing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/foundation/string_object.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/cgcontext.h"
#include "platform/uikit/drawing/string_drawing.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/images/uiimage.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/text/text_view.h"
#include "platform/uikit/views/view.h"
#include "tests/support/fixtures.h"

using cg::CGRectMake;
using rt::id;
using rt::Id;

namespace {

// The same bare start as the table tests. It leaves no image context open, so a test that wants to
// draw goes through inkOf.
class TextDrawingTest : public testing_support::DeviceTest {
protected:
    void SetUp() override { startBare(); }
};

// The ink of a drawing made in a fresh 120 x 60 context at scale 1.
struct Ink {
    bool any = false;
    // The bounds start inside out, so the first inked pixel replaces all four. They are inclusive
    // pixel indices, and with no ink maxX and maxY stay at -1.
    int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
};
// Opens a context, runs the drawing, takes the picture and closes the context, in that order: the
// image can only be taken while the context is current, and leaving one open would break the later
// check that draws without any.
template <class Draw>
Ink inkOf(Draw&& draw) {
    // At scale 1 a point is a pixel, so the bounds compare directly with the rectangles passed in.
    // The context is not opaque, so untouched pixels stay transparent.
    cg::UIGraphicsBeginImageContextWithOptions(cg::CGSize{120, 60}, false, 1);
    draw();
    Id picture = cg::UIGraphicsGetImageFromCurrentImageContext();
    cg::UIGraphicsEndImageContext();
    Ink ink;
    const cg::CGImageRef bitmap = msg::CGImage(picture);
    // With no bitmap the loop is skipped and the result reports no ink.
    for (int y = 0; bitmap && y < bitmap->height(); ++y)
        for (int x = 0; x < bitmap->width(); ++x) {
            const auto px = bitmap->pixelRGBA(x, y);
            // Pixels under about half alpha are ignored, so faint antialiased edges do not widen
            // the bounds.
            if (px[3] < 128) continue;
            ink.any = true;
            ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
        }
    return ink;
}

TEST_F(TextDrawingTest, DrawInRectWrapsAndClipsToTheRectangle) {
    const ns::AttributedString s = ui::attributedString("wide words wrap here", ui::systemFont(12), ui::blackColor());
    // The rectangle reaches x = 10 + 110 = 120, the full width of the context. This drawing is the
    // baseline for the narrower one.
    const Ink oneLine = inkOf([&] { ui::drawInRect(s, CGRectMake(10, 5, 110, 50)); });
    ASSERT_TRUE(oneLine.any);
    EXPECT_GE(oneLine.minX, 10);
    EXPECT_GE(oneLine.minY, 5);

    // The right edge is now 10 + 50 = 60, too narrow for the whole text. The margin of 8 pixels is
    // less than a line of 12-point text but more than a small shift of the same line.
    const Ink wrapped = inkOf([&] { ui::drawInRect(s, CGRectMake(10, 5, 50, 50)); });
    ASSERT_TRUE(wrapped.any);
    EXPECT_LE(wrapped.maxX, 60) << "nothing beyond the rectangle";
    EXPECT_GT(wrapped.maxY, oneLine.maxY + 8) << "words that do not fit go to the next line";

    // The bottom edge is 5 + 10 = 15, so a second line has no room and must not show below it.
    const Ink clipped = inkOf([&] { ui::drawInRect(s, CGRectMake(10, 5, 50, 10)); });
    EXPECT_LE(clipped.maxY, 15);
}

TEST_F(TextDrawingTest, DrawAtPointPutsTheFirstLineBelowThePoint) {
    const ns::AttributedString s = ui::attributedString("Anna", ui::systemFont(16), ui::blackColor());
    // The point is the top left corner of the text and not its baseline, so no ink may lie above y
    // 20. The lower limit is 20 + 19.2 = 39.2, room for a single 16-point line.
    const Ink ink = inkOf([&] { ui::drawAtPoint(s, cg::CGPoint{30, 20}); });
    ASSERT_TRUE(ink.any);
    EXPECT_GE(ink.minX, 30);
    EXPECT_GE(ink.minY, 20);
    EXPECT_LE(ink.maxY, 20 + 16 * 1.2);
}

TEST_F(TextDrawingTest, NothingIsDrawnForEmptyTextBadRectanglesOrNoContext) {
    const ns::AttributedString s = ui::attributedString("hello", nullptr, nullptr);  // default font, black
    EXPECT_TRUE(inkOf([&] { ui::drawInRect(s, CGRectMake(0, 0, 100, 40)); }).any);
    // Zero width, negative height and a NaN width. NaN compares false with everything, so a test
    // such as width <= 0 alone would let it through.
    const cg::CGRect unusable[] = {CGRectMake(0, 0, 0, 40), CGRectMake(0, 0, 100, -3),
                                   CGRectMake(0, 0, std::nan(""), 40)};
    for (const cg::CGRect& r : unusable) EXPECT_FALSE(inkOf([&] { ui::drawInRect(s, r); }).any);
    EXPECT_FALSE(inkOf([&] { ui::drawInRect(ns::AttributedString(), CGRectMake(0, 0, 100, 40)); }).any);
    // Every inkOf above has closed its context, so none is current here.
    ui::drawInRect(s, CGRectMake(0, 0, 100, 40));  // no context: nothing, no failure

    // Malformed UTF-8 is drawn with replacement characters and leaves the context usable.
    const Ink bad = inkOf([&] {
        // The bytes FF and FE never occur in valid UTF-8. The second draw starts at y 30, so ink
        // from there on shows that the context still works.
        ui::drawAtPoint(ns::AttributedString(std::string("ab\xff\xfe")), cg::CGPoint{0, 0});
        ui::drawAtPoint(s, cg::CGPoint{0, 30});
    });
    EXPECT_TRUE(bad.any);
    EXPECT_GE(bad.maxY, 30);

    // A NUL is drawn as a character; the text after it is not lost.
    const ns::AttributedString cut = ui::attributedString(std::string("W\0WWW", 5), ui::systemFont(16), nullptr);
    const ns::AttributedString alone = ui::attributedString("W", ui::systemFont(16), nullptr);
    // The string is built with an explicit length of 5, as a plain literal would end at the NUL.
    // If drawing stopped there both widths would be equal; the three further letters must add more
    // than 20 pixels.
    EXPECT_GT(inkOf([&] { ui::drawAtPoint(cut, cg::CGPoint{0, 0}); }).maxX,
              inkOf([&] { ui::drawAtPoint(alone, cg::CGPoint{0, 0}); }).maxX + 20);
}

TEST_F(TextDrawingTest, TextViewKeepsOneStyledTextAndTellsItsDelegateOfTyping) {
    Id view = ui::makeView("UITextView", CGRectMake(0, 0, 200, 40));
    // A reference into the view's storage, so it sees each later change and is valid only while
    // the view lives.
    auto& s = rt::as<ui::UITextViewStorage>(view);
    Id red = ui::rgba(1, 0, 0), font = ui::systemFont(15);
    // Font and colour are set before there is any text, so setText: must apply them to the new
    // string.
    msg::setFont(view, font);
    msg::setTextColor(view, red);
    msg::setText(view, std::string("Hi"));
    EXPECT_EQ(s.content.objectAttribute(ns::NSForegroundColorAttributeName, 1).get(), red.get());
    EXPECT_EQ(s.content.objectAttribute(ns::NSFontAttributeName, 0).get(), font.get());

    // A delegate class of the test's own, counting textViewDidChange:.
    static int changes = 0;
    // The counter is static so that the delegate's captureless lambda can reach it. It therefore
    // outlives the test body and needs a reset on each run.
    changes = 0;
    rt::ClassBuilder(rt::currentRuntime(), "CountingDelegate", "NSObject")
        .method(msg::textViewDidChange, [](id, rt::SEL, id) { ++changes; });
    Id delegate = rt::make("CountingDelegate");
    msg::setDelegate(view, delegate);
    Id blue = ui::rgba(0, 0, 1);
    // The delegate is already set here, yet the count is 1 after the typing below: text set by
    // code is not reported, only typed text.
    msg::setAttributedText(view, ui::attributedString("Hi", nullptr, blue));
    msg::insertText(view, std::string(" there"));
    EXPECT_EQ(msg::text(view), "Hi there");
    // The old text keeps its blue at index 0. The typed part, where index 5 is the first "e" of
    // "there", takes the view's own red and not the colour of the text before it.
    EXPECT_EQ(s.content.objectAttribute(ns::NSForegroundColorAttributeName, 0).get(), blue.get());
    EXPECT_EQ(s.content.objectAttribute(ns::NSForegroundColorAttributeName, 5).get(), red.get());
    EXPECT_EQ(changes, 1);
    msg::insertText(view, std::string(""));
    EXPECT_EQ(changes, 1) << "nothing typed, nothing told";

    msg::setTextColor(view, nullptr);
    EXPECT_FALSE(s.content.objectAttribute(ns::NSForegroundColorAttributeName, 0)) << "nil colour: none set";
    msg::setAttributedText(view, std::nullopt);
    // A text view without text answers with an empty string that is present, where a label answers
    // with none at all.
    const ns::AttrStr empty = msg::attributedText(view);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->length(), 0u);
}

TEST_F(TextDrawingTest, StringObjectsHoldTheirString) {
    // The accented letter takes two bytes in UTF-8, so this checks more than plain ASCII. Absence
    // maps both ways: no string makes no object, and no object gives no string.
    EXPECT_EQ(ns::stringValue(ns::makeString(std::string("café"))), "café");
    EXPECT_EQ(ns::makeString(std::nullopt).get(), nullptr);
    EXPECT_EQ(ns::stringValue(nullptr), std::nullopt);
    EXPECT_EQ(ns::stringValue(ui::whiteColor()), std::nullopt) << "another kind of object is no string";
}

}  // namespace
