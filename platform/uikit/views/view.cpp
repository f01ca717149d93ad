/*
 * Implements the view tree as runtime classes whose state lives in C++ storage structs. Adding,
 * inserting and removing views share one detach step, which keeps the owning subview list and the
 * plain superview pointer in agreement, and the moved view is notified once the tree is consistent
 * again. Changes that affect arrangement only set a flag; layoutIfNeeded later clears it, sends
 * layoutSubviews and descends. Initialisers funnel into initWithFrame:, which gives a view its
 * frame and its layer.
 */
#include "platform/uikit/views/view.h"

#include <algorithm>

#include "platform/host/process.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/images/uiimage.h"

namespace ui {

// A subview can outlive its parent when someone else holds a reference to it, so its unowned back
// pointer is cleared before the list goes away.
UIViewStorage::~UIViewStorage() {
    for (const rt::Id& sub : subviews)
        if (auto* child = rt::asOrNull<UIViewStorage>(sub.get())) child->superview = nullptr;
}

rt::Id defaultTintColor(rt::id anyObjectOfTheProcess) {
    rt::Id& shared = platform::Process::of(anyObjectOfTheProcess).singleton("UIView.defaultTintColor");
    if (!shared) {
        rt::Class colour = UIColorClass(anyObjectOfTheProcess);
        shared = msg::colorWithRed_green_blue_alpha(colour, 0.0, 122.0 / 255.0, 1.0, 1.0);
    }
    return shared;
}

rt::Id makeView(std::string_view className, cg::CGRect frame) {
    rt::Class cls = rt::objc_getClass(className);
    // An absent class is answered with null before anything is sent.
    if (!cls) return {};
    return msg::initWithFrame(msg::alloc(cls), frame);
}

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

UIViewStorage& view(id self) { return rt::as<UIViewStorage>(self); }

// Takes child out of its superview's list without telling anyone.
void detach(id child) {
    UIViewStorage& c = view(child);
    if (!c.superview) return;
    auto& siblings = view(c.superview).subviews;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const Id& v) { return v.get() == child; });
    // Cleared before the erase, because the list may hold the last reference: erasing could
    // destroy the child and leave c dangling. For the same reason, callers that go on using the
    // child hold their own reference.
    c.superview = nullptr;
    if (it != siblings.end()) siblings.erase(it);
}

void insertAt(id self, id child, std::size_t index) {
    if (!child) return;
    // Walks from self up to the root. If child turns up on the way, inserting it would close a
    // cycle of strong references and make upward walks such as this one endless.
    for (id v = self; v; v = view(v).superview)
        if (v == child)
            throw rt::ProgrammingError("-[" + self->isa()->name() + " addSubview:]: can't add a view to itself or " +
                                       "to one of its own subviews");
    Id keep(child);  // the old superview may hold the last reference
    detach(child);
    UIViewStorage& s = view(self);
    // Clamped after the detach, which may have shortened this very list. Adding a again to [a, b,
    // c] arrives with index 3; the detach leaves [b, c], the index becomes 2 and the result is [b,
    // c, a].
    index = std::min(index, s.subviews.size());
    s.subviews.insert(s.subviews.begin() + static_cast<std::ptrdiff_t>(index), keep);
    view(child).superview = self;
    s.needsLayout = true;
    // Sent last, so an override sees the new superview and list. A move between parents sends it
    // once, since detach itself sends nothing.
    msg::didMoveToSuperview(child);
}

// -[UIView init] sends the designated initialiser with a zero rectangle.
Id viewInit(id self, SEL) { return msg::initWithFrame(self, cg::CGRectZero); }

Id viewInitWithFrame(id self, SEL, cg::CGRect frame) {
    // Runs the superclass's init. Sending init to self would reach viewInit, which sends
    // initWithFrame: again and would never end. The code below works on the object init returned,
    // which need not be self.
    Id me = callSuper(self, "UIView", msg::init);
    if (!me) return me;
    UIViewStorage& s = view(me);
    s.frame = frame;
    s.layer = rt::make(rt::runtimeOf(me).lookUpClass("CALayer"));
    return me;
}

