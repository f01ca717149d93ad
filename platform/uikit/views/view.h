// UIKit's view tree: UIResponder, UIView with its CALayer, and UIImageView.
//
// A view owns its subviews (strong references, in order) and each subview
// points back to its superview with a plain pointer that the parent clears when
// it lets go. Everything a view does to another view (arranging, laying out,
// asking for an inherited tint) is an ordinary send, so replaced methods take
// part exactly as they do on the device.
#pragma once

#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/runtime/runtime.h"
#include "platform/uikit/drawing/geometry.h"
#include "platform/uikit/views/messages.h"

namespace ui {

struct CALayerStorage : rt::Object {
    cg::CGColorRef backgroundColor;
    cg::CGColorRef borderColor;
    double cornerRadius = 0;
    double borderWidth = 0;
    bool masksToBounds = false;
};

struct UIViewStorage : rt::Object {
    ~UIViewStorage() override;

    cg::CGRect frame;
    long tag = 0;
    rt::id superview = nullptr;  // not owned
    std::vector<rt::Id> subviews;
    rt::Id backgroundColor;
    rt::Id tintColor;  // own tint; nil means inherited
    double alpha = 1.0;
    bool hidden = false;
    bool opaque = true;
    bool userInteractionEnabled = true;
    bool needsLayout = true;  // a new view has not been laid out yet
    rt::Id layer;
};

struct UIImageViewStorage : UIViewStorage {
    rt::Id image;
    rt::Id highlightedImage;
};

}  // namespace ui

namespace ui {

// Registers UIResponder, CALayer, UIView and UIImageView.
void registerViewClasses(rt::Runtime& rt);

// alloc + initWithFrame: of a class of the current process, through ordinary
// sends; null when the class is absent.
rt::Id makeView(std::string_view className, cg::CGRect frame = cg::CGRectZero);

// The platform's default tint, a system blue: one object per process.
rt::Id defaultTintColor(rt::id anyObjectOfTheProcess);

// [super m] from a method defined on definingClass: the implementation that the
// superclass answers now, replacements on it included. Raises as a send does
// when the superclass has no such method or it has another signature.
template <class R, class... A>
R callSuper(rt::id self, std::string_view definingClass, const rt::Message<R(A...)>& m,
            std::type_identity_t<A>... args) {
    if (!self) return rt::nilResult<R>();
    rt::Class cls = rt::runtimeOf(self).lookUpClass(definingClass);
    rt::Class super = cls ? cls->superclass() : nullptr;
    if (!super) throw rt::ProgrammingError("callSuper: " + std::string(definingClass) + " has no superclass");
    const rt::Method* method = super->findMethod(m.sel());
    if (!method) rt::failUnrecognised(self, m.sel());
    const rt::Signature& sig = rt::signatureOf<R(A...)>();
    if (!method->sig->same(sig)) rt::failSignature(super, m.sel(), *method->sig, sig);
    if (rt::detail::g_observingSends) [[unlikely]]
        rt::detail::observeSend(method, self, m.sel());
    return reinterpret_cast<typename rt::Message<R(A...)>::Imp>(method->imp)(self, m.sel(), std::forward<A>(args)...);
}

}  // namespace ui
