#include "tweak/uikit/tables.h"

#include "colour/colour_math.h"
#include "colour/image_ops.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/controls/messages.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/tables/messages.h"
#include "platform/uikit/text/messages.h"
#include "tweak/core/derived_colours.h"
#include "tweak/core/state.h"
#include "tweak/uikit/view_facts.h"
#include "tweak/uikit/view_rules.h"

namespace tintara {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

// The classes are looked up by name at use because a process may lack them;
// SBLockScreenNotificationTableView, for one, belongs to SpringBoard.
const ClassRef kTintaraHeader{"TintaraHeader"};
const ClassRef kSBLockScreenNotificationTableView{"SBLockScreenNotificationTableView"};
const ClassRef kUIPickerTableView{"UIPickerTableView"};
const ClassRef kUIButton{"UIButton"};

bool inSpringBoard(id self) { return state(self).isSpringBoard; }

Id tableBackground(id self) { return primaryShifted(state(self), kTableBackgroundLighten, kTableBackgroundDarken); }
Id separator(id self) { return primaryShifted(state(self), kSeparatorLighten, kSeparatorDarken); }
// Darkened for every primary colour, unlike the two shifts above, which go lighter when the
// primary colour wants light text.
Id headerBackground(id self) { return colour::darken(palette(self).primary, kHeaderBackgroundDarken); }

// The platform's shared clear colour. Only that very object counts as clear: a
// transparent colour made otherwise does not.
Id clearColour(id self) { return msg::clearColor(ui::UIColorClass(self)); }
// Null does not count as clear, so callers that treat both alike test for null themselves.
bool isClear(id self, id c) { return c && c == clearColour(self).get(); }

// A class test by identity; a class that the process lacks matches nothing.
bool isExactly(id obj, rt::Class cls) { return cls && msg::class_(obj) == cls; }

// Tables whose background stays as given: SpringBoard's lock-screen list
// (subclasses too) and a picker's own table (that class only).
bool keepsOwnTableBackground(id table) {
    State& st = state(table);
    return msg::isKindOfClass(table, kSBLockScreenNotificationTableView.get(st)) ||
           isExactly(table, kUIPickerTableView.get(st));
}

// In SpringBoard or on a cell tagged 199 the cell keeps what the platform gives it.
bool cellKept(id cell) { return inSpringBoard(cell) || hasExemptTag(cell); }

void recolourLabelText(id label) {
    // An attributed string carries colours of its own for each run, so the text colour alone is
    // not enough; the attributed text is read back, recoloured and stored again.
    msg::setTextColor(label, palette(label).text);
    msg::setAttributedText(label, recolorAttributedString(msg::attributedText(label)));
}

// --- grouped cell backgrounds -----------------------------------------------------------

// Hidden under a TintaraHeader (two levels up); the platform's fill in a cell
// tagged 199; primary everywhere else.
Id groupFillColor(id self, SEL cmd) {
    State& st = state(self);
    // The view sits in the cell, and the cell in the candidate header: with TintaraHeader > cell >
    // self the test below looks at the first of these. Only that exact class matches, not a
    // subclass.
    Id cell = msg::superview(self);
    if (isExactly(msg::superview(cell), kTintaraHeader.get(st))) {
        // A getter with a side effect: the view is hidden when the platform asks for its fill, and
        // the colour returned then no longer shows.
        msg::setHidden(self, true);
        return UIGroupTableViewCellBackground_fillColor.saved(self, cmd);
    }
    if (hasExemptTag(cell)) return UIGroupTableViewCellBackground_fillColor.saved(self, cmd);
    return st.palette.primary;
}

Id groupSeparatorColor(id self, SEL) { return separator(self); }
Id groupBackgroundColor(id self, SEL) { return palette(self).primary; }
void groupSetBackgroundColor(id self, SEL cmd, id) {
    UIGroupTableViewCellBackground_setBackgroundColor.saved(self, cmd, palette(self).primary);
}

// --- section index ----------------------------------------------------------------------

Id indexColor(id self, SEL) { return palette(self).text; }
// tableLayoutSubviews sends the same pair to the table: text for the index and primary behind it.
Id indexBackgroundColor(id self, SEL) { return palette(self).primary; }

// --- headers and footers ------------------------------------------------------------------

Id headerFooterInit(id self, SEL cmd) {
    Id view = UITableViewHeaderFooterView_init.saved(self, cmd);
    id colour = palette(view).text;
    // The two ivars reach the labels the view already has; the textLabel send covers a label that
    // the accessor makes on demand.
    msg::setTextColor(rt::ivarObject(view, "_label"), colour);
    msg::setTextColor(rt::ivarObject(view, "_detailLabel"), colour);
    msg::setTextColor(msg::textLabel(view), colour);
    return view;
}

void headerContentLayoutSubviews(id self, SEL cmd) {
    UITableViewHeaderFooterContentView_layoutSubviews.saved(self, cmd);
    if (inSpringBoard(self)) return;
    // The getter is replaced below and gives primary for any background that exists, but it keeps
    // null as null, so this still tells whether there is one.
    if (msg::backgroundColor(self)) msg::setBackgroundColor(self, palette(self).primary);
}

// A content view without a background keeps none.
void headerContentSetBackgroundColor(id self, SEL cmd, id c) {
    // get() turns the palette colour into a plain id so that both arms of the conditional have one
    // type. With null from the caller, null is stored.
    UITableViewHeaderFooterContentView_setBackgroundColor.saved(
        self, cmd, c && !inSpringBoard(self) ? palette(self).primary.get() : c);
}

Id headerContentBackgroundColor(id self, SEL cmd) {
    Id c = UITableViewHeaderFooterContentView_backgroundColor.saved(self, cmd);
    if (c && !inSpringBoard(self)) return palette(self).primary;
    return c;
}

// The current background, read by a send before the call, decides: absent or
// clear stays as the caller wants, anything else becomes the header colour.
void headerBackgroundSetBackgroundColor(id self, SEL cmd, id c) {
    Id current = msg::backgroundColor(self);
    // Traced from a view without a background: a first call with grey stores grey, and the next
    // call or layout finds grey and stores the darkened primary. Once there is such a colour,
    // passing null or clear does not remove it, since the header colour is stored instead.
    if (current && !isClear(self, current)) {
        UITableViewHeaderFooterViewBackground_setBackgroundColor.saved(self, cmd, headerBackground(self));
        return;
    }
    UITableViewHeaderFooterViewBackground_setBackgroundColor.saved(self, cmd, c);
}

void headerBackgroundLayoutSubviews(id self, SEL cmd) {
    UITableViewHeaderFooterViewBackground_layoutSubviews.saved(self, cmd);
    Id current = msg::backgroundColor(self);
    if (current && !isClear(self, current)) msg::setBackgroundColor(self, headerBackground(self));
}

void headerLabelDidMoveToSuperview(id self, SEL cmd) {
    UITableViewHeaderFooterViewLabel_didMoveToSuperview.saved(self, cmd);
    msg::setTextColor(self, palette(self).text);
}

// --- the wrapper view ------------------------------------------------------------------------

Id wrapperBackgroundColor(id self, SEL cmd) {
    Id c = UITableViewWrapperView_backgroundColor.saved(self, cmd);
    // Returning null or clear as it is lets the layout replacement below, which reads through this
    // getter, tell an empty wrapper from a filled one.
    if (!c || isClear(self, c)) return c;
    return palette(self).primary;
}

void wrapperLayoutSubviews(id self, SEL cmd) {
    UITableViewWrapperView_layoutSubviews.saved(self, cmd);
    Id c = msg::backgroundColor(self);
    if (!c || isClear(self, c)) return;
    msg::setBackgroundColor(self, palette(self).primary);
}

// --- tables ------------------------------------------------------------------------------------

void tableSetSectionIndexColorPrivate(id self, SEL cmd, id c) {
    UITableView__setSectionIndexColor.saved(self, cmd, inSpringBoard(self) ? c : palette(self).primary.get());
}

// The sends below reach the table's own replacements, which substitute the same colours.
Id tableInitWithFrame(id self, SEL cmd, cg::CGRect frame) {
    Id table = UITableView_initWithFrame.saved(self, cmd, frame);
    // A failed initialiser gives null, which must not reach the state lookup or the sends below.
    if (!table) return table;
    State& st = state(table);
    if (st.isSpringBoard || msg::isKindOfClass(table, kSBLockScreenNotificationTableView.get(st))) return table;
    msg::setSectionIndexBackgroundColor(table, st.palette.text);
    // A picker's table misses out on the background only; its separators and index are still
    // coloured. tableSetBackgroundColor makes the same exception for later calls.
    if (!isExactly(table, kUIPickerTableView.get(st))) msg::setBackgroundColor(table, tableBackground(table));
    msg::setSeparatorColor(table, separator(table));
    return table;
}

void tableLayoutSubviews(id self, SEL cmd) {
    UITableView_layoutSubviews.saved(self, cmd);
    if (inSpringBoard(self)) return;
    // Neither of these setters is replaced in this file, so the colours go out as written. They
    // are sent at each layout, which undoes colours the app has set since.
    msg::setSectionIndexBackgroundColor(self, palette(self).primary);
    msg::setSectionIndexColor(self, palette(self).text);
}

void tableSetSeparatorColor(id self, SEL cmd, id c) {
    UITableView_setSeparatorColor.saved(self, cmd, inSpringBoard(self) ? Id(c) : separator(self));
}

void tableSetBackgroundColor(id self, SEL cmd, id c) {
    // The caller's colour goes through unchanged for these tables, null included; for other tables
    // null too becomes the shifted primary.
    if (inSpringBoard(self) || keepsOwnTableBackground(self)) {
        UITableView_setBackgroundColor.saved(self, cmd, c);
        return;
    }
    UITableView_setBackgroundColor.saved(self, cmd, tableBackground(self));
}

void tableSetTableHeaderBackgroundColor(id self, SEL cmd, id c) {
    UITableView_setTableHeaderBackgroundColor.saved(self, cmd, inSpringBoard(self) ? c : palette(self).primary.get());
}

// --- address book ---------------------------------------------------------------------------------

Id membersBackgroundColor(id self, SEL) { return palette(self).primary; }
Id memberNameTextColor(id self, SEL) { return palette(self).text; }

Id contactHeaderBackgroundColor(id self, SEL) { return palette(self).primary; }

void contactHeaderDidMoveToSuperview(id self, SEL cmd) {
    ABContactHeaderView_didMoveToSuperview.saved(self, cmd);
    // The labels are reached by ivar name, so these strings have to match the platform's ivars
    // exactly.
    recolourLabelText(rt::ivarObject(self, "_nameLabel"));
    recolourLabelText(rt::ivarObject(self, "_taglineLabel"));
    msg::setBackgroundColor(self, palette(self).primary);
}

// --- date picker ----------------------------------------------------------------------------------

void datePickerDidMoveToSuperview(id self, SEL cmd) {
    UIDatePickerView_didMoveToSuperview.saved(self, cmd);
    msg::setBackgroundColor(self, palette(self).primary);
}

// --- delete button --------------------------------------------------------------------------------

// The button always carries the ExemptTag, so the view rules pass it by; its
// title, tagged too, stays white.
long deleteButtonTag(id, SEL) { return kExemptTag; }

void deleteButtonSetTag(id self, SEL cmd, long) {
    // The stored tag is kept equal to the one the getter reports, whatever the caller asks for.
    UITableViewCellDeleteConfirmationButton_setTag.saved(self, cmd, kExemptTag);
}

void deleteButtonLayoutSubviews(id self, SEL cmd) {
    UITableViewCellDeleteConfirmationButton_layoutSubviews.saved(self, cmd);
    Id title = rt::ivarObject(self, "_titleLabel");
    // The tag goes on before the colour, so that a text colour rule which looks at the tag already
    // finds the title exempt when white arrives.
    msg::setTag(title, kExemptTag);
    msg::setTextColor(title, msg::whiteColor(ui::UIColorClass(self)));
}

// --- the cell's scroll view ---------------------------------------------------------------------------

// Buttons directly in the scroll view get their background image tinted with
// secondary; deeper views and other subviews are left alone.
void cellScrollViewLayoutSubviews(id self, SEL cmd) {
    UITableViewCellScrollView_layoutSubviews.saved(self, cmd);
    rt::Class button = kUIButton.get(state(self));
    for (const Id& v : msg::subviews(self)) {
        if (!msg::isKindOfClass(v, button)) continue;
        // The image read is the one for the button's current state, but the tinted one is stored
        // for the normal state. This repeats at each layout, so an image tinted earlier is tinted
        // again.
        Id tinted = colour::colorWithColor(msg::currentBackgroundImage(v), palette(self).secondary);
        msg::setBackgroundImage_forState(v, tinted, ui::UIControlStateNormal);
    }
}

Id cellScrollViewInit(id self, SEL cmd) {
    Id view = UITableViewCellScrollView_init.saved(self, cmd);
    if (!inSpringBoard(self)) msg::setBackgroundColor(view, clearColour(self));
    return view;
}

void cellScrollViewDidMoveToSuperview(id self, SEL cmd) {
    UITableViewCellScrollView_didMoveToSuperview.saved(self, cmd);
    // The scroll view lies over the cell's background, so it has to be clear for the primary
    // colour to show. The shared clear object is used, the one isClear recognises.
    if (!inSpringBoard(self)) msg::setBackgroundColor(self, clearColour(self));
}

// --- cells ---------------------------------------------------------------------------------------------

// The content view is made see-through at every call, in SpringBoard and on exempt cells too.
Id cellContentView(id self, SEL cmd) {
    Id view = UITableViewCell_contentView.saved(self, cmd);
    // A colour the app puts on the content view lasts until the next request for it, and the
    // cell's own background shows through.
    msg::setBackgroundColor(view, clearColour(self));
    return view;
}

void cellSetBackgroundColor(id self, SEL cmd, id c) {
    UITableViewCell_setBackgroundColor.saved(self, cmd, cellKept(self) ? c : palette(self).primary.get());
}

void cellDidMoveToSuperview(id self, SEL cmd) {
    UITableViewCell_didMoveToSuperview.saved(self, cmd);
    recolorTableCell(self);
}

Id cellInit(id self, SEL cmd) {
    Id cell = UITableViewCell_init.saved(self, cmd);
    // A new view has tag 0 unless its initialiser sets one, so a tag given later is not seen here;
    // the other cell getters and setters test it again.
    if (!cell || cellKept(cell)) return cell;
    Id clear = clearColour(cell);
    // This send goes through cellTextLabel, which has already coloured the title and cleared its
    // background. detailTextLabel is not replaced in this file, so the detail label depends on the
    // lines below.
    Id title = msg::textLabel(cell);
    msg::setTextColor(title, palette(cell).text);
    Id detail = msg::detailTextLabel(cell);
    msg::setTextColor(detail, palette(cell).text);
    msg::setBackgroundColor(title, clear);
    msg::setBackgroundColor(detail, clear);
    recolorTableCell(cell);
    return cell;
}

Id cellSelectionTintColor(id self, SEL cmd) {
    if (cellKept(self)) return UITableViewCell_selectionTintColor.saved(self, cmd);
    return colour::lighten(palette(self).primary, kSelectionLighten);
}

// The title is recoloured at every call, its attributed text included, so colours
// an app put into an attributed title go the next time the label is asked for.
Id cellTextLabel(id self, SEL cmd) {
    // The original is called even for kept cells, since it supplies the label; only the
    // recolouring is left out for them.
    Id label = UITableViewCell_textLabel.saved(self, cmd);
    if (cellKept(self)) return label;
    recolourLabelText(label);
    msg::setBackgroundColor(label, clearColour(self));
    return label;
}

Id cellBackgroundColor(id self, SEL cmd) {
    // Kept cells must report their true colour, because cellSetBackgroundColor stores the caller's
    // colour for them.
    if (cellKept(self)) return UITableViewCell_backgroundColor.saved(self, cmd);
    return palette(self).primary;
}

Id cellTextColor(id self, SEL cmd) {
    if (cellKept(self)) return UITableViewCell_textColor.saved(self, cmd);
    return palette(self).text;
}

}  // namespace

