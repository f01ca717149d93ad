// Tables, cells and their parts as the platform makes them: the view tree a
// table and a cell build, labels made on first use, what each cell style has,
// the grouped background a grouped table gives its cells, and the classes that
// only SpringBoard has.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/tables/tables.h"
#include "platform/uikit/text/label.h"
#include "tests/support/fixtures.h"

using cg::CGRectMake;
using rt::Id;

namespace {

// GoogleTest builds a new fixture for each test and runs SetUp before its body, so startBare() has
// returned before a test looks up a class or makes an object.
class UIKitTablesTest : public testing_support::DeviceTest {
protected:
    void SetUp() override { startBare(); }
};

// A kind-of test also accepts subclasses, so a true result shows descent from the named class and
// not the exact class. The picker checks further down depend on this.
bool isA(rt::id obj, const char* className) { return msg::isKindOfClass(obj, rt::objc_getClass(className)); }
// Goes through initWithStyle:reuseIdentifier: because the style is fixed when the cell is made.
// Every cell from here carries the identifier "Cell", which the cell parts test reads back.
Id makeCell(long style) {
    return msg::initWithStyle_reuseIdentifier(msg::alloc(rt::objc_getClass("UITableViewCell")), style,
                                              std::string("Cell"));
}

TEST_F(UIKitTablesTest, TableHoldsItsCellsInAWrapperAndStacksThemOnLayout) {
    Id table = ui::makeView("UITableView", CGRectMake(0, 0, 320, 480));
    EXPECT_EQ(msg::style(table), ui::UITableViewStylePlain) << "initWithFrame: makes a plain table";
    // Cells hang from this wrapper and not from the table, so climbing from a cell to its table
    // takes two steps.
    Id wrapper = ui::tableWrapperView(table);
    ASSERT_TRUE(isA(wrapper, "UITableViewWrapperView"));
    EXPECT_EQ(msg::superview(wrapper), table.get());
    EXPECT_EQ(msg::backgroundColor(table), ui::whiteColor());
    EXPECT_NE(msg::separatorColor(table), nullptr);

    Id first = makeCell(ui::UITableViewCellStyleDefault), second = makeCell(ui::UITableViewCellStyleDefault);
    // The order of insertion is the order of stacking. The frames are given by the layout pass
    // further down.
    ui::insertCell(table, first);
    ui::insertCell(table, second);
    EXPECT_EQ(msg::superview(first), wrapper.get());
    EXPECT_EQ(msg::backgroundView(first), nullptr) << "a plain table gives no background view";
    // Each row starts where the one before it ends: the first at y 0, the second at 0 + 44 = 44.
    // The width of 320 comes from the table.
    msg::layoutIfNeeded(table);
    EXPECT_EQ(msg::frame(wrapper), CGRectMake(0, 0, 320, 480));
    EXPECT_EQ(msg::frame(first), CGRectMake(0, 0, 320, 44));
    EXPECT_EQ(msg::frame(second), CGRectMake(0, 44, 320, 44));

    // An absent table or an absent cell must leave things as they are. The header below lands at
    // 88, which is two rows of 44, so the null insert added no empty row. A view that is not a
    // table has no wrapper to give.
    ui::insertCell(nullptr, first);
    ui::insertCell(table, nullptr);
    EXPECT_EQ(ui::tableWrapperView(first), nullptr);

    // A section header joins the rows in order and keeps its own height.
    Id header = msg::initWithReuseIdentifier(msg::alloc(rt::objc_getClass("UITableViewHeaderFooterView")),
                                             std::string("Header"));
    // Only the height of 30 survives layout. Position and width are replaced by the stack's: y is
    // 44 + 44 = 88 and the width is the table's 320, so the third cell starts at 88 + 30 = 118.
    msg::setFrame(header, CGRectMake(0, 0, 100, 30));
    ui::insertHeaderFooter(table, header);
    Id third = makeCell(ui::UITableViewCellStyleDefault);
    ui::insertCell(table, third);
    // No setNeedsLayout comes before this, so inserting rows must itself leave a layout pending
    // after the earlier pass.
    msg::layoutIfNeeded(table);
    EXPECT_EQ(msg::superview(header), wrapper.get());
    EXPECT_EQ(msg::frame(header), CGRectMake(0, 88, 320, 30));
    EXPECT_EQ(msg::frame(third), CGRectMake(0, 118, 320, 44));

    // Cells take the table's row height; a height of zero or less keeps the standard one.
    msg::setRowHeight(table, 90);
    // Asked for outright, so this check does not depend on setRowHeight: marking the table. The
    // two cells now end at 180 and the header keeps its 30, which puts the third cell at 210.
    msg::setNeedsLayout(table);
    msg::layoutIfNeeded(table);
    EXPECT_EQ(msg::frame(second), CGRectMake(0, 90, 320, 90));
    EXPECT_EQ(msg::frame(third), CGRectMake(0, 210, 320, 90));
    msg::setRowHeight(table, 0);
    // Read without a layout in between: the fallback shows in the property itself, not just in the
    // frames.
    EXPECT_EQ(msg::rowHeight(table), ui::kTableRowHeight);
}

TEST_F(UIKitTablesTest, GroupedTableGivesCellsAGroupedBackgroundBelowEverything) {
    // The style has to be given at creation, since initWithFrame: makes a plain table.
    Id table = msg::initWithFrame_style(msg::alloc(rt::objc_getClass("UITableView")), CGRectMake(0, 0, 320, 480),
                                        ui::UITableViewStyleGrouped);
    EXPECT_EQ(msg::style(table), ui::UITableViewStyleGrouped);
    EXPECT_NE(msg::backgroundColor(table), ui::whiteColor());

    Id cell = makeCell(ui::UITableViewCellStyleDefault);
    // Insertion is the step that adds the background, and the table's style decides it: the same
    // call on a plain table leaves backgroundView null.
    ui::insertCell(table, cell);
    Id background = msg::backgroundView(cell);
    ASSERT_TRUE(isA(background, "UIGroupTableViewCellBackground"));
    // The first subview is the rearmost one, so the content is drawn over the background.
    EXPECT_EQ(msg::subviews(cell).front(), background);
    EXPECT_EQ(msg::_fillColor(background), ui::whiteColor());
    EXPECT_NE(msg::_separatorColor(background), nullptr);

    // A background view of the cell's own is kept.
    Id own = rt::make("UIView");
    Id other = makeCell(ui::UITableViewCellStyleDefault);
    // Set before insertion, so that insertCell finds a background already there and must leave it.
    msg::setBackgroundView(other, own);
    ui::insertCell(table, other);
    EXPECT_EQ(msg::backgroundView(other), own.get());
    // Replacing the background view takes the old one out.
    msg::setBackgroundView(other, nullptr);
    // The test's own Id keeps the view alive after the cell lets go of it, so its superview can
    // still be asked.
    EXPECT_EQ(msg::superview(own), nullptr);
}

TEST_F(UIKitTablesTest, CellPartsAndWhatEachStyleHas) {
    Id cell = makeCell(ui::UITableViewCellStyleValue1);
    EXPECT_EQ(msg::reuseIdentifier(cell), std::string("Cell"));
    Id content = msg::contentView(cell);
    ASSERT_TRUE(isA(content, "UITableViewCellContentView"));
    // The chain is cell, scroll view, content view. Code that expects the content view to be a
    // direct child of the cell would stop one level short.
    Id scroll = msg::superview(content);
    EXPECT_TRUE(isA(scroll, "UITableViewCellScrollView"));
    EXPECT_EQ(msg::superview(scroll), cell.get());
    // Asking for the colour must not create the label; the storage check below still finds none.
    EXPECT_EQ(msg::textColor(cell), nullptr) << "no title label yet";

    // Labels and the image view are made on first use, once, in the content view.
    auto& s = rt::as<ui::UITableViewCellStorage>(cell);
    // Read from the storage because sending textLabel would make the label and spoil the check.
    EXPECT_EQ(s.textLabel, nullptr);
    Id title = msg::textLabel(cell);
    EXPECT_TRUE(isA(title, "UITableViewLabel"));
    EXPECT_EQ(msg::textLabel(cell), title);
    EXPECT_EQ(msg::superview(title), content.get());
    // Once the title label exists the cell answers with the label's colour, where it gave null
    // before.
    EXPECT_EQ(msg::textColor(cell), msg::textColor(title));

    const struct {
        long style;
        // Whether detailTextLabel and imageView give an object for this style.
        bool detail, image;
    } cases[] = {
        {ui::UITableViewCellStyleDefault, false, true},
        {ui::UITableViewCellStyleValue1, true, true},
        {ui::UITableViewCellStyleValue2, true, false},
        {ui::UITableViewCellStyleSubtitle, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        // A new cell for each row, because the getters create parts and a cell that was already
        // asked would carry them along.
        Id each = makeCell(c.style);
        EXPECT_EQ(msg::detailTextLabel(each) != nullptr, c.detail);
        EXPECT_EQ(msg::imageView(each) != nullptr, c.image);
        // Runs layout with whichever parts the style has, so a missing detail label or image view
        // must not upset it.
        msg::layoutIfNeeded(each);
    }
    // Value1's detail text is the platform's grey, not black.
    EXPECT_NE(msg::textColor(msg::detailTextLabel(cell)), ui::blackColor());

    // init and initWithFrame: make default-style cells of row size.
    Id plain = rt::make("UITableViewCell");
    EXPECT_EQ(msg::frame(plain), CGRectMake(0, 0, 320, 44));
    EXPECT_EQ(msg::detailTextLabel(plain), nullptr);
    // A frame that is passed in is kept, not replaced by the standard row size.
    EXPECT_EQ(msg::frame(ui::makeView("UITableViewCell", CGRectMake(0, 0, 200, 60))), CGRectMake(0, 0, 200, 60));
}

TEST_F(UIKitTablesTest, HeaderLabelsLiveInInstanceVariablesOnceAsked) {
    Id header = rt::make("UITableViewHeaderFooterView");
    // Reading the variable sends no message, so it cannot trigger creation. Code that reads _label
    // directly finds null until textLabel has been sent once.
    EXPECT_EQ(rt::ivarObject(header, "_label"), nullptr);
    // The background comes with a colour of its own, while the content view has none and lets it
    // show through.
    Id background = msg::backgroundView(header);
    EXPECT_TRUE(isA(background, "_UITableViewHeaderFooterViewBackground"));
    EXPECT_NE(msg::backgroundColor(background), nullptr);
    Id content = msg::contentView(header);
    EXPECT_TRUE(isA(content, "_UITableViewHeaderFooterContentView"));
    EXPECT_EQ(msg::backgroundColor(content), nullptr);

    Id label = msg::textLabel(header);
    EXPECT_TRUE(isA(label, "_UITableViewHeaderFooterViewLabel"));
    EXPECT_EQ(rt::ivarObject(header, "_label"), label.get());
    EXPECT_EQ(msg::superview(label), content.get());
    Id detail = msg::detailTextLabel(header);
    EXPECT_EQ(rt::ivarObject(header, "_detailLabel"), detail.get());
    // Made through init, which takes no identifier, so there is none to report.
    EXPECT_EQ(msg::reuseIdentifier(header), std::nullopt);
}

TEST_F(UIKitTablesTest, DeleteButtonContactHeaderAndPickers) {
    Id button = ui::makeView("UITableViewCellDeleteConfirmationButton", CGRectMake(0, 0, 80, 44));
    // Unlike the cell's labels, this one exists as soon as the button does; nothing asks for it
    // first.
    Id title = rt::ivarObject(button, "_titleLabel");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(msg::text(title), std::string("Delete"));
    EXPECT_EQ(msg::textColor(title), ui::whiteColor());
    msg::layoutIfNeeded(button);
    EXPECT_EQ(msg::frame(title), CGRectMake(0, 0, 80, 44));

    Id contact = rt::make("ABContactHeaderView");
    // No message is sent to the view before this, so both labels must be in place when init
    // returns.
    EXPECT_TRUE(isA(rt::ivarObject(contact, "_nameLabel"), "UILabel"));
    EXPECT_TRUE(isA(rt::ivarObject(contact, "_taglineLabel"), "UILabel"));

    Id provider = rt::make("ABStyleProvider");
    EXPECT_EQ(msg::membersBackgroundColor(provider), ui::whiteColor());
    EXPECT_EQ(msg::memberNameTextColor(provider), ui::blackColor());

    EXPECT_TRUE(isA(ui::makeView("UIPickerTableView"), "UITableView"));
    EXPECT_TRUE(isA(rt::make("_UIDatePickerView"), "UIPickerView"));
    EXPECT_TRUE(isA(rt::make("UITableViewIndex"), "UIControl"));
}

TEST_F(UIKitTablesTest, LockScreenNotificationTableOnlyInSpringBoard) {
    // The same lookup is made twice: here in the process that startBare() set up, and below inside
    // SpringBoard's scope.
    EXPECT_EQ(rt::objc_getClass("SBLockScreenNotificationTableView"), nullptr);
    platform::Process& sb = device().launch(std::string("com.apple.springboard"), false);
    // Makes SpringBoard the current process until the end of the test. Both sides of the
    // superclass comparison are looked up inside it, so they come from the same process.
    platform::Process::Scope scope(sb);
    rt::Class lockScreen = rt::objc_getClass("SBLockScreenNotificationTableView");
    ASSERT_NE(lockScreen, nullptr);
    EXPECT_EQ(lockScreen->superclass(), rt::objc_getClass("UITableView"));
}

}  // namespace