void setFrame(id self, SEL, cg::CGRect frame) {
    UIViewStorage& s = view(self);
    // Only a new size asks for layout: moving a 10 by 10 view from (0, 0) to (5, 5) leaves its
    // subviews' arrangement valid.
    if (frame.size != s.frame.size) s.needsLayout = true;
    s.frame = frame;
}

// Own tint first, then the superview's answer, then the process default. Asking the superview by a
// send climbs one level at a time, so a tintColor replaced on an ancestor's class takes part.
Id tintColor(id self, SEL) {
    UIViewStorage& s = view(self);
    if (s.tintColor) return s.tintColor;
    if (s.superview) return msg::tintColor(s.superview);
    return defaultTintColor(self);
}

void removeFromSuperview(id self, SEL) {
    if (!view(self).superview) return;
    // The superview may hold the last reference; this one keeps self alive until the notification
    // has returned. A view without a superview is left alone and not notified.
    Id keep(self);
    detach(self);
    msg::didMoveToSuperview(self);
}

void layoutIfNeeded(id self, SEL) {
    UIViewStorage& s = view(self);
    if (s.needsLayout) {
        // Cleared before the send, so a setNeedsLayout made during layoutSubviews survives for the
        // next pass instead of being wiped.
        s.needsLayout = false;
        msg::layoutSubviews(self);
    }
    // Layout may add or remove subviews; walk a copy.
    std::vector<Id> subs = view(self).subviews;
    // Descends even when this view needed no layout, since a view further down may. The copy's
    // strong references also keep alive a subview that is removed during the walk.
    for (const Id& sub : subs) msg::layoutIfNeeded(sub);
}

Id imageViewInitWithImage(id self, SEL, id image) {
    cg::CGSize size = msg::size(image);
    // The frame sits at the origin and takes the image's size, so a 20 by 30 image gives {0, 0,
    // 20, 30}.
    Id me = msg::initWithFrame(self, cg::CGRect{{0, 0}, size});
    // Stored directly, without sending setImage:, and skipped if the initialiser answered no image
    // view.
    if (auto* s = rt::asOrNull<UIImageViewStorage>(me.get())) s->image = image;
    return me;
}

CALayerStorage& layerOf(id self) { return rt::as<CALayerStorage>(self); }

// The getters of the variables UIView names _tag, _superview and
// _backgroundColor only read them.
long viewTag(id self, SEL) { return view(self).tag; }
Id viewSuperview(id self, SEL) { return Id(view(self).superview); }
Id viewBackgroundColor(id self, SEL) { return view(self).backgroundColor; }

}  // namespace

