/*
 * Defines the app's view classes and its colour theme as free functions and binds them to
 * selectors in registerWhatsApp, which classPack hands to the host with the condition for running
 * it. An init function calls the superclass first, then creates the subviews and stores them in
 * instance variables by name. The layoutSubviews functions and the getters fetch them back by
 * those same names. A name therefore has to agree in the label table, the ivar declaration, the
 * layout and the getter.
 */
#include "platform/apps/whatsapp/whatsapp.h"

#include "platform/host/process.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/tables/tables.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/views/view.h"

namespace whatsapp {

namespace {

using rt::Id;
using rt::id;
using rt::SEL;

// Takes channels from 0 to 255 and scales them to the 0 to 1 range: 142 becomes about 0.557. The
// divisor is a double because an integer division would turn every channel below 255 into 0.
Id rgb(int r, int g, int b) { return ui::rgba(r / 255.0, g / 255.0, b / 255.0); }

Id label(double size, bool bold, Id colour) {
    Id l = ui::makeView("UILabel");
    msg::setFont(l, bold ? ui::boldSystemFont(size) : ui::systemFont(size));
    msg::setTextColor(l, colour);
    return l;
}

// --- WATheme: the app's colours, one theme per process ----------------------------------

Id sharedTheme(id cls, SEL) {
    // A reference to the process's own slot, so the assignment below is what stores the theme. A
    // static variable here would share one object between processes. The process is found through
    // the class that received the message.
    Id& shared = platform::Process::of(cls).singleton("WATheme.sharedTheme");
    if (!shared) shared = rt::make(static_cast<rt::Class>(cls));
    return shared;
}

// --- WAChatSessionCell: a chat in the chat list -------------------------------------------

constexpr const char* kCellLabels[] = {"_nameLabel", "_senderLabel", "_messageLabel", "_dateLabel"};

// The superclass may answer null, in which case no labels are made. Everything after that call
// works on the object it returned, not on self.
Id cellInit(id self, SEL, long style, ns::Str reuseIdentifier) {
    Id me = ui::callSuper(self, "WAChatSessionCell", msg::initWithStyle_reuseIdentifier, style, reuseIdentifier);
    if (!me) return me;
    // The order has to follow kCellLabels, since the loop pairs the two arrays by index: labels[3]
    // is the date because "_dateLabel" is the fourth name. The loop's bound comes from the names,
    // so a name added there needs a label here too.
    const Id labels[] = {label(17, true, ui::blackColor()), label(15, false, ui::blackColor()),
                         label(15, false, rgb(142, 142, 147)), label(14, false, rgb(142, 142, 147))};
    msg::setTextAlignment(labels[3], 2);  // the date at the right
    for (std::size_t i = 0; i < std::size(kCellLabels); ++i) {
        rt::setIvarObject(me, kCellLabels[i], labels[i]);
        // Subviews of a table cell belong in its content view, not directly in the cell.
        msg::addSubview(msg::contentView(me), labels[i]);
    }
    return me;
}

// Lays out three text rows beside the picture, at y 8, 31 and 50. The picture spans x 10 to 62,
// which leaves ten points before the text column at 72. Only the widths depend on the cell.
void cellLayoutSubviews(id self, SEL) {
    ui::callSuper(self, "WAChatSessionCell", msg::layoutSubviews);
    const cg::CGRect b = msg::bounds(self);
    const double w = b.size.width;
    if (auto* s = rt::asOrNull<ui::UITableViewCellStorage>(self))
        msg::setFrame(s->imageView, cg::CGRectMake(10, 11, 52, 52));
    // The name and the date share a row and meet without overlapping. In a cell 320 wide the name
    // runs from 72 to 232, and the date from 232 to 310, ten points short of the edge.
    msg::setFrame(rt::ivarObject(self, "_nameLabel"), cg::CGRectMake(72, 8, w - 160, 22));
    msg::setFrame(rt::ivarObject(self, "_dateLabel"), cg::CGRectMake(w - 88, 8, 78, 22));
    msg::setFrame(rt::ivarObject(self, "_senderLabel"), cg::CGRectMake(72, 31, w - 84, 18));
    msg::setFrame(rt::ivarObject(self, "_messageLabel"), cg::CGRectMake(72, 50, w - 84, 18));
}

// --- MultilineHeaderView: a chat's title, with "last seen" or what the contact does --------

constexpr const char* kHeaderLabels[] = {"_labelFirstLine", "_labelSecondLine", "_labelActivity"};

Id headerInit(id self, SEL, cg::CGRect frame) {
    Id me = ui::callSuper(self, "MultilineHeaderView", msg::initWithFrame, frame);
    if (!me) return me;
    const Id labels[] = {label(17, true, ui::blackColor()), label(12, false, rgb(142, 142, 147)),
                         label(12, false, rgb(142, 142, 147))};
    for (std::size_t i = 0; i < std::size(kHeaderLabels); ++i) {
        msg::setTextAlignment(labels[i], 1);
        rt::setIvarObject(me, kHeaderLabels[i], labels[i]);
        msg::addSubview(me, labels[i]);
    }
    return me;
}

// The activity ("typing…") takes the second line's place while there is one.
void headerLayoutSubviews(id self, SEL) {
    ui::callSuper(self, "MultilineHeaderView", msg::layoutSubviews);
    const double w = msg::bounds(self).size.width;
    Id activity = rt::ivarObject(self, "_labelActivity");
    // A null text counts as empty, so a header whose activity was never set shows its second line.
    const bool active = !msg::text(activity).value_or("").empty();
    msg::setFrame(rt::ivarObject(self, "_labelFirstLine"), cg::CGRectMake(0, 2, w, 22));
    msg::setFrame(rt::ivarObject(self, "_labelSecondLine"), cg::CGRectMake(0, 24, w, 16));
    msg::setFrame(activity, cg::CGRectMake(0, 24, w, 16));
    // Both labels have the same frame, so exactly one of them may be visible. The choice is made
    // during layout, so a changed activity text shows once the header is laid out again.
    msg::setHidden(rt::ivarObject(self, "_labelSecondLine"), active);
    msg::setHidden(activity, !active);
}

// --- _WANoBlurNavigationBar: a bar with a flat grey view over the platform's blur ----------

Id barInit(id self, SEL, cg::CGRect frame) {
    Id me = ui::callSuper(self, "_WANoBlurNavigationBar", msg::initWithFrame, frame);
    if (!me) return me;
    Id grey = ui::makeView("UIView", msg::bounds(me));
    msg::setBackgroundColor(grey, rgb(247, 247, 247));
    rt::setIvarObject(me, "_grayBackgroundView", grey);
    msg::insertSubview_atIndex(me, grey, 1);  // above the platform's background
    return me;
}

void barLayoutSubviews(id self, SEL) {
    ui::callSuper(self, "_WANoBlurNavigationBar", msg::layoutSubviews);
    // The grey view got the bar's size at creation only. Fitting it again on each layout keeps the
    // background covered when the bar changes size.
    msg::setFrame(rt::ivarObject(self, "_grayBackgroundView"), msg::bounds(self));
}

// --- WAContactNameLabel: opaque white, as the app draws names over white ------------------

Id nameLabelInit(id self, SEL) {
    Id me = ui::callSuper(self, "WAContactNameLabel", msg::init);
    msg::setBackgroundColor(me, ui::whiteColor());
    return me;
}

// Each class names its superclass, which has to be registered already. The platform's packs run
// before the app packs and provide UITableViewCell, UITextView, UINavigationBar and UILabel.
void registerWhatsApp(rt::Runtime& rt) {
    rt::ClassBuilder(rt, "WATheme", "NSObject")
        .classMethod(msg::whatsapp::sharedTheme, sharedTheme)
        .method(msg::tintColor, [](id, SEL) { return rgb(9, 94, 84); })
        .method(msg::whatsapp::contactNameColor, [](id, SEL) { return ui::blackColor(); })
        .method(msg::whatsapp::tableViewTextFieldTextColor, [](id, SEL) { return ui::blackColor(); })
        .method(msg::whatsapp::tableViewCellTextColor, [](id, SEL) { return ui::blackColor(); })
        .method(msg::whatsapp::tableViewCellSeparatorColor, [](id, SEL) { return rgb(200, 199, 204); });

    // The getters answer the label objects themselves, so a colour or text a caller sets on one
    // appears in the cell directly.
    rt::ClassBuilder(rt, "WAChatSessionCell", "UITableViewCell")
        .ivar("_nameLabel")
        .ivar("_senderLabel")
        .ivar("_messageLabel")
        .ivar("_dateLabel")
        .method(msg::initWithStyle_reuseIdentifier, cellInit)
        .method(msg::layoutSubviews, cellLayoutSubviews)
        .method(msg::whatsapp::nameLabel, [](id self, SEL) { return rt::ivarObject(self, "_nameLabel"); })
        .method(msg::whatsapp::senderLabel, [](id self, SEL) { return rt::ivarObject(self, "_senderLabel"); })
        .method(msg::whatsapp::messageLabel, [](id self, SEL) { return rt::ivarObject(self, "_messageLabel"); })
        .method(msg::whatsapp::dateLabel, [](id self, SEL) { return rt::ivarObject(self, "_dateLabel"); });

    // Adds nothing to UITextView; the separate name lets code find or extend this class alone.
    rt::ClassBuilder(rt, "WAInputTextView", "UITextView");

    rt::ClassBuilder(rt, "MultilineHeaderView", "UIView")
        .ivar("_labelFirstLine")
        .ivar("_labelSecondLine")
        .ivar("_labelActivity")
        .method(msg::initWithFrame, headerInit)
        .method(msg::layoutSubviews, headerLayoutSubviews)
        .method(msg::whatsapp::labelFirstLine, [](id self, SEL) { return rt::ivarObject(self, "_labelFirstLine"); })
        .method(msg::whatsapp::labelSecondLine, [](id self, SEL) { return rt::ivarObject(self, "_labelSecondLine"); })
        .method(msg::whatsapp::labelActivity, [](id self, SEL) { return rt::ivarObject(self, "_labelActivity"); });

    rt::ClassBuilder(rt, "_WANoBlurNavigationBar", "UINavigationBar")
        .ivar("_grayBackgroundView")
        .method(msg::initWithFrame, barInit)
        .method(msg::layoutSubviews, barLayoutSubviews);

    rt::ClassBuilder(rt, "WAContactNameLabel", "UILabel").method(msg::init, nameLabelInit);
}

}  // namespace

// Both conditions matter: without UIKit the process has no view classes to derive from, and the
// identifier keeps these classes out of other apps.
platform::ClassPack classPack() {
    return {"WhatsApp",
            [](const platform::ProcessConfig& c) { return c.uikit && c.bundleIdentifier == kBundleIdentifier; },
            registerWhatsApp};
}

}  // namespace whatsapp
