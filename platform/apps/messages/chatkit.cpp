#include "platform/apps/messages/chatkit.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/host/process.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/images/uiimage.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/views/view.h"

namespace chatkit {

namespace {

using cg::CGRectMake;
using rt::Id;
using rt::id;
using rt::SEL;

Id rgb(int r, int g, int b) { return ui::rgba(r / 255.0, g / 255.0, b / 255.0); }

CKBalloonViewStorage& balloon(id self) { return rt::as<CKBalloonViewStorage>(self); }

// --- balloons ---------------------------------------------------------------------------------

// Balloon shapes are drawn at 48 x 36 points, scale 2: a rounded body and a
// tail at the bottom corner of the balloon's side.
constexpr double kBalloonW = 48, kBalloonH = 36, kBalloonScale = 2, kRadius = 17, kTail = 6;

// The body leaves 6 points free on the tail's side: a right balloon's body covers x 0 to 42 and
// its tail reaches 48, while a left one's covers 6 to 48 and its tail reaches 0.
void fillBalloon(cairo_t* cr, bool right) {
    const double x0 = right ? 0 : kTail, x1 = right ? kBalloonW - kTail : kBalloonW;
    // Starts without a current point, so no stray line leads to the first arc. The four corner
    // arcs then run clockwise from the top right, and cairo joins them with the straight edges.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1 - kRadius, kRadius, kRadius, -M_PI / 2, 0);
    cairo_arc(cr, x1 - kRadius, kBalloonH - kRadius, kRadius, 0, M_PI / 2);
    cairo_arc(cr, x0 + kRadius, kBalloonH - kRadius, kRadius, M_PI / 2, M_PI);
    cairo_arc(cr, x0 + kRadius, kRadius, kRadius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    // Filled on its own: mirrored, it winds the other way round than the body.
    cairo_fill(cr);
    // The sign mirrors the tail. To the right (edge 42) it runs from (34, 24) to the tip at (48,
    // 36) and back to (30, 32); to the left (edge 6) from (14, 24) to (0, 36) and back to (18,
    // 32).
    const double d = right ? 1 : -1;  // outward
    const double edge = right ? x1 : x0;
    cairo_move_to(cr, edge - d * 8, kBalloonH - 12);
    cairo_curve_to(cr, edge, kBalloonH - 6, edge + d * 2, kBalloonH - 1, edge + d * kTail, kBalloonH);
    cairo_curve_to(cr, edge - d * 2, kBalloonH, edge - d * 8, kBalloonH - 1, edge - d * 12, kBalloonH - 4);
    cairo_close_path(cr);
    cairo_fill(cr);
}

}  // namespace

// Makes a new image on every call. A colour other than green or blue gives the grey balloon, and
// an orientation other than left gives a right one.
Id balloonImage(long color, long orientation) {
    const int pw = static_cast<int>(kBalloonW * kBalloonScale), ph = static_cast<int>(kBalloonH * kBalloonScale);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* cr = cairo_create(surface);
    // The bitmap is 96 x 72 pixels; this scale lets fillBalloon work in points.
    cairo_scale(cr, kBalloonScale, kBalloonScale);
    switch (color) {
        case kBalloonGreen:
            cairo_set_source_rgb(cr, 76 / 255.0, 217 / 255.0, 100 / 255.0);
            break;
        case kBalloonBlue:
            cairo_set_source_rgb(cr, 0, 122 / 255.0, 1);
            break;
        default:
            cairo_set_source_rgb(cr, 229 / 255.0, 229 / 255.0, 234 / 255.0);
            break;
    }
    const bool right = orientation != kOrientationLeft;
    fillBalloon(cr, right);
    cairo_destroy(cr);
    Id image =
        ui::makeImage(std::make_shared<const cg::CGImage>(surface), cg::CGSize{kBalloonW, kBalloonH}, kBalloonScale);
    // The caps hold the corner radius of 17, plus 6 for the tail on its side. That leaves a middle
    // of 8 x 2 points (48 - 40 by 36 - 34) to stretch, so the corners and the tail keep their
    // shape at other sizes.
    image = msg::resizableImageWithCapInsets(image, cg::UIEdgeInsets{17, right ? 17.0 : 23.0, 17, right ? 23.0 : 17.0});
    // Leaves the tail out of the alignment rectangle, so layout by alignment lines up the body's
    // edge: x 0 to 42 for a right balloon.
    image = msg::imageWithAlignmentRectInsets(image, cg::UIEdgeInsets{0, right ? 0 : kTail, 0, right ? kTail : 0});
    // Keeps the drawn colours; as a template image it would be filled with the view's tint colour.
    return msg::imageWithRenderingMode(image, static_cast<long>(ui::UIImageRenderingMode::AlwaysOriginal));
}

namespace {

// Every balloon may use an opaque mask (its corners filled with the
// transcript's white) unless told otherwise.
void balloonPrepare(id self, SEL) { msg::chatkit::setCanUseOpaqueMask(self, true); }

// The superclass step sets the mask flag, then the image is drawn from the colour and orientation
// stored at this moment. Changing either later shows only after another prepareForDisplay.
void coloredPrepare(id self, SEL) {
    ui::callSuper(self, "CKColoredBalloonView", msg::chatkit::prepareForDisplay);
    msg::setImage(self, balloonImage(balloon(self).color, balloon(self).orientation));
}

// Sent balloons have white text, received ones black.
void textBalloonSetText(id self, SEL, ns::Str text) {
    // Read once, here: a colour set after the text does not recolour it, so setColor: belongs
    // before setText:.
    const long c = balloon(self).color;
    // Absent text becomes an empty string, so the text getter then returns "" and not nil.
    ns::AttributedString s(text.value_or(""));
    s.addAttribute(ns::NSForegroundColorAttributeName, c == kBalloonGrey ? ui::blackColor() : ui::whiteColor(),
                   ns::NSRange{0, s.length()});
    s.addAttribute(ns::NSFontAttributeName, ui::systemFont(16), ns::NSRange{0, s.length()});
    balloon(self).attributedText = std::move(s);
}

// --- the entry view ----------------------------------------------------------------------------

Id entryTextInit(id self, SEL, cg::CGRect frame) {
    Id me = ui::callSuper(self, "CKMessageEntryTextView", msg::initWithFrame, frame);
    if (!me) return me;
    msg::setFont(me, ui::systemFont(16));
    // The view is its own delegate, which is how textViewDidChange: reaches entryTextDidChange and
    // updates the placeholder.
    msg::setDelegate(me, me);
    Id placeholder = ui::makeView("UILabel");
    msg::setText(placeholder, std::string("Text Message"));
    msg::setFont(placeholder, ui::systemFont(16));
    msg::setTextColor(placeholder, rgb(199, 199, 205));
    rt::setIvarObject(me, "_placeholderLabel", placeholder);
    msg::addSubview(me, placeholder);
    return me;
}

void entryTextLayoutSubviews(id self, SEL) {
    ui::callSuper(self, "CKMessageEntryTextView", msg::layoutSubviews);
    const cg::CGRect b = msg::bounds(self);
    // Inset by 5 points on both sides: a field 250 wide gets a placeholder 240 wide.
    msg::setFrame(rt::ivarObject(self, "_placeholderLabel"), CGRectMake(5, 0, b.size.width - 10, b.size.height));
}

// The blur behind the entry field, made on first use.
Id entryTextBackdrop(id self, SEL) {
    Id backdrop = rt::ivarObject(self, "_backdropView");
    if (!backdrop) {
        backdrop = msg::initWithStyle(msg::alloc(rt::runtimeOf(self).lookUpClass("_UIBackdropView")), 0);
        // Stored so that later calls, one for each layout of the entry view, return the same blur
        // and do not make another.
        rt::setIvarObject(self, "_backdropView", backdrop);
    }
    return backdrop;
}

// The placeholder shows only while there is no text.
void entryTextDidChange(id self, SEL, id) {
    // Absent text counts as empty, so the placeholder is shown for both; a single character hides
    // it.
    msg::setHidden(rt::ivarObject(self, "_placeholderLabel"), !msg::text(self).value_or("").empty());
}

Id entryInit(id self, SEL, cg::CGRect frame) {
    Id me = ui::callSuper(self, "CKMessageEntryView", msg::initWithFrame, frame);
    if (!me) return me;
    Id field = ui::makeView("CKMessageEntryTextView");
    msg::setBackgroundColor(field, ui::whiteColor());
    Id layer = msg::layer(field);
    msg::calayer::setCornerRadius(layer, 6);
    msg::calayer::setBorderWidth(layer, 0.5);
    msg::calayer::setBorderColor(layer, msg::CGColor(rgb(200, 200, 205)));
    // Layout and the textView getter find the field through this variable.
    rt::setIvarObject(me, "_textView", field);
    msg::addSubview(me, field);
    return me;
}

// The text view's blur fills the bar, below everything in it.
void entryLayoutSubviews(id self, SEL) {
    ui::callSuper(self, "CKMessageEntryView", msg::layoutSubviews);
    const cg::CGRect b = msg::bounds(self);
    Id field = rt::ivarObject(self, "_textView");
    Id backdrop = msg::chatkit::backdropView(field);
    // The superview check makes the insertion happen once; later layouts only resize the blur.
    // Index 0 keeps it behind the field, which was added in the initialiser.
    if (backdrop && msg::superview(backdrop).get() != self) msg::insertSubview_atIndex(self, backdrop, 0);
    msg::setFrame(backdrop, b);
    // A bar of 320 x 44 points gives a field of 250 x 30 at (8, 7), with 62 points free to its
    // right. The limits keep the size from going negative in a bar narrower than 70 or lower than
    // 14.
    msg::setFrame(field, CGRectMake(8, 7, std::max(0.0, b.size.width - 70), std::max(0.0, b.size.height - 14)));
}

// --- the transcript's balloon cells ---------------------------------------------------------

Id cellInit(id self, SEL) {
    Id me = ui::callSuper(self, "CKTranscriptBalloonCell", msg::init);
    msg::setBackgroundColor(me, ui::whiteColor());
    return me;
}

void cellSetBalloonView(id self, SEL, id view) {
    // The old balloon goes before the new one is added. The other way round, setting the same view
    // again would leave it detached.
    if (Id old = rt::ivarObject(self, "_balloonView")) msg::removeFromSuperview(old);
    rt::setIvarObject(self, "_balloonView", view);
    if (view) msg::addSubview(self, view);
    msg::setNeedsLayout(self);
}

// Sent balloons keep to the right edge, received ones to the left.
void cellLayoutSubviews(id self, SEL) {
    ui::callSuper(self, "CKTranscriptBalloonCell", msg::layoutSubviews);
    Id view = rt::ivarObject(self, "_balloonView");
    // A cell without a balloon has nothing to place.
    if (!view) return;
    const cg::CGRect b = msg::bounds(self);
    cg::CGRect f = msg::frame(view);
    // Only the origin changes; the balloon keeps the size it came with. In a cell 320 wide, a
    // balloon 100 wide sits at x = 6 on the left or x = 214 on the right, 6 points from the edge.
    f.origin.x = msg::chatkit::orientation(view) == kOrientationLeft ? 6 : b.size.width - f.size.width - 6;
    f.origin.y = 2;
    msg::setFrame(view, f);
}

void registerChatKit(rt::Runtime& rt) {
    using namespace msg::chatkit;
    // The subclasses below add no storage: the colour and attributed text they use are fields of
    // this same struct. Each class is registered ahead of those that name it as superclass.
    rt::ClassBuilder::withStorage<CKBalloonViewStorage>(rt, "CKBalloonView", "UIImageView")
        .method(orientation, [](id self, SEL) { return balloon(self).orientation; })
        .method(setOrientation, [](id self, SEL, long o) { balloon(self).orientation = o; })
        .method(canUseOpaqueMask, [](id self, SEL) { return balloon(self).canUseOpaqueMask; })
        .method(setCanUseOpaqueMask, [](id self, SEL, bool b) { balloon(self).canUseOpaqueMask = b; })
        .method(prepareForDisplay, balloonPrepare);
    rt::ClassBuilder(rt, "CKColoredBalloonView", "CKBalloonView")
        .method(color, [](id self, SEL) { return balloon(self).color; })
        .method(setColor, [](id self, SEL, long c) { balloon(self).color = c; })
        .method(wantsGradient, [](id self, SEL) { return balloon(self).color != kBalloonGrey; })
        .method(prepareForDisplay, coloredPrepare);
    rt::ClassBuilder(rt, "CKTextBalloonView", "CKColoredBalloonView")
        .method(msg::text,
                [](id self, SEL) -> ns::Str {
                    // Plain and attributed text share one field, so the two getters agree.
                    // setAttributedText: stores its string as given, without adding the balloon's
                    // font or colour.
                    if (const ns::AttrStr& s = balloon(self).attributedText) return s->string();
                    return std::nullopt;
                })
        .method(msg::setText, textBalloonSetText)
        .method(msg::attributedText, [](id self, SEL) { return balloon(self).attributedText; })
        .method(msg::setAttributedText,
                [](id self, SEL, ns::AttrStr s) { balloon(self).attributedText = std::move(s); });
    // Inherits everything, so preparing it only sets the mask flag and draws no balloon shape.
    rt::ClassBuilder(rt, "CKImageBalloonView", "CKBalloonView");

    rt::ClassBuilder(rt, "CKMessageEntryTextView", "UITextView")
        .ivar("_backdropView")
        .ivar("_placeholderLabel")
        .method(msg::initWithFrame, entryTextInit)
        .method(msg::layoutSubviews, entryTextLayoutSubviews)
        .method(backdropView, entryTextBackdrop)
        .method(placeholderLabel, [](id self, SEL) { return rt::ivarObject(self, "_placeholderLabel"); })
        .method(msg::textViewDidChange, entryTextDidChange);
    rt::ClassBuilder(rt, "CKMessageEntryView", "UIView")
        .ivar("_textView")
        .method(msg::initWithFrame, entryInit)
        .method(msg::layoutSubviews, entryLayoutSubviews)
        .method(textView, [](id self, SEL) { return rt::ivarObject(self, "_textView"); });

    rt::ClassBuilder(rt, "CKTranscriptBalloonCell", "UIView")
        .ivar("_balloonView")
        .method(msg::init, cellInit)
        .method(msg::layoutSubviews, cellLayoutSubviews)
        .method(balloonView, [](id self, SEL) { return rt::ivarObject(self, "_balloonView"); })
        .method(setBalloonView, cellSetBalloonView);
}

bool loadsChatKit(const platform::ProcessConfig& c) {
    // The identifier is tested for presence before it is dereferenced, then compared whole against
    // the list.
    return c.uikit && c.bundleIdentifier &&
           std::find(kProcesses.begin(), kProcesses.end(), *c.bundleIdentifier) != kProcesses.end();
}

}  // namespace

platform::ClassPack classPack() { return {"ChatKit", loadsChatKit, registerChatKit, kFramework}; }

}  // namespace chatkit
