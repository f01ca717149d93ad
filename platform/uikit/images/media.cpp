/*
 * Defines one view class at run time whose initializer builds an image view over a blank picture,
 * records it in an instance variable and adds it as a subview filling the bounds.
 */
#include "platform/uikit/images/media.h"

#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/views/view.h"

namespace ui {

namespace {

// The vignette picture itself is not drawn here; an empty image stands for it.
rt::Id vignetteInitWithFrame(rt::id self, rt::SEL, cg::CGRect frame) {
    rt::Id me = callSuper(self, "MPUVignetteBackgroundView", msg::initWithFrame, frame);
    if (!me) return me;
    rt::Runtime& rt = rt::runtimeOf(me);
    rt::Id picture = rt::make(rt.lookUpClass("UIImage"));
    rt::Id imageView = msg::initWithImage(msg::alloc(rt.lookUpClass("UIImageView")), picture);
    // Uses the bounds rather than the frame argument, because a subview is placed in its parent's
    // own coordinates.
    msg::setFrame(imageView, msg::bounds(me));
    rt::setIvarObject(me, "_imageView", imageView);
    msg::addSubview(me, imageView);
    return me;
}

}  // namespace

void registerMediaClasses(rt::Runtime& rt) {
    rt::ClassBuilder(rt, "MPUVignetteBackgroundView", "UIView")
        .ivar("_imageView")
        .method(msg::initWithFrame, vignetteInitWithFrame);
}

}  // namespace ui
