// NSNotificationCenter: the process's local notification centre. Observers are
// not retained, as on the platform; an observer must remove itself before it
// is freed.
#pragma once

#include <string>

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"

namespace msg {
inline const rt::Message<rt::Id()> defaultCenter{"defaultCenter"};  // class method
// (observer, selector, name, object); a nil name or object matches any.
inline const rt::Message<void(rt::id, rt::SEL, ns::Str, rt::id)> addObserver_selector_name_object{
    "addObserver:selector:name:object:"};
inline const rt::Message<void(rt::id)> removeObserver{"removeObserver:"};
inline const rt::Message<void(ns::Str, rt::id)> postNotificationName_object{"postNotificationName:object:"};
}  // namespace msg

namespace ns {

void registerNotificationCenter(rt::Runtime& rt);

// +[NSNotificationCenter defaultCenter] of the current process.
rt::Id defaultCenter();
// Removes every registration of observer from its process's centre, if that
// centre still exists: for a C++ storage destructor, where no message may be
// sent to the object any more.
void removeObserverOnRelease(rt::id observer);
// How many registrations the current process's centre holds for observer
// (for every observer when null).
std::size_t observerCount(rt::id observer);

}  // namespace ns
