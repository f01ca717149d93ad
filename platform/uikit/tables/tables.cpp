/*
 * Registers the table classes with the runtime and gives them their initialisers, accessors and
 * layout, with state held in C++ storage structs or in named ivars. A table owns a wrapper view;
 * insertCell and insertHeaderFooter append to it, and the table's layout stacks what it finds
 * there from top to bottom. Cells and headers make their labels on first request, and their layout
 * reads the stored views directly, so that laying out creates nothing. Registration comes before
 * any use of the classes, and the data source methods are added at its end, when the classes they
 * extend exist.
 */
#include "platform/uikit/tables/tables.h"

#include <string>

#include "platform/host/process.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/text/messages.h"

namespace ui {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

// The size a cell starts with; the table's layout later gives it the table's width and its real
// row height.
constexpr cg::CGRect kCellFrame{{0, 0}, {320, kTableRowHeight}};

// These give references into the object's own storage, so a write through them changes the object.
// The initialisers use asOrNull instead, because the object the superclass hands back has to be
// checked first.
UITableViewStorage& table(id self) { return rt::as<UITableViewStorage>(self); }
UITableViewCellStorage& cell(id self) { return rt::as<UITableViewCellStorage>(self); }
UITableViewHeaderFooterViewStorage& header(id self) { return rt::as<UITableViewHeaderFooterViewStorage>(self); }
UITableViewIndexStorage& tableIndex(id self) { return rt::as<UITableViewIndexStorage>(self); }
UIGroupTableViewCellBackgroundStorage& groupBackground(id self) {
    return rt::as<UIGroupTableViewCellBackgroundStorage>(self);
}

// The object only tells which runtime to search; its own class plays no part.
rt::Class classOf(id anyObject, std::string_view name) { return rt::runtimeOf(anyObject).lookUpClass(name); }

// An opaque colour of 8-bit components, as the platform's built-in colours are given.
Id rgb(id anyObject, int r, int g, int b) {
    // The divisor is a double on purpose: 200 / 255.0 is about 0.784, where integer division would
    // give 0.
    return msg::colorWithRed_green_blue_alpha(classOf(anyObject, "UIColor"), r / 255.0, g / 255.0, b / 255.0, 1.0);
}
Id separatorGrey(id anyObject) { return rgb(anyObject, 200, 199, 204); }

// The frame may be left out for views that a later layout pass places.
Id newView(id anyObject, std::string_view className, cg::CGRect frame = cg::CGRectZero) {
    return msg::initWithFrame(msg::alloc(classOf(anyObject, className)), frame);
}

// --- UITableView -----------------------------------------------------------------

// The designated initialiser. The default background is set by a send, as the
// device's set-up does, so replacements of setBackgroundColor: see it.
Id tableInitWithFrameStyle(id self, SEL, cg::CGRect frame, long style) {
    // The class is named so that the search starts above UITableView whatever self is. For a
    // UIPickerTableView, starting above self's own class would find tableInitWithFrame, which
    // sends initWithFrame:style: and would come back here without end.
    Id me = callSuper(self, "UITableView", msg::initWithFrame, frame);
    // From here on the returned object is used, not self; if it is null or has no table storage,
    // it is passed on untouched.
    auto* s = rt::asOrNull<UITableViewStorage>(me.get());
    if (!s) return me;
    s->style = style;
    s->separatorColor = separatorGrey(me);
    // Made here so that rows can be inserted as soon as the table exists, before any layout.
    s->wrapperView = newView(me, "UITableViewWrapperView", msg::bounds(me));
    msg::addSubview(me, s->wrapperView);
    msg::setBackgroundColor(me, style == UITableViewStyleGrouped ? rgb(me, 239, 239, 244)
                                                                 : msg::whiteColor(classOf(me, "UIColor")));
    return me;
}

// initWithFrame: makes a plain table through the designated initialiser.
Id tableInitWithFrame(id self, SEL, cg::CGRect frame) {
    // A send rather than a direct call, so a subclass's or replaced initWithFrame:style: also runs
    // for tables made this way.
    return msg::initWithFrame_style(self, frame, UITableViewStylePlain);
}

// The wrapper fills the table and its rows are stacked in it in order: a cell
// takes the table's row height, a section header or footer keeps its own height.
void tableLayoutSubviews(id self, SEL) {
    callSuper(self, "UITableView", msg::layoutSubviews);
    // A table with a data source asks it for its rows when first laid out.
    if (!table(self).loaded && table(self).dataSource) msg::reloadData(self);
    const cg::CGRect bounds = msg::bounds(self);
    rt::id wrapper = table(self).wrapperView.get();
    msg::setFrame(wrapper, bounds);
    rt::Class cellClass = classOf(self, "UITableViewCell");
    rt::Class headerClass = classOf(self, "UITableViewHeaderFooterView");
    // The top of the next row. With a row height of 50, a header of 48 sits at 0, the cells after
    // it at 48 and 98, and the next view at 148.
    double y = 0;
    for (const Id& v : msg::subviews(wrapper)) {
        double height = 0;
        // The class is tested with isKindOfClass, so subclasses of the cell and of the header
        // count too. Any other view in the wrapper keeps its frame and takes up no space.
        if (msg::isKindOfClass(v, cellClass)) {
            auto* c = rt::asOrNull<UITableViewCellStorage>(v.get());
            // A height the delegate gave for this row wins over the table's; zero or less means
            // none was given.
            height = c && c->rowHeight > 0 ? c->rowHeight : table(self).rowHeight;
        }
        else if (msg::isKindOfClass(v, headerClass))
            height = msg::frame(v).size.height;
        else
            continue;
        msg::setFrame(v, cg::CGRectMake(0, y, bounds.size.width, height));
        y += height;
    }
}

// --- UITableViewHeaderFooterView ------------------------------------------------------

// The designated initialiser: a background view (the platform's light grey,
// set by a send) under a content view that will hold the labels.
Id headerInitWithReuseIdentifier(id self, SEL, ns::Str reuseIdentifier) {
    // Goes to the superclass's initWithFrame:, since the header's own one sends
    // initWithReuseIdentifier: and would lead back here.
    Id me = callSuper(self, "UITableViewHeaderFooterView", msg::initWithFrame, cg::CGRectZero);
    auto* s = rt::asOrNull<UITableViewHeaderFooterViewStorage>(me.get());
    if (!s) return me;
    s->reuseIdentifier = std::move(reuseIdentifier);
    // Added before the content view, which therefore lies above it.
    s->backgroundView = newView(me, "_UITableViewHeaderFooterViewBackground");
    msg::addSubview(me, s->backgroundView);
    msg::setBackgroundColor(s->backgroundView, rgb(me, 247, 247, 247));
    s->contentView = newView(me, "_UITableViewHeaderFooterContentView");
    msg::addSubview(me, s->contentView);
    return me;
}

// The designated initialiser starts from an empty frame, so the wanted one is set afterwards.
Id headerInitWithFrame(id self, SEL, cg::CGRect frame) {
    Id me = msg::initWithReuseIdentifier(self, std::nullopt);
    msg::setFrame(me, frame);
    return me;
}

// The labels are made on first use and kept in _label and _detailLabel.
Id headerLabel(id self, const char* ivar) {
    // The ivar name chooses the label, and a second request returns the same object.
    if (Id existing = rt::ivarObject(self, ivar)) return existing;
    Id label = rt::make(classOf(self, "_UITableViewHeaderFooterViewLabel"));
    // Stored before it is added, so a request for the label made while it is being added finds
    // this one and does not make another.
    rt::setIvarObject(self, ivar, label);
    msg::addSubview(header(self).contentView, label);
    return label;
}

void headerLayoutSubviews(id self, SEL) {
    callSuper(self, "UITableViewHeaderFooterView", msg::layoutSubviews);
    const cg::CGRect bounds = msg::bounds(self);
    UITableViewHeaderFooterViewStorage& s = header(self);
    msg::setFrame(s.backgroundView, bounds);
    msg::setFrame(s.contentView, bounds);
    // Read from the ivar, because sending textLabel would create the label for an untitled header.
    // The margin is 15 on both sides: a width of 320 leaves 290 for the text.
    msg::setFrame(rt::ivarObject(self, "_label"), cg::CGRectMake(15, 0, bounds.size.width - 30, bounds.size.height));
}

// --- UITableViewCell -------------------------------------------------------------------

// The designated initialiser: a row-sized cell whose scroll view (made with
// init) holds the content view. Labels and the image view come on first use.
Id cellInitWithStyle(id self, SEL, long style, ns::Str reuseIdentifier) {
    // As in the table, the call goes above UITableViewCell, whose own initWithFrame: leads back to
    // this initialiser.
    Id me = callSuper(self, "UITableViewCell", msg::initWithFrame, kCellFrame);
    auto* s = rt::asOrNull<UITableViewCellStorage>(me.get());
    if (!s) return me;
    s->style = style;
    s->reuseIdentifier = std::move(reuseIdentifier);
    s->scrollView = rt::make(classOf(me, "UITableViewCellScrollView"));
    // The bounds are those of kCellFrame here; cellLayoutSubviews fits the scroll view and content
    // view again when the cell changes size.
    msg::setFrame(s->scrollView, msg::bounds(me));
    msg::addSubview(me, s->scrollView);
    s->contentView = newView(me, "UITableViewCellContentView", msg::bounds(me));
    msg::addSubview(s->scrollView, s->contentView);
    return me;
}

// initWithFrame: (and so init) makes a default-style cell; an empty frame
// leaves the row size.
Id cellInitWithFrame(id self, SEL, cg::CGRect frame) {
    Id me = msg::initWithStyle_reuseIdentifier(self, UITableViewCellStyleDefault, std::nullopt);
    // Both sides must be positive. A frame of 200 by 0 is ignored as a whole, its origin included.
    if (frame.size.width > 0 && frame.size.height > 0) msg::setFrame(me, frame);
    return me;
}

// The label goes into the content view, not the cell itself, and is stored first, so the layout
// and later requests find the same one.
Id cellTextLabel(id self, SEL) {
    UITableViewCellStorage& s = cell(self);
    if (!s.textLabel) {
        Id label = rt::make(classOf(self, "UITableViewLabel"));
        s.textLabel = label;
        msg::addSubview(s.contentView, label);
    }
    return s.textLabel;
}

// Only the Value1, Value2 and Subtitle styles have a detail label; Value1's is grey.
Id cellDetailTextLabel(id self, SEL) {
    UITableViewCellStorage& s = cell(self);
    // Null here also tells the layout, through the empty field, that the title may use the full
    // width.
    if (s.style == UITableViewCellStyleDefault) return {};
    if (!s.detailTextLabel) {
        Id label = rt::make(classOf(self, "UITableViewLabel"));
        s.detailTextLabel = label;
        // The other styles with a detail label keep the label class's own text colour.
        if (s.style == UITableViewCellStyleValue1) msg::setTextColor(label, rgb(self, 142, 142, 147));
        msg::addSubview(s.contentView, label);
    }
    return s.detailTextLabel;
}

// Every style but Value2 has an image view.
Id cellImageView(id self, SEL) {
    UITableViewCellStorage& s = cell(self);
    // The style is checked before anything is made, so asking a Value2 cell for its image view
    // leaves the cell unchanged.
    if (s.style == UITableViewCellStyleValue2) return {};
    if (!s.imageView) {
        Id view = newView(self, "UIImageView");
        s.imageView = view;
        msg::addSubview(s.contentView, view);
    }
    return s.imageView;
}

// The background view sits below everything else in the cell.
void cellSetBackgroundView(id self, SEL, id view) {
    UITableViewCellStorage& s = cell(self);
    // Setting the same view again neither moves it in the subview order nor resets its frame.
    if (s.backgroundView.get() == view) return;
    Id old = std::move(s.backgroundView);
    s.backgroundView = view;
    if (old) msg::removeFromSuperview(old);
    if (view) {
        // Index 0 puts it behind the scroll view, which the initialiser added earlier. The frame
        // is set at once, without waiting for a layout pass.
        msg::insertSubview_atIndex(self, view, 0);
        msg::setFrame(view, msg::bounds(self));
    }
}

// Lays out from storage: the getters, which apps and replacements use, are not sent.
void cellLayoutSubviews(id self, SEL) {
    // Splits the row from left to right into icon, labels and accessory, with gaps of 15 between
    // them and at both edges.
    callSuper(self, "UITableViewCell", msg::layoutSubviews);
    UITableViewCellStorage& s = cell(self);
    const cg::CGRect b = msg::bounds(self);
    msg::setFrame(s.backgroundView, b);
    msg::setFrame(s.scrollView, b);
    msg::setFrame(s.contentView, b);
    // The accessory's width plus the gap to its left; without an accessory the labels get that
    // space.
    const double accessory = s.accessoryView ? msg::frame(s.accessoryView).size.width + 15 : 0;
    // An image view with an image sits at the left, the labels after it.
    const bool icon = s.imageView && msg::image(s.imageView);
    // The left margin, the 29-point icon and a gap make 59. An image view without an image does
    // not move the labels.
    const double x = icon ? 15 + 29 + 15 : 15;
    // In a cell 320 wide with an icon and an accessory of 20, x is 59, accessory is 35 and w is
    // 211. The labels end at 270 and the accessory starts at 285.
    const double w = b.size.width - x - 15 - accessory, h = b.size.height;
    // Centred in the height: in a row of 50 the icon starts at 10.5.
    if (icon) msg::setFrame(s.imageView, cg::CGRectMake(15, (h - 29) / 2, 29, 29));
    if (s.accessoryView) {
        // The accessory keeps the size it came with; only its position is worked out here.
        const cg::CGSize a = msg::frame(s.accessoryView).size;
        msg::setFrame(s.accessoryView, cg::CGRectMake(b.size.width - 15 - a.width, (h - a.height) / 2, a.width, a.height));
    }
    if (!s.detailTextLabel) {
        // With no detail label made yet, the title takes the whole area between icon and
        // accessory.
        msg::setFrame(s.textLabel, cg::CGRectMake(x, 0, w, h));
    } else if (s.style == UITableViewCellStyleSubtitle) {
        // Subtitle stacks the two labels, each with half the height and the full width.
        msg::setFrame(s.textLabel, cg::CGRectMake(x, 0, w, h / 2));
        msg::setFrame(s.detailTextLabel, cg::CGRectMake(x, h / 2, w, h / 2));
    } else {
        // The remaining styles put them side by side. With x at 15 and w at 290, the title runs
        // from 15 to 160 and the detail from 160 to 305.
        msg::setFrame(s.textLabel, cg::CGRectMake(x, 0, w / 2, h));
        msg::setFrame(s.detailTextLabel, cg::CGRectMake(x + w / 2, 0, w / 2, h));
    }
}

// --- cell internals ------------------------------------------------------------------

// The platform's red button with a "Delete" title label held in _titleLabel.
Id deleteButtonInitWithFrame(id self, SEL, cg::CGRect frame) {
    // The label starts with an empty frame; the button's layout stretches it over the whole
    // button.
    Id me = callSuper(self, "UITableViewCellDeleteConfirmationButton", msg::initWithFrame, frame);
    if (!me) return me;
    Id label = newView(me, "UILabel");
    msg::setText(label, std::string("Delete"));
    msg::setTextColor(label, msg::whiteColor(classOf(me, "UIColor")));
    // The name must match the ivar declared at registration, since the layout finds the label by
    // it.
    rt::setIvarObject(me, "_titleLabel", label);
    msg::addSubview(me, label);
    msg::setBackgroundColor(me, rgb(me, 255, 59, 48));
    return me;
}

void deleteButtonLayoutSubviews(id self, SEL) {
    callSuper(self, "UITableViewCellDeleteConfirmationButton", msg::layoutSubviews);
    msg::setFrame(rt::ivarObject(self, "_titleLabel"), msg::bounds(self));
}

// --- address book ----------------------------------------------------------------------

Id contactHeaderInitWithFrame(id self, SEL, cg::CGRect frame) {
    Id me = callSuper(self, "ABContactHeaderView", msg::initWithFrame, frame);
    if (!me) return me;
    // Unlike a table header's labels, both are made at once, so the ivars are filled when the
    // initialiser returns. The tagline is added last and lies above the name where they overlap.
    for (const char* ivar : {"_nameLabel", "_taglineLabel"}) {
        Id label = newView(me, "UILabel");
        rt::setIvarObject(me, ivar, label);
        msg::addSubview(me, label);
    }
    return me;
}

}  // namespace

