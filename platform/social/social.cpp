/*
 * Adds a UIViewController subclass that records what it is given and shows nothing itself. The
 * class method makes a controller and fixes its service type, later messages set the text and
 * append URLs, and composeSheet reads the record back from the same storage.
 */
#include "platform/social/social.h"

#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/views/view_controller.h"

namespace social {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

struct SLComposeStorage : ui::UIViewControllerStorage {
    ComposeSheet sheet;
};

SLComposeStorage& compose(id self) { return rt::as<SLComposeStorage>(self); }

}  // namespace

void registerSocial(rt::Runtime& rt) {
    rt::ClassBuilder::withStorage<SLComposeStorage>(rt, "SLComposeViewController", "UIViewController")
        .classMethod(msg::composeViewControllerForServiceType,
                     [](id cls, SEL, ns::Str type) -> Id {
                         // A null service type gives a null controller, so a controller made here
                         // has its type set.
                         if (!type) return {};
                         Id me = rt::make(static_cast<rt::Class>(cls));
                         compose(me).sheet.serviceType = *type;
                         return me;
                     })
        .method(msg::setInitialText,
                [](id self, SEL, ns::Str text) {
                    // Each call replaces the earlier text, and null is accepted too.
                    compose(self).sheet.initialText = std::move(text);
                    return true;
                })
        .method(msg::addURL, [](id self, SEL, ns::Str url) {
            // Null is refused with false; repeated URLs are kept, in the order added.
            if (!url) return false;
            compose(self).sheet.urls.push_back(*url);
            return true;
        });
}

ComposeSheet composeSheet(rt::id controller) {
    auto* s = rt::asOrNull<SLComposeStorage>(controller);
    // The sheet is copied, so messages sent later do not change what the caller holds.
    return s ? s->sheet : ComposeSheet{};
}

}  // namespace social