Replacement<rt::Id()> UIGroupTableViewCellBackground_fillColor{groupFillColor};
Replacement<rt::Id()> UIGroupTableViewCellBackground_separatorColor{groupSeparatorColor};
Replacement<rt::Id()> UIGroupTableViewCellBackground_backgroundColor{groupBackgroundColor};
Replacement<void(rt::id)> UIGroupTableViewCellBackground_setBackgroundColor{groupSetBackgroundColor};

Replacement<rt::Id()> UITableViewIndex_indexColor{indexColor};
Replacement<rt::Id()> UITableViewIndex_indexBackgroundColor{indexBackgroundColor};

Replacement<rt::Id()> UITableViewHeaderFooterView_init{headerFooterInit};

Replacement<void()> UITableViewHeaderFooterContentView_layoutSubviews{headerContentLayoutSubviews};
Replacement<void(rt::id)> UITableViewHeaderFooterContentView_setBackgroundColor{headerContentSetBackgroundColor};
Replacement<rt::Id()> UITableViewHeaderFooterContentView_backgroundColor{headerContentBackgroundColor};

Replacement<rt::Id()> UITableViewWrapperView_backgroundColor{wrapperBackgroundColor};
Replacement<void()> UITableViewWrapperView_layoutSubviews{wrapperLayoutSubviews};

