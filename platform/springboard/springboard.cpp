/*
 * Makes application objects on demand from the apps found on the device and keeps one per
 * identifier for the life of the process. A lookup goes from the shared controller to
 * applicationWithIdentifier, which fills the object's storage; the launch image method later
 * builds its path from that storage. The classes must be registered before
 * applicationWithDisplayIdentifier is called.
 */
#include "platform/springboard/springboard.h"

#include "platform/foundation/files.h"
#include "platform/host/device_setup.h"
#include "platform/host/process.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/springboard/surfaces.h"
#include "platform/uikit/images/uiimage.h"

namespace springboard {

namespace {

// The app's own launch image from its bundle, whatever the screen and orientation.
rt::Id defaultPNG(rt::id self, rt::SEL, rt::id, long, long) {
    auto& app = rt::as<SBApplicationStorage>(self);
    // Counted before the file is read, so a call that finds no image counts as well.
    ++app.launchImageLoads;
    return ui::imageWithContentsOfFile(ns::hostPath(app.bundlePath + "/Default.png"));
}

rt::Id applicationWithIdentifier(rt::id, rt::SEL, ns::Str identifier) {
    if (!identifier) return nullptr;
    platform::Process& p = platform::Process::current();
    // This is a reference to the process's slot, so assigning to it below is what makes the next
    // lookup return the same object.
    rt::Id& cached = p.singleton("SBApplication." + *identifier);
    if (cached) return cached;
    auto bundle = platform::bundlePathForIdentifier(p.device().root(), *identifier);
    // A miss leaves the slot empty, so an app installed later can still be found.
    if (!bundle) return nullptr;
    rt::Id app = rt::make("SBApplication");
    auto& s = rt::as<SBApplicationStorage>(app);
    s.displayIdentifier = *identifier;
    s.bundlePath = *bundle;
    // The slot is filled only once both fields are set.
    cached = app;
    return app;
}

}  // namespace

void registerSpringBoard(rt::Runtime& rt) {
    rt::ClassBuilder::withStorage<SBApplicationStorage>(rt, "SBApplication", "NSObject")
        .method(msg::displayIdentifier,
                [](rt::id self, rt::SEL) -> ns::Str { return rt::as<SBApplicationStorage>(self).displayIdentifier; })
        .method(msg::_defaultPNGForScreen_launchingOrientation_orientation, defaultPNG);
    rt::ClassBuilder(rt, "SBApplicationController", "NSObject")
        .classMethod(msg::sharedInstance,
                     [](rt::id self, rt::SEL) -> rt::Id {
                         rt::Id& shared = platform::Process::current().singleton("SBApplicationController.shared");
                         // In a class method self is the class, hence the cast.
                         if (!shared) shared = rt::make(static_cast<rt::Class>(self));
                         return shared;
                     })
        .method(msg::applicationWithDisplayIdentifier, applicationWithIdentifier);
    registerSurfaces(rt);
}

rt::Id applicationWithDisplayIdentifier(const std::string& displayIdentifier) {
    return msg::applicationWithDisplayIdentifier(msg::sharedInstance(rt::objc_getClass("SBApplicationController")),
                                                 displayIdentifier);
}

}  // namespace springboard
