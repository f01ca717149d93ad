#include "platform/apps/instagram/instagram.h"

#include "platform/host/process.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/controls/messages.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/text/messages.h"

namespace instagram {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

// Instagram's own colours.
Id headerBlue() { return ui::rgba(0x2f / 255.0, 0x5b / 255.0, 0x85 / 255.0); }
// Shared by two places: the default colour of a new string style and the text typed in the
// composer. 0x26 is 38 of 255, about 0.15 in each channel.
Id inkColour() { return ui::rgba(0x26 / 255.0, 0x26 / 255.0, 0x26 / 255.0); }
Id linkBlue() { return ui::rgba(0x3f / 255.0, 0x72 / 255.0, 0x9b / 255.0); }

// --- IGStringStyle ---------------------------------------------------------------

IGStringStyleStorage& style(id self) { return rt::as<IGStringStyleStorage>(self); }

// The defaults are set only when the object has the style storage; otherwise self goes back
// unchanged. Either colour can be replaced later through its setter.
Id styleInit(id self, SEL) {
    auto* s = rt::asOrNull<IGStringStyleStorage>(self);
    if (!s) return self;
    s->defaultColor = inkColour();
    s->linkColor = linkBlue();
    return self;
}

// --- IGTimelineHeaderView ----------------------------------------------------------

// An underlay view replaces the previous one, below the header's other subviews.
void setUnderlay(id self, const char* ivar, id view) {
    Id old = rt::ivarObject(self, ivar);
    // Setting the view that is already there stops here, so it keeps its place among the subviews
    // and no layout is requested.
    if (old.get() == view) return;
    if (old) msg::removeFromSuperview(old);
    // A nil view clears the variable and inserts nothing, but layout is still requested below.
    rt::setIvarObject(self, ivar, view);
    // Index 0 is the back of the subview list. The initialiser sets the status bar's underlay
    // first, so the navigation bar's ends up behind it; their frames meet at y = 20 and do not
    // overlap.
    if (view) msg::insertSubview_atIndex(self, view, 0);
    msg::setNeedsLayout(self);
}

// The header makes its two underlays in Instagram's blue and hands them to its setters.
Id headerInitWithFrame(id self, SEL, cg::CGRect frame) {
    // The superclass may return nil or another object, so the rest works on its result and not on
    // self.
    Id me = ui::callSuper(self, "IGTimelineHeaderView", msg::initWithFrame, frame);
    if (!me) return me;
    for (auto* setter : {&msg::ig::setStatusBarUnderlayView, &msg::ig::setNavbarUnderlayView}) {
        // Made without a frame, since layoutSubviews gives both underlays theirs from the header's
        // bounds.
        Id underlay = ui::makeView("UIView");
        msg::setBackgroundColor(underlay, headerBlue());
        (*setter)(me, underlay);
    }
    return me;
}

// The status bar's 20 points on top, the bar below; both asked through the getters.
void headerLayoutSubviews(id self, SEL) {
    ui::callSuper(self, "IGTimelineHeaderView", msg::layoutSubviews);
    const cg::CGRect b = msg::bounds(self);
    msg::setFrame(msg::ig::statusBarUnderlayView(self), cg::CGRectMake(0, 0, b.size.width, 20));
    // In a header of 320 x 64 points the status bar's part covers y 0 to 20 and this one gets the
    // remaining 44, from y = 20 to 64.
    msg::setFrame(msg::ig::navbarUnderlayView(self), cg::CGRectMake(0, 20, b.size.width, b.size.height - 20));
}

// --- IGKeyboardTextViewViewController ---------------------------------------------------

IGKeyboardTextViewViewControllerStorage& composer(id self) {
    return rt::as<IGKeyboardTextViewViewControllerStorage>(self);
}

// The comment bar: a text view and a Post button on a light grey bar.
void composerLoadView(id self, SEL) {
    // The positions are fixed for a bar 320 points wide: the field covers x 8 to 258 and the
    // button 262 to 312, which leaves 4 points between them and 8 at each end. Both are 30 high
    // from y = 7, so 7 points stay free above and below.
    Id bar = ui::makeView("UIView", cg::CGRectMake(0, 0, 320, 44));
    msg::setBackgroundColor(bar, ui::rgba(0xf7 / 255.0, 0xf7 / 255.0, 0xf7 / 255.0));
    Id field = ui::makeView("IGTextView", cg::CGRectMake(8, 7, 250, 30));
    msg::setBackgroundColor(field, ui::whiteColor());
    msg::calayer::setCornerRadius(msg::layer(field), 4);
    msg::setPlaceholder(field, std::string("Add a comment..."));
    msg::addSubview(bar, field);
    Id post = msg::buttonWithType(rt::runtimeOf(self).lookUpClass("UIButton"), ui::UIButtonTypeSystem);
    msg::setFrame(post, cg::CGRectMake(262, 7, 50, 30));
    msg::setText(msg::titleLabel(post), std::string("Post"));
    msg::addSubview(bar, post);
    // Kept in the storage because viewDidLoad and the textView getter read it from there. It has
    // to be stored by the time viewDidLoad runs.
    composer(self).textView = field;
    msg::setView(self, bar);
}

// Instagram's ink for what the user types.
void composerViewDidLoad(id self, SEL) {
    ui::callSuper(self, "IGKeyboardTextViewViewController", msg::viewDidLoad);
    // UIKit sends viewDidLoad after loadView, so the field exists by now. The colour goes in
    // through the field's own setter.
    msg::setTextColor(composer(self).textView, inkColour());
}

void registerInstagram(rt::Runtime& rt) {
    rt::ClassBuilder::withStorage<IGStringStyleStorage>(rt, "IGStringStyle", "NSObject")
        .method(msg::init, styleInit)
        .method(msg::ig::defaultColor, [](id self, SEL) { return style(self).defaultColor; })
        .method(msg::ig::setDefaultColor, [](id self, SEL, id c) { style(self).defaultColor = c; })
        .method(msg::ig::linkColor, [](id self, SEL) { return style(self).linkColor; })
        .method(msg::ig::setLinkColor, [](id self, SEL, id c) { style(self).linkColor = c; });

    // The underlays are instance variables looked up by name, so the strings here must match those
    // used by the accessors and passed to setUnderlay.
    rt::ClassBuilder(rt, "IGTimelineHeaderView", "UIView")
        .ivar("_navbarUnderlayView")
        .ivar("_statusBarUnderlayView")
        .method(msg::initWithFrame, headerInitWithFrame)
        .method(msg::layoutSubviews, headerLayoutSubviews)
        .method(msg::ig::navbarUnderlayView, [](id self, SEL) { return rt::ivarObject(self, "_navbarUnderlayView"); })
        .method(msg::ig::setNavbarUnderlayView, [](id self, SEL, id v) { setUnderlay(self, "_navbarUnderlayView", v); })
        .method(msg::ig::statusBarUnderlayView,
                [](id self, SEL) { return rt::ivarObject(self, "_statusBarUnderlayView"); })
        .method(msg::ig::setStatusBarUnderlayView,
                [](id self, SEL, id v) { setUnderlay(self, "_statusBarUnderlayView", v); });

    rt::ClassBuilder::withStorage<IGCoreTextViewStorage>(rt, "IGCoreTextView", "UIView")
        .method(msg::text, [](id self, SEL) { return rt::as<IGCoreTextViewStorage>(self).text; })
        .method(msg::setText, [](id self, SEL, ns::Str t) { rt::as<IGCoreTextViewStorage>(self).text = std::move(t); })
        .method(msg::ig::stringStyle, [](id self, SEL) { return rt::as<IGCoreTextViewStorage>(self).stringStyle; })
        .method(msg::ig::setStringStyle,
                [](id self, SEL, id s) { rt::as<IGCoreTextViewStorage>(self).stringStyle = s; });

    rt::ClassBuilder::withStorage<IGTextViewStorage>(rt, "IGTextView", "UIView")
        .method(msg::text, [](id self, SEL) { return rt::as<IGTextViewStorage>(self).text; })
        .method(msg::setText, [](id self, SEL, ns::Str t) { rt::as<IGTextViewStorage>(self).text = std::move(t); })
        .method(msg::placeholder, [](id self, SEL) { return rt::as<IGTextViewStorage>(self).placeholder; })
        .method(msg::setPlaceholder,
                [](id self, SEL, ns::Str t) { rt::as<IGTextViewStorage>(self).placeholder = std::move(t); })
        .method(msg::textColor, [](id self, SEL) { return rt::as<IGTextViewStorage>(self).textColor; })
        .method(msg::setTextColor, [](id self, SEL, id c) { rt::as<IGTextViewStorage>(self).textColor = c; });

    rt::ClassBuilder::withStorage<IGKeyboardTextViewViewControllerStorage>(rt, "IGKeyboardTextViewViewController",
                                                                           "UIViewController")
        .method(msg::loadView, composerLoadView)
        .method(msg::viewDidLoad, composerViewDidLoad)
        .method(msg::ig::textView, [](id self, SEL) { return composer(self).textView; });
}

}  // namespace

platform::ClassPack classPack() {
    return {"Instagram",
            [](const platform::ProcessConfig& c) { return c.uikit && c.bundleIdentifier == kBundleIdentifier; },
            registerInstagram};
}

}  // namespace instagram
