// Method replacements and the rows of the HookRegistry that install them.
//
// A replacement is declared in its Part's header and defined beside its
// function, which calls the saved implementation through the same object:
//
//   // header
//   extern Replacement<rt::Id()> UIView_backgroundColor;
//   // source
//   static rt::Id backgroundColor(rt::id self, rt::SEL cmd) {
//       rt::Id c = UIView_backgroundColor.saved(self, cmd);
//       ...
//   }
//   Replacement<rt::Id()> UIView_backgroundColor{backgroundColor};
#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>

#include "platform/runtime/runtime.h"

namespace tintara {

template <class Sig>
struct Replacement;

template <class R, class... A>
struct Replacement<R(A...)> {
    using Imp = R (*)(rt::id, rt::SEL, A...);
    explicit Replacement(Imp f) : imp(f) {}
    Imp imp;
    rt::Saved<R(A...)> saved;  // the SavedImplementation slot of this row
};

enum class Group {
    SpringBoard,
    WhatsApp,
    UIKit,
    Instagram,
    Telegram,
    Twitter,
    Tweetbot,
    Mail,
    Messages,
    Music,
    AppStore,
    Phone,
    Safari,
};

enum class Kind { Instance, ClassMethod };

struct HookRow {
    Group group;
    const char* className;
    Kind kind;
    rt::SEL (*selectorOf)(const void* message);
    // Installs the row on cls (null does nothing); type-checked when the row is made.
    void (*install)(rt::Class cls, const void* message, const void* replacement);
    const void* message;
    const void* replacement;
    std::size_t savedSlot;  // index of the replacement's SavedImplementation slot
    rt::SEL sel() const { return selectorOf(message); }
};

namespace detail {
template <class Sig>
void installRow(rt::Class cls, const void* message, const void* replacement) {
    auto& m = *static_cast<const rt::Message<Sig>*>(message);
    auto& r = *static_cast<const Replacement<Sig>*>(replacement);
    rt::MSHookMessageEx(cls, m, r.imp, r.saved);
}
template <class Sig>
rt::SEL selectorOf(const void* message) {
    return static_cast<const rt::Message<Sig>*>(message)->sel();
}
}  // namespace detail

// One row: class, instance or class method, selector, replacement (with its
// slot), group. The message and the replacement must agree on the signature.
template <class MsgSig, class RepSig>
HookRow row(Group g, const char* cls, const rt::Message<MsgSig>& m, const Replacement<RepSig>& r) {
    static_assert(std::is_same_v<MsgSig, RepSig>,
                  "a HookRegistry row's message and replacement disagree on the method's signature: "
                  "the replacement must take and return exactly what the message does");
    return HookRow{g, cls, Kind::Instance, &detail::selectorOf<MsgSig>, &detail::installRow<MsgSig>, &m, &r,
                   r.saved.index()};
}
// The same for a class method, installed on the class's metaclass.
template <class MsgSig, class RepSig>
HookRow classRow(Group g, const char* cls, const rt::Message<MsgSig>& m, const Replacement<RepSig>& r) {
    static_assert(std::is_same_v<MsgSig, RepSig>,
                  "a HookRegistry class-method row's message and replacement disagree on the method's signature: "
                  "the replacement must take and return exactly what the message does");
    return HookRow{g, cls, Kind::ClassMethod, &detail::selectorOf<MsgSig>, &detail::installRow<MsgSig>, &m, &r,
                   r.saved.index()};
}

}  // namespace tintara
