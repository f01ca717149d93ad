/*
 * Gives each process one main bundle object, whose identifier is looked up in the process when
 * asked.
 */
#include "platform/foundation/bundle.h"

#include "platform/host/process.h"
#include "platform/runtime/class_builder.h"

namespace ns {

namespace {

rt::Id mainBundle(rt::id self, rt::SEL) {
    // A reference to the process's slot, so the object created below is found again by the next
    // call.
    rt::Id& shared = platform::Process::current().singleton("NSBundle.main");
    if (!shared) shared = static_cast<rt::Class>(self)->createInstance();
    return shared;
}

Str bundleIdentifier(rt::id self, rt::SEL) { return platform::Process::of(self).bundleIdentifier(); }

}  // namespace

void registerBundleClasses(rt::Runtime& rt) {
    rt::ClassBuilder(rt, "NSBundle", "NSObject")
        .classMethod(msg::mainBundle, mainBundle)
        .method(msg::bundleIdentifier, bundleIdentifier);
}

Str mainBundleIdentifier() { return msg::bundleIdentifier(msg::mainBundle(rt::objc_getClass("NSBundle"))); }

}  // namespace ns
