/*
 * Builds the content of alerts and action sheets and lays it out by fixed measures. A base content
 * view stacks labels and text fields; the alert version adds a background view and buttons, the
 * sheet version a blur and a table with a cell for each title. Initializers make the fixed parts,
 * adding a button asks for layout, and the layout pass sets the frames. UIActionSheet keeps its
 * own titles and creates its content view when first shown. The functions at the end build an
 * alert's content in one call and report parts for inspection.
 */
#include "platform/uikit/modal/modal.h"

#include <algorithm>
#include <cmath>

#include "platform/host/process.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/cgcontext.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/images/uiimage.h"
#include "platform/uikit/tables/tables.h"
#include "platform/uikit/text/label.h"

namespace ui {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

// The device's measures, in points.
constexpr double kAlertWidth = 270;
// Space at both sides of labels and fields, and above the first of them.
constexpr double kMargin = 16;
constexpr double kLabelHeight = 20;
// Added below each label, so label tops are 24 points apart: 16, 40, 64.
constexpr double kLabelSpacing = 4;
constexpr double kFieldHeight = 30;
// Added once between labels and fields, and again below each field.
constexpr double kFieldSpacing = 8;
constexpr double kButtonHeight = 44;
// Half a point is one pixel on a screen of scale 2.
constexpr double kSeparatorWidth = 0.5;
// Gap to the left, to the right and below the content view inside the sheet.
constexpr double kSheetInset = 8;
// The sheet sizes its content view with this and the content view places its rows by it, so both
// layouts depend on the same value.
constexpr double kRowHeight = 44;
// _UIBackdropView styles: the light blur of alerts and sheets.
constexpr long kLightBlurStyle = 2010;
constexpr long kCentred = 1;  // NSTextAlignmentCenter
constexpr const char* kCellReuseIdentifier = "_UIModalItemTableViewCell";

// Looks the class up in the runtime of an existing object, so that new parts belong to the same
// runtime as the view they are made for.
rt::Class classOf(id of, const char* name) { return rt::runtimeOf(of).lookUpClass(name); }

// The initializer is sent as a message, so an override such as UIAlertButton's runs here too.
Id newView(id of, const char* className, cg::CGRect frame = cg::CGRectZero) {
    return msg::initWithFrame(msg::alloc(classOf(of, className)), frame);
}

double maxY(const cg::CGRect& r) { return r.origin.y + r.size.height; }

// --- NSIndexPath ------------------------------------------------------------------

NSIndexPathStorage& indexPath(id self) { return rt::as<NSIndexPathStorage>(self); }

// As a class method it receives the class itself, and allocating from that gives a subclass its
// own instances. Row and section are stored without a range check.
Id indexPathForRow(id cls, SEL, long row, long section) {
    Id path = msg::init(msg::alloc(cls));
    indexPath(path).row = row;
    indexPath(path).section = section;
    return path;
}

// --- _UIModalItemContentView --------------------------------------------------------

UIModalItemContentStorage& content(id self) { return rt::as<UIModalItemContentStorage>(self); }

// The accessors are plain properties: the getter answers what the setter stored.
template <rt::Id UIModalItemContentStorage::*Part>
Id getPart(id self, SEL) {
    return content(self).*Part;
}
// The pointer to member is a template argument, so each property gets a plain function of its own
// to register. Setting a part does not put it into a view; the caller adds it as a subview.
template <rt::Id UIModalItemContentStorage::*Part>
void setPart(id self, SEL, id part) {
    content(self).*Part = part;
}

// Labels, then fields, from the top, each asked of the content view by a send.
void contentLayoutSubviews(id self, SEL) {
    // The superclass goes first, so the frames set below are the ones that stand.
    callSuper(self, "_UIModalItemContentView", msg::layoutSubviews);
    // The margin is taken off both sides: an alert 270 points wide leaves 238 for labels and
    // fields.
    const double width = msg::bounds(self).size.width - 2 * kMargin;
    double y = kMargin;
    for (const rt::Message<Id()>* getter : {&msg::titleLabel, &msg::subtitleLabel, &msg::messageLabel}) {
        Id label = (*getter)(self);
        // An absent label takes no space. With a title and a message but no subtitle, the title is
        // at 16 and the message at 40.
        if (!label) continue;
        msg::setFrame(label, cg::CGRectMake(kMargin, y, width, kLabelHeight));
        y += kLabelHeight + kLabelSpacing;
    }
    // Added whether or not there are labels or fields, and makeAlertContentView counts it the same
    // way. After two labels the first field starts at 16 + 48 + 8 = 72 and the second at 110.
    y += kFieldSpacing;
    for (const rt::Message<Id()>* getter : {&msg::loginTextField, &msg::passwordTextField}) {
        Id field = (*getter)(self);
        if (!field) continue;
        msg::setFrame(field, cg::CGRectMake(kMargin, y, width, kFieldHeight));
        y += kFieldHeight + kFieldSpacing;
    }
}

// --- _UIModalItemAlertContentView -------------------------------------------------------

UIModalItemAlertContentStorage& alertContent(id self) { return rt::as<UIModalItemAlertContentStorage>(self); }

Id alertContentInitWithFrame(id self, SEL, cg::CGRect frame) {
    Id me = callSuper(self, "_UIModalItemAlertContentView", msg::initWithFrame, frame);
    // When the superclass gives no object with alert storage, the result is returned as it is,
    // without a background.
    if (auto* s = rt::asOrNull<UIModalItemAlertContentStorage>(me.get())) {
        s->backgroundView = newView(me, "_UIModalItemAlertBackgroundView", msg::bounds(me));
        // Index 0 puts the background below other subviews. It later becomes the parent of the
        // buttons, and of the labels and fields that makeAlertContentView adds.
        msg::insertSubview_atIndex(me, s->backgroundView, 0);
    }
    return me;
}

// Two buttons sit side by side with a separator between them; with more they
// are stacked and the separator goes.
long alertContentAddButton(id self, SEL, ns::Str title) {
    // The answer is the new button's index, starting at 0. Buttons are only ever appended here, so
    // an index handed out earlier keeps its meaning.
    UIModalItemAlertContentStorage& s = alertContent(self);
    Id button = newView(self, "UIAlertButton");
    msg::setText(msg::titleLabel(button), std::move(title));
    msg::addSubview(s.backgroundView, button);
    s.buttons.push_back(button);
    // Exact counts are enough because buttons arrive one at a time: the second makes the
    // separator, the third takes it away and later ones leave it alone.
    if (s.buttons.size() == 2) {
        Id separator = newView(self, "UIView");
        msg::setBackgroundColor(separator, msg::colorWithWhite_alpha(classOf(self, "UIColor"), 0.8, 1.0));
        rt::setIvarObject(self, "_2ButtonsSeparators", separator);
        msg::addSubview(s.backgroundView, separator);
    } else if (s.buttons.size() == 3) {
        // The separator leaves its parent before the instance variable is cleared, since that
        // variable is how it is found.
        msg::removeFromSuperview(rt::ivarObject(self, "_2ButtonsSeparators"));
        rt::setIvarObject(self, "_2ButtonsSeparators", nullptr);
    }
    msg::setNeedsLayout(self);
    return static_cast<long>(s.buttons.size()) - 1;
}

// The order matters: the background gets the full bounds, the base class then places labels and
// fields, and only after that can the field backgrounds copy the fields' frames. Buttons are
// measured up from the bottom edge and do not depend on the text above them.
void alertContentLayoutSubviews(id self, SEL) {
    UIModalItemAlertContentStorage& s = alertContent(self);
    const cg::CGRect bounds = msg::bounds(self);
    msg::setFrame(s.backgroundView, bounds);
    callSuper(self, "_UIModalItemAlertContentView", msg::layoutSubviews);

    // Each field's background lies under its field; the platform's own code
    // reads its fields directly here, not through the accessors.
    std::vector<Id> fields;
    // Login comes before password, the order in which makeAlertContentView adds the backgrounds,
    // so equal indexes belong together. A password field on its own takes background 0.
    if (s.loginTextField) fields.push_back(s.loginTextField);
    if (s.passwordTextField) fields.push_back(s.passwordTextField);
    // Stops at the shorter list, so a field set without a background, or the reverse, is passed
    // over.
    for (std::size_t i = 0; i < std::min(fields.size(), s.fieldBackgrounds.size()); ++i)
        msg::setFrame(s.fieldBackgrounds[i], msg::frame(fields[i]));

    const double width = bounds.size.width;
    const double bottom = bounds.size.height;
    const std::size_t n = s.buttons.size();
    // Two buttons share the bottom row. At a width of 270 each is 135 wide, and the separator
    // starts at 134.75 so that its half point is centred on the boundary.
    if (n == 2) {
        const double half = width / 2;
        msg::setFrame(s.buttons[0], cg::CGRectMake(0, bottom - kButtonHeight, half, kButtonHeight));
        msg::setFrame(s.buttons[1], cg::CGRectMake(half, bottom - kButtonHeight, width - half, kButtonHeight));
        msg::setFrame(rt::ivarObject(self, "_2ButtonsSeparators"),
                      cg::CGRectMake(half - kSeparatorWidth / 2, bottom - kButtonHeight, kSeparatorWidth, kButtonHeight));
    } else {
        // The last button ends at the bottom edge and the others are stacked above it. Three
        // buttons in a height of 200 have their tops at 68, 112 and 156. A single button fills the
        // bottom row, and with none the loop does nothing.
        for (std::size_t i = 0; i < n; ++i)
            msg::setFrame(s.buttons[i], cg::CGRectMake(0, bottom - static_cast<double>(n - i) * kButtonHeight, width,
                                                       kButtonHeight));
    }
}

// --- UIAlertButton ------------------------------------------------------------------------

// Titles are centred in the system tint.
Id alertButtonInitWithFrame(id self, SEL, cg::CGRect frame) {
    // Alignment and colour are set once here; alertContentAddButton later changes just the text.
    Id me = callSuper(self, "UIAlertButton", msg::initWithFrame, frame);
    Id label = msg::titleLabel(me);
    msg::setTextAlignment(label, kCentred);
    msg::setTextColor(label, defaultTintColor(me));
    return me;
}

void alertButtonLayoutSubviews(id self, SEL) {
    callSuper(self, "UIAlertButton", msg::layoutSubviews);
    // Done after the superclass has laid out, so the label ends up covering the whole button and
    // its centring applies to the full width.
    msg::setFrame(msg::titleLabel(self), msg::bounds(self));
}

// --- _UIModalItemAlertBackgroundView ------------------------------------------------------

// A radial gradient from inner at the centre to outer at the corners. A size
// without area gives no image; an absent colour gives no gradient and so a
// transparent image.
Id gradientImage(id, SEL, cg::CGSize size, id inner, id outer) {
    // The context is asked for as not opaque, because the colours drawn may be see-through. A
    // scale of 0 is UIKit's way of asking for the screen's own scale.
    cg::UIGraphicsBeginImageContextWithOptions(size, false, 0);
    cg::CGContextRef c = cg::UIGraphicsGetCurrentContext();
    cg::CGColorSpaceRef space = cg::CGColorSpaceCreateDeviceRGB();
    cg::CGGradientRef gradient = cg::CGGradientCreateWithColors(space, {msg::CGColor(inner), msg::CGColor(outer)}, nullptr);
    const cg::CGPoint centre{size.width / 2, size.height / 2};
    // The end radius is half the diagonal, the distance from the centre to a corner: 300 by 400
    // gives 250. The outer colour is therefore reached exactly at the corners, and both circles
    // share one centre so the gradient is even in all directions.
    cg::CGContextDrawRadialGradient(c, gradient, centre, 0, centre, std::hypot(size.width, size.height) / 2,
                                    cg::kCGGradientDrawsAfterEndLocation);
    // The image has to be taken before the context is ended, because it comes from the current
    // context.
    Id image = cg::UIGraphicsGetImageFromCurrentImageContext();
    cg::UIGraphicsEndImageContext();
    cg::CGGradientRelease(gradient);
    cg::CGColorSpaceRelease(space);
    return image;
}

// The background image is made anew for the current size at every layout.
void alertBackgroundLayoutSubviews(id self, SEL) {
    callSuper(self, "_UIModalItemAlertBackgroundView", msg::layoutSubviews);
    rt::Class colour = classOf(self, "UIColor");
    // White at the centre fades to a light grey at the corners, both slightly see-through at alpha
    // 0.96.
    Id inner = msg::colorWithWhite_alpha(colour, 1.0, 0.96);
    Id outer = msg::colorWithWhite_alpha(colour, 0.86, 0.96);
    // Sent to self rather than calling gradientImage directly, so an override of the message
    // decides the picture.
    msg::setImage(self, msg::_gradientImageForBoundsSize_withInnerColor_outerColor(self, msg::bounds(self).size, inner,
                                                                                   outer));
}

// --- _UIModalItemTextFiledBGView --------------------------------------------------------------

// The field's frame: a grey one-point border round a white middle, stretchable.
Id fieldFramePicture(id of) {
    rt::Class colour = classOf(of, "UIColor");
    cg::UIGraphicsBeginImageContextWithOptions(cg::CGSize{9, 9}, false, 0);
    cg::CGContextRef c = cg::UIGraphicsGetCurrentContext();
    cg::CGContextSetFillColorWithColor(c, msg::CGColor(msg::colorWithWhite_alpha(colour, 0.75, 1.0)));
    // Grey fills the whole 9 by 9 square first and white then covers the inner 7 by 7, which
    // leaves the one-point border. In the other order the grey would hide the white.
    cg::CGContextFillRect(c, cg::CGRectMake(0, 0, 9, 9));
    cg::CGContextSetFillColorWithColor(c, msg::CGColor(msg::whiteColor(colour)));
    cg::CGContextFillRect(c, cg::CGRectMake(1, 1, 7, 7));
    Id picture = cg::UIGraphicsGetImageFromCurrentImageContext();
    cg::UIGraphicsEndImageContext();
    // Caps of 4 on each side leave 9 - 8 = 1 point in the middle to stretch, so the border keeps
    // its thickness when the picture grows.
    return msg::resizableImageWithCapInsets(picture, cg::UIEdgeInsets{4, 4, 4, 4});
}

Id fieldBackgroundInitWithFrame(id self, SEL, cg::CGRect frame) {
    Id me = callSuper(self, "_UIModalItemTextFiledBGView", msg::initWithFrame, frame);
    // The picture stretches, so one made at initialization serves later sizes too; unlike the
    // alert's background it is not redrawn at layout.
    msg::setImage(me, fieldFramePicture(me));
    return me;
}

// --- _UIModalItemActionSheetContentView ------------------------------------------------------

UIModalItemActionSheetContentStorage& sheetContent(id self) {
    return rt::as<UIModalItemActionSheetContentStorage>(self);
}

Id sheetContentInitWithFrame(id self, SEL, cg::CGRect frame) {
    Id me = callSuper(self, "_UIModalItemActionSheetContentView", msg::initWithFrame, frame);
    if (auto* s = rt::asOrNull<UIModalItemActionSheetContentStorage>(me.get())) {
        Id effect = msg::initWithStyle(msg::alloc(classOf(me, "_UIBackdropView")), kLightBlurStyle);
        msg::setFrame(effect, msg::bounds(me));
        // The blur is kept in the named instance variable, from which layout and actionSheetParts
        // fetch it, while the table is kept in the storage.
        rt::setIvarObject(me, "_effectView", effect);
        // The blur goes to the bottom and the table is added above it, so the rows are not
        // covered.
        msg::insertSubview_atIndex(me, effect, 0);
        s->buttonTable = msg::initWithFrame_style(msg::alloc(classOf(me, "UITableView")), msg::bounds(me),
                                                  UITableViewStylePlain);
        msg::addSubview(me, s->buttonTable);
    }
    return me;
}

long sheetContentAddButton(id self, SEL, ns::Str title) {
    UIModalItemActionSheetContentStorage& s = sheetContent(self);
    // Only the title is stored now; the cell is made by the next layout pass. An absent title is
    // kept as an empty string, so the row exists and the indexes stay in step.
    s.buttonTitles.push_back(title.value_or(""));
    msg::setNeedsLayout(self);
    return static_cast<long>(s.buttonTitles.size()) - 1;
}

// The blur fills the view, the title sits on top and the button table below it.
// The table shows the rows it has not shown yet, telling its delegate, this
// view, about each cell just before it goes on screen.
void sheetContentLayoutSubviews(id self, SEL) {
    callSuper(self, "_UIModalItemActionSheetContentView", msg::layoutSubviews);
    UIModalItemActionSheetContentStorage& s = sheetContent(self);
    const cg::CGRect bounds = msg::bounds(self);
    msg::setFrame(rt::ivarObject(self, "_effectView"), bounds);

    // The base layout has just placed the title at 16 with height 20, so its lower edge is 36 and
    // the table starts at 40. Without a title the table starts at the top.
    const double top = s.titleLabel ? maxY(msg::frame(s.titleLabel)) + kLabelSpacing : 0;
    const double width = bounds.size.width;
    msg::setFrame(s.buttonTable,
                  cg::CGRectMake(0, top, width, static_cast<double>(s.buttonTitles.size()) * kRowHeight));
    rt::Class indexPathClass = classOf(self, "NSIndexPath");
    for (std::size_t i = 0; i < s.buttonTitles.size(); ++i) {
        const cg::CGRect frame = cg::CGRectMake(0, static_cast<double>(i) * kRowHeight, width, kRowHeight);
        // Cells run parallel to the titles: cells[i] shows title i. A cell that exists gets a new
        // frame and nothing else, so its text is set and its delegate message sent just once.
        if (i < s.cells.size()) {
            msg::setFrame(s.cells[i], frame);
            continue;
        }
        Id cell = msg::initWithStyle_reuseIdentifier(msg::alloc(classOf(self, "_UIModalItemTableViewCell")),
                                                     UITableViewCellStyleDefault, std::string(kCellReuseIdentifier));
        Id label = msg::textLabel(cell);
        msg::setText(label, s.buttonTitles[i]);
        msg::setTextAlignment(label, kCentred);
        // The cell is recorded before the delegate message goes out, so a layout pass started from
        // that message would find it and not make a second one for the row.
        s.cells.push_back(cell);
        // The table has one section, so the row equals the button's index and the section is 0.
        Id path = msg::indexPathForRow_inSection(indexPathClass, static_cast<long>(i), 0);
        msg::tableView_willDisplayCell_forRowAtIndexPath(self, s.buttonTable, cell, path);
        insertCell(s.buttonTable, cell);
        // Set after insertCell, so that this frame is the one that stands.
        msg::setFrame(cell, frame);
    }
}

// The rows are see-through, so the blur behind them shows.
void sheetContentWillDisplayCell(id self, SEL, id, id cell, id) {
    msg::setBackgroundColor(cell, msg::clearColor(classOf(self, "UIColor")));
}

// --- UIActionSheet ------------------------------------------------------------------------------

UIActionSheetStorage& sheet(id self) { return rt::as<UIActionSheetStorage>(self); }

long sheetAddButton(id self, SEL, ns::Str title) {
    UIActionSheetStorage& s = sheet(self);
    // This list is the sheet's own record, read for the button count, the titles and the height.
    // Before the first show it is the only place the title goes; sheetShowInView passes it on
    // later.
    s.buttonTitles.push_back(title.value_or(""));
    // The title may be moved here because the line above has stored a copy.
    if (s.contentView) msg::addButtonWithTitle(s.contentView, std::move(title));
    return static_cast<long>(s.buttonTitles.size()) - 1;
}

ns::Str sheetButtonTitle(id self, SEL, long index) {
    const auto& titles = sheet(self).buttonTitles;
    // An index out of range answers nil. A button added without a title is different: it answers
    // an empty string.
    if (index < 0 || index >= static_cast<long>(titles.size())) return std::nullopt;
    return titles[static_cast<std::size_t>(index)];
}

// Showing covers the host view; the content view is made the first time.
void sheetShowInView(id self, SEL, id host) {
    // Without a host nothing happens, and no content view is made yet.
    if (!host) return;
    UIActionSheetStorage& s = sheet(self);
    if (!s.contentView) {
        Id contentView = newView(self, "_UIModalItemActionSheetContentView");
        if (s.title) {
            Id label = newView(self, "UILabel");
            msg::setText(label, s.title);
            msg::setTextAlignment(label, kCentred);
            // The label is stored through the setter and fetched back through the getter, so the
            // one added to the view is the one the content view answers with.
            msg::setTitleLabel(contentView, label);
            msg::addSubview(contentView, msg::titleLabel(contentView));
        }
        // Titles gathered before the first show are handed over in their order, so an index means
        // the same button in the sheet and in its content view.
        for (const std::string& title : s.buttonTitles) msg::addButtonWithTitle(contentView, title);
        s.contentView = contentView;
        msg::addSubview(self, contentView);
    }
    // The host's bounds are used because the sheet becomes its subview. Showing again, in the same
    // host or another, reuses the content view and sets just the frame and the parent.
    msg::setFrame(self, msg::bounds(host));
    msg::addSubview(host, self);
}

// The content view sits at the bottom, inset from the sides.
void sheetLayoutSubviews(id self, SEL) {
    callSuper(self, "UIActionSheet", msg::layoutSubviews);
    UIActionSheetStorage& s = sheet(self);
    // Before the first show there is nothing to place.
    if (!s.contentView) return;
    const cg::CGRect bounds = msg::bounds(self);
    // Comes to 16 + 20 + 4 = 40, the same distance at which sheetContentLayoutSubviews starts the
    // table; the two must agree or the rows would not fit the height.
    const double titleHeight = s.title ? kMargin + kLabelHeight + kLabelSpacing : 0;
    const double height = titleHeight + static_cast<double>(s.buttonTitles.size()) * kRowHeight;
    // With a title and three buttons the height is 40 + 132 = 172. In a sheet of 320 by 480 the
    // content view then sits at x 8 and y 300 and is 304 wide.
    msg::setFrame(s.contentView, cg::CGRectMake(kSheetInset, bounds.size.height - height - kSheetInset,
                                                bounds.size.width - 2 * kSheetInset, height));
}

// --- UIActivityGroupListViewController ------------------------------------------------------------

UIActivityGroupListStorage& groupList(id self) { return rt::as<UIActivityGroupListStorage>(self); }

// The group list lies on a blur that fills its view.
void groupListViewDidLoad(id self, SEL) {
    callSuper(self, "UIActivityGroupListViewController", msg::viewDidLoad);
    Id view = msg::view(self);
    Id backdrop = msg::initWithStyle(msg::alloc(classOf(self, "_UIBackdropView")), kLightBlurStyle);
    msg::setFrame(backdrop, msg::bounds(view));
    // Index 0 keeps the blur below whatever the view already holds.
    msg::insertSubview_atIndex(view, backdrop, 0);
    // Kept so that later layout passes can resize the same blur when the view changes size.
    groupList(self).backdropView = backdrop;
}

void groupListViewDidLayoutSubviews(id self, SEL) {
    callSuper(self, "UIActivityGroupListViewController", msg::viewDidLayoutSubviews);
    UIActivityGroupListStorage& s = groupList(self);
    // Reads the stored view directly, because in UIKit the view message loads a view that does not
    // exist yet, and layout should not cause that.
    if (s.view) msg::setFrame(s.backdropView, msg::bounds(s.view));
}

}  // namespace

