#include "platform/foundation/notification_center.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "platform/host/process.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"

namespace ns {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

struct Registration {
    id observer;  // not owned
    SEL selector;
    Str name;
    id object;  // not owned
};

struct NotificationCenterStorage;
// The live centres by runtime (one per process), for removals from destructors.
// Processes run on threads of their own (the drawn audit runs two at once), so
// every use of the table, and of a registration list reached through it, is
// under its lock.
struct LiveCentres {
    std::mutex lock;
    std::map<const rt::Runtime*, NotificationCenterStorage*> byRuntime;
};
LiveCentres& liveCentres() {
    static auto* live = new LiveCentres;  // lives for the program
    return *live;
}

struct NotificationCenterStorage : rt::Object {
    ~NotificationCenterStorage() override {
        LiveCentres& live = liveCentres();
        std::lock_guard guard(live.lock);
        for (auto it = live.byRuntime.begin(); it != live.byRuntime.end(); ++it)
            if (it->second == this) {
                live.byRuntime.erase(it);
                break;
            }
    }
    std::vector<Registration> registrations;
};

NotificationCenterStorage& center(id self) { return rt::as<NotificationCenterStorage>(self); }

// Duplicates aren't merged: registering twice gives two calls per post, and one removeObserver
// drops both.
void addObserver(id self, SEL, id observer, SEL selector, Str name, id object) {
    if (!observer || !selector) return;
    center(self).registrations.push_back(Registration{observer, selector, std::move(name), object});
}

void removeObserver(id self, SEL, id observer) {
    std::erase_if(center(self).registrations, [&](const Registration& r) { return r.observer == observer; });
}

// Each matching observer receives its selector, on the posting thread, in the
// order of registration; one that removes itself meanwhile is skipped. A
// selector with an argument receives nil (the notification object is not modelled).
void post(id self, SEL, Str name, id object) {
    // A copy, since an invoked observer may add or remove registrations and so invalidate
    // iterators into the live list. One added during a post waits for the next.
    std::vector<Registration> now = center(self).registrations;
    for (const Registration& r : now) {
        // An unset name matches any post, but a set one doesn't match a post with a nil name.
        if (r.name && r.name != name) continue;
        if (r.object && r.object != object) continue;
        const auto& current = center(self).registrations;
        const bool still = std::any_of(current.begin(), current.end(), [&](const Registration& c) {
            return c.observer == r.observer && c.selector == r.selector;
        });
        if (!still) continue;
        const std::string sel = rt::sel_getName(r.selector);
        // For example, "refresh:" is invoked with one nil argument and "refresh" with none.
        if (!sel.empty() && sel.back() == ':')
            rt::invoke(r.observer, r.selector, {std::any(static_cast<id>(nullptr))});
        else
            rt::invoke(r.observer, r.selector, {});
    }
}

}  // namespace

void registerNotificationCenter(rt::Runtime& rt) {
    rt::ClassBuilder::withStorage<NotificationCenterStorage>(rt, "NSNotificationCenter", "NSObject")
        .classMethod(msg::defaultCenter,
                     [](id cls, SEL) -> Id {
                         Id& shared = platform::Process::of(cls).singleton("NSNotificationCenter.defaultCenter");
                         if (!shared) {
                             shared = rt::make(static_cast<rt::Class>(cls));
                             LiveCentres& live = liveCentres();
                             std::lock_guard guard(live.lock);
                             live.byRuntime[&rt::runtimeOf(cls)] = &center(shared);
                         }
                         return shared;
                     })
        .method(msg::addObserver_selector_name_object, addObserver)
        .method(msg::removeObserver, removeObserver)
        .method(msg::postNotificationName_object, post);
}

rt::Id defaultCenter() { return msg::defaultCenter(rt::objc_getClass("NSNotificationCenter")); }

void removeObserverOnRelease(rt::id observer) {
    if (!observer || !observer->isa()) return;
    LiveCentres& live = liveCentres();
    std::lock_guard guard(live.lock);
    auto it = live.byRuntime.find(&rt::runtimeOf(observer));
    if (it == live.byRuntime.end()) return;
    std::erase_if(it->second->registrations, [&](const Registration& r) { return r.observer == observer; });
}

// Goes through defaultCenter, so counting creates the centre if there was none.
std::size_t observerCount(rt::id observer) {
    auto* c = rt::asOrNull<NotificationCenterStorage>(defaultCenter().get());
    if (!c) return 0;
    return static_cast<std::size_t>(std::count_if(c->registrations.begin(), c->registrations.end(),
                                                  [&](const Registration& r) { return !observer || r.observer == observer; }));
}

}  // namespace ns
