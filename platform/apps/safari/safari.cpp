/*
 * Builds Safari's toolbar class at run time. classPack gives the host a test for the process and a
 * registration function, which hangs an initialiser and a layout method on BrowserToolbar. The
 * initialiser puts in the two background views, and each layout pass finds them again, one through
 * its instance variable and the other by its class, and stretches both.
 */
#include "platform/apps/safari/safari.h"

#include "platform/host/process.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/views/view.h"

namespace safari {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

Id toolbarInitWithFrame(id self, SEL, cg::CGRect frame) {
    Id me = ui::callSuper(self, "BrowserToolbar", msg::initWithFrame, frame);
    if (!me) return me;
    rt::Runtime& rt = rt::runtimeOf(me);
    Id barBackground = msg::initWithFrame(msg::alloc(rt.lookUpClass("_UIToolbarBackground")), msg::bounds(me));
    Id blur = msg::initWithFrame(msg::alloc(rt.lookUpClass("_UIBackdropView")), msg::bounds(me));
    rt::setIvarObject(me, "_backgroundView", blur);
    // Both inserts use index 0, so the later one ends up underneath: the bar background at 0, the
    // blur at 1. Swapping these lines would hide the blur.
    msg::insertSubview_atIndex(me, blur, 0);
    msg::insertSubview_atIndex(me, barBackground, 0);
    return me;
}

void toolbarLayoutSubviews(id self, SEL) {
    ui::callSuper(self, "BrowserToolbar", msg::layoutSubviews);
    const cg::CGRect bounds = msg::bounds(self);
    msg::setFrame(rt::ivarObject(self, "_backgroundView"), bounds);
    rt::Class barBackground = rt::runtimeOf(self).lookUpClass("_UIToolbarBackground");
    // No variable keeps the bar background, so it is found by class, which also matches
    // subclasses.
    for (const Id& sub : msg::subviews(self))
        if (msg::isKindOfClass(sub, barBackground)) msg::setFrame(sub, bounds);
}

void registerSafari(rt::Runtime& rt) {
    rt::ClassBuilder(rt, "BrowserToolbar", "UIToolbar")
        .ivar("_backgroundView")
        .method(msg::initWithFrame, toolbarInitWithFrame)
        .method(msg::layoutSubviews, toolbarLayoutSubviews);
}

bool isSafari(const platform::ProcessConfig& c) { return c.uikit && c.bundleIdentifier == kSafariBundleIdentifier; }

}  // namespace

platform::ClassPack classPack() { return {"MobileSafari", isSafari, registerSafari}; }

}  // namespace safari