// Adds the classes to the runtime, with the base content view ahead of the two classes that name
// it as their superclass; keep that order when adding more.
void registerModalClasses(rt::Runtime& rt) {
    rt::ClassBuilder::withStorage<NSIndexPathStorage>(rt, "NSIndexPath", "NSObject")
        .classMethod(msg::indexPathForRow_inSection, indexPathForRow)
        .method(msg::row, [](id self, SEL) { return indexPath(self).row; })
        .method(msg::section, [](id self, SEL) { return indexPath(self).section; });

    rt::ClassBuilder::withStorage<UIActionSheetStorage>(rt, "UIActionSheet", "UIView")
        .method(msg::title, [](id self, SEL) { return sheet(self).title; })
        .method(msg::setTitle, [](id self, SEL, ns::Str t) { sheet(self).title = std::move(t); })
        .method(msg::addButtonWithTitle, sheetAddButton)
        .method(msg::numberOfButtons, [](id self, SEL) { return static_cast<long>(sheet(self).buttonTitles.size()); })
        .method(msg::buttonTitleAtIndex, sheetButtonTitle)
        .method(msg::showInView, sheetShowInView)
        .method(msg::layoutSubviews, sheetLayoutSubviews);

    // The alert and sheet content views inherit these accessors, and their own layoutSubviews
    // calls up to this one to place labels and fields.
    rt::ClassBuilder::withStorage<UIModalItemContentStorage>(rt, "_UIModalItemContentView", "UIView")
        .method(msg::messageLabel, getPart<&UIModalItemContentStorage::messageLabel>)
        .method(msg::setMessageLabel, setPart<&UIModalItemContentStorage::messageLabel>)
        .method(msg::subtitleLabel, getPart<&UIModalItemContentStorage::subtitleLabel>)
        .method(msg::setSubtitleLabel, setPart<&UIModalItemContentStorage::subtitleLabel>)
        .method(msg::titleLabel, getPart<&UIModalItemContentStorage::titleLabel>)
        .method(msg::setTitleLabel, setPart<&UIModalItemContentStorage::titleLabel>)
        .method(msg::passwordTextField, getPart<&UIModalItemContentStorage::passwordTextField>)
        .method(msg::setPasswordTextField, setPart<&UIModalItemContentStorage::passwordTextField>)
        .method(msg::loginTextField, getPart<&UIModalItemContentStorage::loginTextField>)
        .method(msg::setLoginTextField, setPart<&UIModalItemContentStorage::loginTextField>)
        .method(msg::layoutSubviews, contentLayoutSubviews);

    rt::ClassBuilder::withStorage<UIModalItemAlertContentStorage>(rt, "_UIModalItemAlertContentView",
                                                                   "_UIModalItemContentView")
        .ivar("_2ButtonsSeparators")
        .method(msg::initWithFrame, alertContentInitWithFrame)
        .method(msg::addButtonWithTitle, alertContentAddButton)
        .method(msg::layoutSubviews, alertContentLayoutSubviews);

    rt::ClassBuilder::withStorage<UIModalItemActionSheetContentStorage>(rt, "_UIModalItemActionSheetContentView",
                                                                         "_UIModalItemContentView")
        .ivar("_effectView")
        .method(msg::initWithFrame, sheetContentInitWithFrame)
        .method(msg::addButtonWithTitle, sheetContentAddButton)
        .method(msg::layoutSubviews, sheetContentLayoutSubviews)
        .method(msg::tableView_willDisplayCell_forRowAtIndexPath, sheetContentWillDisplayCell);

    // Classes without state of their own use the plain builder and add no storage to what their
    // superclass has.
    rt::ClassBuilder(rt, "UIAlertButton", "UIButton")
        .method(msg::initWithFrame, alertButtonInitWithFrame)
        .method(msg::layoutSubviews, alertButtonLayoutSubviews);

    rt::ClassBuilder(rt, "_UIModalItemAlertBackgroundView", "UIImageView")
        .method(msg::_gradientImageForBoundsSize_withInnerColor_outerColor, gradientImage)
        .method(msg::layoutSubviews, alertBackgroundLayoutSubviews);

    // image and setImage: are UIImageView's; didMoveToSuperview is the view's own.
    rt::ClassBuilder(rt, "_UIModalItemTextFiledBGView", "UIImageView")
        .method(msg::initWithFrame, fieldBackgroundInitWithFrame)
        .method(msg::didMoveToSuperview,
                [](id self, SEL) { callSuper(self, "_UIModalItemTextFiledBGView", msg::didMoveToSuperview); });

    // A row of the sheet's button table; the table classes come in an earlier pack.
    rt::ClassBuilder(rt, "_UIModalItemTableViewCell", "UITableViewCell");

    rt::ClassBuilder::withStorage<UIActivityGroupListStorage>(rt, "UIActivityGroupListViewController",
                                                               "UIViewController")
        .method(msg::viewDidLoad, groupListViewDidLoad)
        .method(msg::viewDidLayoutSubviews, groupListViewDidLayoutSubviews)
        .method(msg::backdropView, [](id self, SEL) { return groupList(self).backdropView; });
}

