// What the Settings app runs when it loads the bundle: the bundle's classes are
// defined in its process, the override folders made, AppList's rows decorated,
// and the change notification forwarded to the process's local notification
// centre, where the colour rows listen for it to refresh their swatches.
#include "colour/categories.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/notify.h"
#include "platform/host/injection.h"
#include "platform/preferences/settings_app.h"
#include "platform/runtime/nsobject.h"
#include "prefs/bundle.h"

namespace tintara_prefs {

namespace {

void defineClasses() {
    // The bundle carries the same categories as the tweak (added only where absent).
    colour::addCategories();
    rt::Runtime& rt = rt::currentRuntime();
    if (rt.lookUpClass("TintaraPreferencesController")) return;
    registerRootController(rt);
    registerCells(rt);
    registerPresetsController(rt);
    registerOverrideController(rt);
}

void forwardChange(cf::CFNotificationCenterRef, void*, const std::string& name, const void*, const ns::Dict*) {
    msg::postNotificationName_object(ns::defaultCenter(), name, nullptr);
}

void forwardChangesLocally() {
    cf::CFNotificationCenterAddObserver(cf::CFNotificationCenterGetDarwinNotifyCenter(), nullptr, forwardChange,
                                        kSettingsChanged, nullptr, cf::CFNotificationSuspensionBehaviorDeliverImmediately);
}

const platform::Initialiser kInitialisers[] = {defineClasses, installOverrideDecoration, forwardChangesLocally};

}  // namespace

}  // namespace tintara_prefs

extern "C" __attribute__((visibility("default"))) platform::InitialiserList preference_bundle_initialisers() {
    return {tintara_prefs::kInitialisers, std::size(tintara_prefs::kInitialisers)};
}
