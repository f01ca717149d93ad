#include "tweak/apps/safari.h"

#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/views/messages.h"
#include "tweak/core/state.h"

namespace tintara {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

const ClassRef kUIToolbarBackground{"_UIToolbarBackground"};

void toolbarLayoutSubviews(id self, SEL cmd) {
    BrowserToolbar_layoutSubviews.saved(self, cmd);
    msg::setHidden(rt::ivarObject(self, "_backgroundView"), true);
    State& st = state(self);
    // On other models the work ends here and the layer keeps its colour.
    if (msg::model(msg::currentDevice(rt::objc_getClass("UIDevice"))) != "iPad") return;
    msg::calayer::setBackgroundColor(msg::layer(self), msg::CGColor(ui::clearColor()));
    rt::Class barBackground = kUIToolbarBackground.get(st);
    // Only direct subviews are examined; subclasses of the background class match too.
    for (const Id& sub : msg::subviews(self))
        if (msg::isKindOfClass(sub, barBackground))
            msg::calayer::setBackgroundColor(msg::layer(sub), msg::CGColor(ui::clearColor()));
}

}  // namespace

Replacement<void()> BrowserToolbar_layoutSubviews{toolbarLayoutSubviews};

}  // namespace tintara