Replacement<void(rt::id)> UITableView__setSectionIndexColor{tableSetSectionIndexColorPrivate};
Replacement<rt::Id(cg::CGRect)> UITableView_initWithFrame{tableInitWithFrame};
Replacement<void()> UITableView_layoutSubviews{tableLayoutSubviews};
Replacement<void(rt::id)> UITableView_setSeparatorColor{tableSetSeparatorColor};
Replacement<void(rt::id)> UITableView_setBackgroundColor{tableSetBackgroundColor};
Replacement<void(rt::id)> UITableView_setTableHeaderBackgroundColor{tableSetTableHeaderBackgroundColor};

Replacement<void(rt::id)> UITableViewHeaderFooterViewBackground_setBackgroundColor{headerBackgroundSetBackgroundColor};
Replacement<void()> UITableViewHeaderFooterViewBackground_layoutSubviews{headerBackgroundLayoutSubviews};

Replacement<rt::Id()> ABStyleProvider_membersBackgroundColor{membersBackgroundColor};
Replacement<rt::Id()> ABStyleProvider_memberNameTextColor{memberNameTextColor};

Replacement<rt::Id()> ABContactHeaderView_backgroundColor{contactHeaderBackgroundColor};
Replacement<void()> ABContactHeaderView_didMoveToSuperview{contactHeaderDidMoveToSuperview};

