// The items that navigation bars and toolbars show: the navigation bar's item
// stack (top and back items) and the views it makes for them at layout, and
// the toolbar's buttons, one per bar button item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/nsobject.h"
#include "platform/uikit/bars/bars.h"
#include "platform/uikit/modal/modal.h"
#include "platform/uikit/views/view.h"
#include "tests/support/fixtures.h"

using cg::CGRectMake;
using rt::Id;
using rt::id;

namespace {

// Each test builds a bar, sets its items through message sends, forces a layout, then looks up the
// resulting subviews by class name. What a view stands for is read from its `_item` ivar, and
// where it sits from its frame. Layout comes between changing the items and reading the views, and
// the same bar is then given different items, so the second round also shows that the first
// round's views have been replaced or removed.
class UIKitBarItemsTest : public testing_support::DeviceTest {
protected:
    void SetUp() override { startBare(); }
};

// Looks at direct children and keeps their subview order, so an index into the result can be
// matched with the item's position in the bar.
std::vector<Id> subviewsOfKind(id v, const char* className) {
    std::vector<Id> found;
    for (const Id& sub : msg::subviews(v))
        if (msg::isKindOfClass(sub, rt::objc_getClass(className))) found.push_back(sub);
    return found;
}

TEST_F(UIKitBarItemsTest, NavigationBarShowsItsTopItemAndTheOneBelowAsBackButton) {
    Id bar = ui::makeView("UINavigationBar", CGRectMake(0, 0, 320, 44));
    Id inbox = ui::makeNavigationItem(std::string("Inbox"));
    EXPECT_EQ(msg::title(inbox), "Inbox");
    msg::pushNavigationItem_animated(bar, inbox, false);
    // Had the null gone onto the stack, the top item would be null and inbox the back item,
    // failing both checks below.
    msg::pushNavigationItem_animated(bar, nullptr, false);  // nil is ignored
    EXPECT_EQ(msg::topItem(bar), inbox);
    EXPECT_EQ(msg::backItem(bar), nullptr);
    msg::layoutIfNeeded(bar);
    std::vector<Id> titles = subviewsOfKind(bar, "UINavigationItemView");
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(rt::ivarObject(titles[0], "_item"), inbox);
    EXPECT_TRUE(subviewsOfKind(bar, "UINavigationItemButtonView").empty()) << "no back button for a single item";

    Id message = ui::makeNavigationItem(std::string("Message"));
    msg::pushNavigationItem_animated(bar, message, true);
    EXPECT_EQ(msg::topItem(bar), message);
    EXPECT_EQ(msg::backItem(bar), inbox);
    msg::layoutIfNeeded(bar);
    titles = subviewsOfKind(bar, "UINavigationItemView");
    std::vector<Id> backs = subviewsOfKind(bar, "UINavigationItemButtonView");
    ASSERT_EQ(titles.size(), 1u) << "the old title view went";
    ASSERT_EQ(backs.size(), 1u);
    EXPECT_EQ(rt::ivarObject(titles[0], "_item"), message);
    EXPECT_EQ(rt::ivarObject(backs[0], "_item"), inbox);
    EXPECT_EQ(msg::frame(backs[0]), CGRectMake(0, 0, 96, 44));
    // The title lies between two strips as wide as the back button: 320 - 2 * 96 = 128, starting
    // at x = 96, which centres it in the bar.
    EXPECT_EQ(msg::frame(titles[0]), CGRectMake(96, 0, 128, 44));
    EXPECT_TRUE(msg::isKindOfClass(msg::subviews(bar).front(), rt::objc_getClass("_UINavigationBarBackground")))
        << "the background stays at the back";

    // The same items again make no new views; a title change is read when drawn.
    msg::setNeedsLayout(bar);
    msg::layoutIfNeeded(bar);
    // `titles` still holds the view from the previous layout, so this compares identity: a rebuilt
    // view for the same item would fail.
    EXPECT_EQ(subviewsOfKind(bar, "UINavigationItemView")[0], titles[0]);
    // No explicit setNeedsLayout follows, so setting the items must itself mark the bar for
    // layout.
    msg::setItems(bar, {});
    msg::layoutIfNeeded(bar);
    EXPECT_TRUE(subviewsOfKind(bar, "UINavigationItemView").empty());
    EXPECT_TRUE(subviewsOfKind(bar, "UINavigationItemButtonView").empty());
}

TEST_F(UIKitBarItemsTest, ToolbarMakesOneButtonPerItemSpreadOverTheBar) {
    Id toolbar = ui::makeView("UIToolbar", CGRectMake(0, 0, 300, 44));
    Id edit = ui::makeBarButtonItem(std::string("Edit")), done = ui::makeBarButtonItem(std::string("Done"));
    EXPECT_EQ(msg::title(done), "Done");
    msg::setItems(toolbar, {edit, done});
    EXPECT_EQ(msg::items(toolbar), (std::vector<Id>{edit, done}));
    msg::layoutIfNeeded(toolbar);
    std::vector<Id> buttons = subviewsOfKind(toolbar, "UIToolbarButton");
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_TRUE(msg::isKindOfClass(buttons[0], rt::objc_getClass("UIControl")));
    EXPECT_EQ(rt::ivarObject(buttons[1], "_item"), done);
    // Two buttons share the 300 points equally: 300 / 2 = 150 each, the second starting at x =
    // 150.
    EXPECT_EQ(msg::frame(buttons[1]), CGRectMake(150, 0, 150, 44));

    // With one item left its button gets the whole width, so the frame must be worked out again
    // from the new count.
    msg::setItems(toolbar, {done});
    msg::layoutIfNeeded(toolbar);
    buttons = subviewsOfKind(toolbar, "UIToolbarButton");
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(rt::ivarObject(buttons[0], "_item"), done);
    EXPECT_EQ(msg::frame(buttons[0]), CGRectMake(0, 0, 300, 44));
}

}  // namespace