// Superclasses come first, as each class names one that must already be registered.
void registerViewClasses(rt::Runtime& rt) {
    rt::ClassBuilder(rt, "UIResponder", "NSObject");

    rt::ClassBuilder::withStorage<CALayerStorage>(rt, "CALayer", "NSObject")
        .method(msg::calayer::backgroundColor, [](id self, SEL) { return layerOf(self).backgroundColor; })
        .method(msg::calayer::setBackgroundColor,
                [](id self, SEL, cg::CGColorRef c) { layerOf(self).backgroundColor = std::move(c); })
        .method(msg::calayer::borderColor, [](id self, SEL) { return layerOf(self).borderColor; })
        .method(msg::calayer::setBorderColor,
                [](id self, SEL, cg::CGColorRef c) { layerOf(self).borderColor = std::move(c); })
        .method(msg::calayer::cornerRadius, [](id self, SEL) { return layerOf(self).cornerRadius; })
        .method(msg::calayer::setCornerRadius, [](id self, SEL, double r) { layerOf(self).cornerRadius = r; })
        .method(msg::calayer::borderWidth, [](id self, SEL) { return layerOf(self).borderWidth; })
        .method(msg::calayer::setBorderWidth, [](id self, SEL, double w) { layerOf(self).borderWidth = w; })
        .method(msg::calayer::masksToBounds, [](id self, SEL) { return layerOf(self).masksToBounds; })
        .method(msg::calayer::setMasksToBounds, [](id self, SEL, bool m) { layerOf(self).masksToBounds = m; });

    rt::ClassBuilder::withStorage<UIViewStorage>(rt, "UIView", "UIResponder")
        .ivar("_tag", &UIViewStorage::tag)
        .ivar("_superview", &UIViewStorage::superview)
        .ivar("_backgroundColor", &UIViewStorage::backgroundColor)
        .method(msg::init, viewInit)
        .method(msg::initWithFrame, viewInitWithFrame)
        .method(msg::frame, [](id self, SEL) { return view(self).frame; })
        .method(msg::setFrame, setFrame)
        .method(msg::bounds,
                [](id self, SEL) {
                    // The origin is always zero: a frame of {10, 20, 100, 50} has the bounds {0,
                    // 0, 100, 50}.
                    return cg::CGRect{{0, 0}, view(self).frame.size};
                })
        .method(msg::tag, viewTag)
        .method(msg::setTag, [](id self, SEL, long tag) { view(self).tag = tag; })
        .method(msg::superview, viewSuperview)
        .method(msg::subviews, [](id self, SEL) { return view(self).subviews; })
        .method(msg::addSubview, [](id self, SEL, id child) { insertAt(self, child, view(self).subviews.size()); })
        .method(msg::insertSubview_atIndex,
                [](id self, SEL, id child, long index) {
                    // A negative index means the front; cast unchecked, it would become a huge
                    // number and be clamped to the end. An index past the end is clamped in
                    // insertAt.
                    insertAt(self, child, index < 0 ? 0 : static_cast<std::size_t>(index));
                })
        .method(msg::removeFromSuperview, removeFromSuperview)
        .method(msg::didMoveToSuperview, [](id, SEL) {})
        .method(msg::layoutSubviews, [](id, SEL) {})
        .method(msg::setNeedsLayout, [](id self, SEL) { view(self).needsLayout = true; })
        .method(msg::layoutIfNeeded, layoutIfNeeded)
        .method(msg::backgroundColor, viewBackgroundColor)
        .method(msg::setBackgroundColor, [](id self, SEL, id c) { view(self).backgroundColor = c; })
        .method(msg::tintColor, tintColor)
        .method(msg::setTintColor, [](id self, SEL, id c) { view(self).tintColor = c; })
        .method(msg::alpha, [](id self, SEL) { return view(self).alpha; })
        .method(msg::setAlpha, [](id self, SEL, double a) { view(self).alpha = a; })
        .method(msg::isHidden, [](id self, SEL) { return view(self).hidden; })
        .method(msg::setHidden, [](id self, SEL, bool h) { view(self).hidden = h; })
        .method(msg::isOpaque, [](id self, SEL) { return view(self).opaque; })
        .method(msg::setOpaque, [](id self, SEL, bool o) { view(self).opaque = o; })
        .method(msg::isUserInteractionEnabled, [](id self, SEL) { return view(self).userInteractionEnabled; })
        .method(msg::setUserInteractionEnabled, [](id self, SEL, bool e) { view(self).userInteractionEnabled = e; })
        .method(msg::layer, [](id self, SEL) { return view(self).layer; });

    // The storage extends UIViewStorage, so the methods inherited from UIView work on image views
    // unchanged.
    rt::ClassBuilder::withStorage<UIImageViewStorage>(rt, "UIImageView", "UIView")
        .method(msg::initWithImage, imageViewInitWithImage)
        .method(msg::image, [](id self, SEL) { return rt::as<UIImageViewStorage>(self).image; })
        .method(msg::setImage, [](id self, SEL, id image) { rt::as<UIImageViewStorage>(self).image = image; })
        .method(msg::highlightedImage, [](id self, SEL) { return rt::as<UIImageViewStorage>(self).highlightedImage; })
        .method(msg::setHighlightedImage,
                [](id self, SEL, id image) { rt::as<UIImageViewStorage>(self).highlightedImage = image; });
}

}  // namespace ui