Replacement<void()> UITableViewHeaderFooterViewLabel_didMoveToSuperview{headerLabelDidMoveToSuperview};

Replacement<void()> UIDatePickerView_didMoveToSuperview{datePickerDidMoveToSuperview};

Replacement<long()> UITableViewCellDeleteConfirmationButton_tag{deleteButtonTag};
Replacement<void(long)> UITableViewCellDeleteConfirmationButton_setTag{deleteButtonSetTag};
Replacement<void()> UITableViewCellDeleteConfirmationButton_layoutSubviews{deleteButtonLayoutSubviews};

Replacement<void()> UITableViewCellScrollView_layoutSubviews{cellScrollViewLayoutSubviews};
Replacement<rt::Id()> UITableViewCellScrollView_init{cellScrollViewInit};
Replacement<void()> UITableViewCellScrollView_didMoveToSuperview{cellScrollViewDidMoveToSuperview};

Replacement<rt::Id()> UITableViewCell_contentView{cellContentView};
Replacement<void(rt::id)> UITableViewCell_setBackgroundColor{cellSetBackgroundColor};
Replacement<void()> UITableViewCell_didMoveToSuperview{cellDidMoveToSuperview};
Replacement<rt::Id()> UITableViewCell_init{cellInit};
Replacement<rt::Id()> UITableViewCell_selectionTintColor{cellSelectionTintColor};
Replacement<rt::Id()> UITableViewCell_textLabel{cellTextLabel};
// This has to stay above the constant below, whose initialiser takes it as an argument: objects at
// namespace scope in one file are initialised in the order of their definitions.
Replacement<rt::Id()> UITableViewCell_backgroundColor{cellBackgroundColor};
// In SpringBoard a cell keeps its colour without a send (cellKept).
[[maybe_unused]] const bool kCellBackgroundPassesThrough =
    passesBackgroundThroughInSpringBoard(UITableViewCell_backgroundColor);
Replacement<rt::Id()> UITableViewCell_textColor{cellTextColor};

}  // namespace tintara