// Works out the height first and creates the view at that size. The sum repeats the steps of the
// two layout methods, so a change to their spacing has to be made here too, or the buttons would
// overlap the fields or leave a gap.
rt::Id makeAlertContentView(const AlertContent& c) {
    const std::size_t labels = (c.title ? 1 : 0) + (c.subtitle ? 1 : 0) + (c.message ? 1 : 0);
    const std::size_t fields = (c.loginField ? 1 : 0) + (c.passwordField ? 1 : 0);
    // Two buttons share a row and count once; other numbers take a row for each button.
    const std::size_t buttonRows = c.buttons.size() == 2 ? 1 : c.buttons.size();
    // A title, a message, one password field and two buttons need 16 + 48 + 8 + 38 + 44 = 154. The
    // field ends at 102, its spacing at 110, and the button row fills the rest.
    const double height = kMargin + static_cast<double>(labels) * (kLabelHeight + kLabelSpacing) + kFieldSpacing +
                          static_cast<double>(fields) * (kFieldHeight + kFieldSpacing) +
                          static_cast<double>(buttonRows) * kButtonHeight;
    Id view = makeView("_UIModalItemAlertContentView", cg::CGRectMake(0, 0, kAlertWidth, height));
    auto* s = rt::asOrNull<UIModalItemAlertContentStorage>(view.get());
    if (!s) return view;
    // Labels and fields become subviews of the background although the content view computes their
    // frames. The coordinates agree because the background fills the content view from its origin.
    Id background = s->backgroundView;

    auto addLabel = [&](const ns::Str& text, Id font, const rt::Message<void(id)>& setter,
                        const rt::Message<Id()>& getter) {
        // A nil text makes no label and takes no space, whereas an empty string still gets a label
        // and its 24 points.
        if (!text) return;
        Id label = makeView("UILabel");
        msg::setText(label, text);
        msg::setFont(label, font);
        msg::setTextAlignment(label, kCentred);
        setter(view, label);
        msg::addSubview(background, getter(view));
    };
    addLabel(c.title, boldSystemFont(17), msg::setTitleLabel, msg::titleLabel);
    addLabel(c.subtitle, systemFont(13), msg::setSubtitleLabel, msg::subtitleLabel);
    addLabel(c.message, systemFont(13), msg::setMessageLabel, msg::messageLabel);

    auto addField = [&](bool wanted, const char* placeholder, const rt::Message<void(id)>& setter,
                        const rt::Message<Id()>& getter) {
        if (!wanted) return;
        Id fieldBackground = makeView("_UIModalItemTextFiledBGView");
        // The background is added before its field so that it lies below it. It joins the list in
        // the order login, password, which layout relies on to pair the two.
        msg::addSubview(background, fieldBackground);
        s->fieldBackgrounds.push_back(fieldBackground);
        Id field = makeView("UITextField");
        msg::setPlaceholder(field, std::string(placeholder));
        setter(view, field);
        msg::addSubview(background, getter(view));
    };
    addField(c.loginField, "Login", msg::setLoginTextField, msg::loginTextField);
    addField(c.passwordField, "Password", msg::setPasswordTextField, msg::passwordTextField);

    // Buttons go through the message so that the separator is made or removed as the count grows.
    // Their frames are set when the view is next laid out, not here.
    for (const std::string& title : c.buttons) msg::addButtonWithTitle(view, title);
    return view;
}

