// Tables and what is drawn in them: UITableView with its wrapper view, section
// index and grouped cell backgrounds, section headers and footers, cells with
// their scroll view, content view, labels and delete button, the picker and
// date picker views, and the address book's style provider and contact header.
//
// The hierarchy is the device's: a table holds a UITableViewWrapperView that
// holds the cells; a cell holds its background view (when it has one) and a
// UITableViewCellScrollView that holds the content view, which holds the
// labels and the image view. A header holds its background view and its
// content view, which holds its labels. Labels and image views of cells and
// headers are made when first asked for, as on the device.
//
// Classes that the device gives a method of their own have one here too, so
// that a replacement of it saves that one and not UIView's: UITableView's
// initWithFrame:, layoutSubviews and setBackgroundColor:, UITableViewCell's
// initWithFrame:, layoutSubviews and setBackgroundColor:, the header's
// initWithFrame: and layoutSubviews, the delete button's layoutSubviews. Every
// other method that the tweak replaces on these classes is inherited.
#pragma once

#include "platform/foundation/strings.h"
#include "platform/uikit/controls/controls.h"
#include "platform/uikit/tables/messages.h"
#include "platform/uikit/views/view.h"

namespace ui {

// UITableViewStyle.
inline constexpr long UITableViewStylePlain = 0;
inline constexpr long UITableViewStyleGrouped = 1;

// UITableViewCellStyle.
inline constexpr long UITableViewCellStyleDefault = 0;
inline constexpr long UITableViewCellStyleValue1 = 1;
inline constexpr long UITableViewCellStyleValue2 = 2;
inline constexpr long UITableViewCellStyleSubtitle = 3;

inline constexpr double kTableRowHeight = 44.0;

struct UITableViewStorage : UIViewStorage {
    long style = UITableViewStylePlain;
    rt::Id separatorColor;
    rt::Id sectionIndexColor;
    rt::Id sectionIndexBackgroundColor;
    rt::Id tableHeaderBackgroundColor;
    rt::Id wrapperView;  // a UITableViewWrapperView subview holding the cells
    double rowHeight = kTableRowHeight;
    rt::id dataSource = nullptr;  // not owned, as on the platform
    rt::id delegate = nullptr;    // not owned
    bool editing = false;
    bool loaded = false;  // reloadData has run (the first layout runs it)
    std::vector<std::vector<rt::Id>> rows;  // the cells shown, by section and row
};

struct UITableViewIndexStorage : UIControlStorage {
    rt::Id indexColor;
    rt::Id indexBackgroundColor;
};

struct UIGroupTableViewCellBackgroundStorage : UIViewStorage {
    rt::Id fillColor;       // white
    rt::Id separatorColor;  // the platform's separator grey
};

// Labels live in the instance variables _label and _detailLabel.
struct UITableViewHeaderFooterViewStorage : UIViewStorage {
    ns::Str reuseIdentifier;
    rt::Id contentView;     // a _UITableViewHeaderFooterContentView subview
    rt::Id backgroundView;  // a _UITableViewHeaderFooterViewBackground subview
};

struct UITableViewCellStorage : UIViewStorage {
    long style = UITableViewCellStyleDefault;
    ns::Str reuseIdentifier;
    rt::Id scrollView;      // a UITableViewCellScrollView subview
    rt::Id contentView;     // a UITableViewCellContentView in the scroll view
    rt::Id backgroundView;  // below the scroll view; none by default
    rt::Id textLabel;       // made on first use
    rt::Id detailTextLabel; // made on first use, for the styles that have one
    rt::Id imageView;       // made on first use, for the styles that have one
    rt::Id selectionTintColor;
    rt::Id accessoryView;  // a subview at the right edge, when set
    long accessoryType = 0;
    bool selected = false;
    double rowHeight = 0;  // from the table's delegate; 0: the standard row height
};

}  // namespace ui

namespace ui {

// Registers the table, cell, picker and address book classes (the "UIKit
// tables" pack, after UIKit's views, labels and controls). In SpringBoard a
// second pack adds SBLockScreenNotificationTableView, a UITableView subclass.
void registerTableClasses(rt::Runtime& rt);

// The view that holds a table's cells; null for anything but a table.
rt::Id tableWrapperView(rt::id table);

// What a table does with a cell its data source hands it: in a grouped table a
// cell without a background view is given a UIGroupTableViewCellBackground
// (sent setBackgroundView:); then the cell is added to the wrapper view by a
// send of addSubview: (so it receives didMoveToSuperview) and the table is
// marked for layout. Null table or cell does nothing.
void insertCell(rt::id table, rt::id cell);
// What a table does with a section header or footer view its delegate hands
// it: the view joins the rows in the wrapper view, in order, keeping its own
// height, and the table is marked for layout.
void insertHeaderFooter(rt::id table, rt::id view);

// The data-source side of UITableView and the cell's accessories and selection
// (platform/uikit/table_data.cpp), added by registerTableClasses.
void addTableDataMethods(rt::Runtime& rt);
// The cells a table shows after its last reloadData, by section and row.
std::vector<std::vector<rt::Id>> shownRows(rt::id table);
// A tap on a row as the platform reports it: the delegate receives
// tableView:didSelectRowAtIndexPath:. Answers NO for a row that is not shown.
bool tapRow(rt::id table, long section, long row);

}  // namespace ui