// Runs before any table is made, because the functions above look their classes up by name. A
// builder with no methods chained to it gives a class that inherits all its behaviour.
void registerTableClasses(rt::Runtime& rt) {
    // The setters only store. setRowHeight: turns anything not above zero into kTableRowHeight, so
    // the heights it stores are positive, and a new one shows at the next layout.
    rt::ClassBuilder::withStorage<UITableViewStorage>(rt, "UITableView", "UIView")
        .method(msg::initWithFrame_style, tableInitWithFrameStyle)
        .method(msg::initWithFrame, tableInitWithFrame)
        .method(msg::layoutSubviews, tableLayoutSubviews)
        // Own on the device (it also updates the table's background view).
        .method(msg::setBackgroundColor,
                [](id self, SEL, id c) { callSuper(self, "UITableView", msg::setBackgroundColor, c); })
        .method(msg::style, [](id self, SEL) { return table(self).style; })
        .method(msg::separatorColor, [](id self, SEL) { return table(self).separatorColor; })
        .method(msg::rowHeight, [](id self, SEL) { return table(self).rowHeight; })
        .method(msg::setRowHeight, [](id self, SEL, double h) { table(self).rowHeight = h > 0 ? h : kTableRowHeight; })
        .method(msg::setSeparatorColor, [](id self, SEL, id c) { table(self).separatorColor = c; })
        .method(msg::sectionIndexColor, [](id self, SEL) { return table(self).sectionIndexColor; })
        .method(msg::setSectionIndexColor, [](id self, SEL, id c) { table(self).sectionIndexColor = c; })
        // The private setter stores the same colour; the public one does not go through it.
        .method(msg::_setSectionIndexColor, [](id self, SEL, id c) { table(self).sectionIndexColor = c; })
        .method(msg::sectionIndexBackgroundColor, [](id self, SEL) { return table(self).sectionIndexBackgroundColor; })
        .method(msg::setSectionIndexBackgroundColor,
                [](id self, SEL, id c) { table(self).sectionIndexBackgroundColor = c; })
        .method(msg::tableHeaderBackgroundColor, [](id self, SEL) { return table(self).tableHeaderBackgroundColor; })
        .method(msg::setTableHeaderBackgroundColor,
                [](id self, SEL, id c) { table(self).tableHeaderBackgroundColor = c; });

    rt::ClassBuilder(rt, "UITableViewWrapperView", "UIView");
    // Inherits the table's storage and methods, which is why the table's functions name their
    // class when they call super.
    rt::ClassBuilder(rt, "UIPickerTableView", "UITableView");

    // The index has colours of its own: the table's section index setters store theirs in the
    // table and do not pass them on.
    rt::ClassBuilder::withStorage<UITableViewIndexStorage>(rt, "UITableViewIndex", "UIControl")
        .method(msg::indexColor, [](id self, SEL) { return tableIndex(self).indexColor; })
        .method(msg::setIndexColor, [](id self, SEL, id c) { tableIndex(self).indexColor = c; })
        .method(msg::indexBackgroundColor, [](id self, SEL) { return tableIndex(self).indexBackgroundColor; })
        .method(msg::setIndexBackgroundColor, [](id self, SEL, id c) { tableIndex(self).indexBackgroundColor = c; });

    // The background insertCell gives to cells of grouped tables. White and the separator grey are
    // only its defaults.
    rt::ClassBuilder::withStorage<UIGroupTableViewCellBackgroundStorage>(rt, "UIGroupTableViewCellBackground",
                                                                         "UIView")
        .method(msg::initWithFrame,
                [](id self, SEL, cg::CGRect frame) {
                    Id me = callSuper(self, "UIGroupTableViewCellBackground", msg::initWithFrame, frame);
                    if (auto* s = rt::asOrNull<UIGroupTableViewCellBackgroundStorage>(me.get())) {
                        s->fillColor = msg::whiteColor(classOf(me, "UIColor"));
                        s->separatorColor = separatorGrey(me);
                    }
                    return me;
                })
        // The cell's own background colour, when it was given one, fills it.
        .method(msg::_fillColor,
                [](id self, SEL) {
                    // When this view is a cell's background view, its superview is that cell.
                    // Under any other superview the cast gives null and the stored fill is used.
                    // The colour is looked up on each call, so a later change of the cell's colour
                    // is seen.
                    auto* c = rt::asOrNull<UITableViewCellStorage>(groupBackground(self).superview);
                    return c && c->backgroundColor ? c->backgroundColor : groupBackground(self).fillColor;
                })
        .method(msg::_separatorColor, [](id self, SEL) { return groupBackground(self).separatorColor; });

    rt::ClassBuilder(rt, "_UITableViewHeaderFooterContentView", "UIView");
    rt::ClassBuilder(rt, "_UITableViewHeaderFooterViewBackground", "UIView");
    rt::ClassBuilder(rt, "_UITableViewHeaderFooterViewLabel", "UILabel");
    // The labels are ivars and the other views are in storage; headerLabel and the layout use the
    // same two names, which have to stay in step.
    rt::ClassBuilder::withStorage<UITableViewHeaderFooterViewStorage>(rt, "UITableViewHeaderFooterView", "UIView")
        .ivar("_label")
        .ivar("_detailLabel")
        .method(msg::initWithReuseIdentifier, headerInitWithReuseIdentifier)
        .method(msg::initWithFrame, headerInitWithFrame)
        .method(msg::layoutSubviews, headerLayoutSubviews)
        .method(msg::reuseIdentifier, [](id self, SEL) { return header(self).reuseIdentifier; })
        .method(msg::textLabel, [](id self, SEL) { return headerLabel(self, "_label"); })
        .method(msg::detailTextLabel, [](id self, SEL) { return headerLabel(self, "_detailLabel"); })
        .method(msg::contentView, [](id self, SEL) { return header(self).contentView; })
        .method(msg::backgroundView, [](id self, SEL) { return header(self).backgroundView; });

    rt::ClassBuilder(rt, "UITableViewCellScrollView", "UIView");
    rt::ClassBuilder(rt, "UITableViewCellContentView", "UIView");
    rt::ClassBuilder(rt, "UITableViewLabel", "UILabel");
    // The accessory, selection and setReuseIdentifier: methods of this class are added by
    // addTableDataMethods.
    rt::ClassBuilder::withStorage<UITableViewCellStorage>(rt, "UITableViewCell", "UIView")
        .method(msg::initWithStyle_reuseIdentifier, cellInitWithStyle)
        .method(msg::initWithFrame, cellInitWithFrame)
        .method(msg::layoutSubviews, cellLayoutSubviews)
        // Own on the device (it passes the colour on to UIView's).
        .method(msg::setBackgroundColor,
                [](id self, SEL, id c) { callSuper(self, "UITableViewCell", msg::setBackgroundColor, c); })
        .method(msg::reuseIdentifier, [](id self, SEL) { return cell(self).reuseIdentifier; })
        .method(msg::contentView, [](id self, SEL) { return cell(self).contentView; })
        .method(msg::backgroundView, [](id self, SEL) { return cell(self).backgroundView; })
        .method(msg::setBackgroundView, cellSetBackgroundView)
        .method(msg::textLabel, cellTextLabel)
        .method(msg::detailTextLabel, cellDetailTextLabel)
        .method(msg::imageView, cellImageView)
        // The old cell-wide text colour: the title label's, asked by a send; none
        // before the label exists.
        .method(msg::textColor, [](id self, SEL) { return msg::textColor(cell(self).textLabel); })
        .method(msg::selectionTintColor, [](id self, SEL) { return cell(self).selectionTintColor; })
        .method(msg::setSelectionTintColor, [](id self, SEL, id c) { cell(self).selectionTintColor = c; });

    rt::ClassBuilder(rt, "UITableViewCellDeleteConfirmationButton", "UIView")
        .ivar("_titleLabel")
        .method(msg::initWithFrame, deleteButtonInitWithFrame)
        .method(msg::layoutSubviews, deleteButtonLayoutSubviews);

    rt::ClassBuilder(rt, "UIPickerView", "UIView");
    rt::ClassBuilder(rt, "_UIDatePickerView", "UIPickerView");

    // The colours are asked of UIColor on each call; the provider keeps no state.
    rt::ClassBuilder(rt, "ABStyleProvider", "NSObject")
        .method(msg::membersBackgroundColor,
                [](id self, SEL) { return msg::whiteColor(classOf(self, "UIColor")); })
        .method(msg::memberNameTextColor, [](id self, SEL) { return msg::blackColor(classOf(self, "UIColor")); });

    rt::ClassBuilder(rt, "ABContactHeaderView", "UIView")
        .ivar("_nameLabel")
        .ivar("_taglineLabel")
        .method(msg::initWithFrame, contactHeaderInitWithFrame);

    // Last, because it looks up UITableView and UITableViewCell by name, and both must be
    // registered by then.
    addTableDataMethods(rt);
}

// Null when t is not a table.
rt::Id tableWrapperView(rt::id t) {
    auto* s = rt::asOrNull<UITableViewStorage>(t);
    return s ? s->wrapperView : rt::Id();
}

// Appends the cell, so the order of the calls is the order of the rows. It does not enter the cell
// in the table's rows; only reloadData does, and cellAt and tapRow find only those.
void insertCell(rt::id t, rt::id c) {
    auto* s = rt::asOrNull<UITableViewStorage>(t);
    if (!s || !c) return;
    // A background view the cell already has is kept; plain tables add none.
    if (s->style == UITableViewStyleGrouped && !msg::backgroundView(c))
        msg::setBackgroundView(c, newView(t, "UIGroupTableViewCellBackground"));
    msg::addSubview(s->wrapperView, c);
    msg::setNeedsLayout(t);
}

// Takes its place in the same stack as the cells. The layout keeps the view's height, so the
// caller must set it.
void insertHeaderFooter(rt::id t, rt::id view) {
    auto* s = rt::asOrNull<UITableViewStorage>(t);
    if (!s || !view) return;
    msg::addSubview(s->wrapperView, view);
    msg::setNeedsLayout(t);
}


}  // namespace ui