// Reads the storage directly and sends no accessor messages. An object without alert content
// storage gives empty parts, and the separator is present only while there are exactly two
// buttons.
AlertParts alertParts(rt::id alertContentView) {
    auto* s = rt::asOrNull<UIModalItemAlertContentStorage>(alertContentView);
    if (!s) return {};
    return AlertParts{s->backgroundView,   s->titleLabel,       s->subtitleLabel,
                      s->messageLabel,     s->loginTextField,   s->passwordTextField,
                      s->fieldBackgrounds, s->buttons,          rt::ivarObject(alertContentView, "_2ButtonsSeparators")};
}

// An object that is not a sheet gives empty parts. A sheet that has not been shown yet has no
// content view, so its other parts are empty as well.
ActionSheetParts actionSheetParts(rt::id actionSheet) {
    auto* s = rt::asOrNull<UIActionSheetStorage>(actionSheet);
    if (!s) return {};
    auto* c = rt::asOrNull<UIModalItemActionSheetContentStorage>(s->contentView.get());
    if (!c) return ActionSheetParts{s->contentView, {}, {}, {}};
    // The cells are those made by layout so far, so before a layout pass there can be fewer of
    // them than buttons.
    return ActionSheetParts{s->contentView, rt::ivarObject(s->contentView, "_effectView"), c->titleLabel, c->cells};
}

// Goes from the cell to its label to the text and answers nil as soon as one of them is absent or
// of another kind.
ns::Str cellTitle(rt::id cell) {
    auto* c = rt::asOrNull<UITableViewCellStorage>(cell);
    auto* label = c ? rt::asOrNull<UILabelStorage>(c->textLabel.get()) : nullptr;
    return label ? label->text : std::nullopt;
}

namespace {
// After UIKit, its view controllers and its tables.

}  // namespace

}  // namespace ui
