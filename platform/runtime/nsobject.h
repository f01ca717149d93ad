// The root class NSObject and the messages every object answers.
#pragma once

#include "platform/runtime/runtime.h"

namespace msg {
using rt::Class;
using rt::Id;
using rt::id;
using rt::Message;
using rt::SEL;

inline const Message<Id()> alloc{"alloc"};
inline const Message<Id()> new_{"new"};
inline const Message<Id()> init{"init"};
inline const Message<Class()> class_{"class"};
inline const Message<Class()> superclass{"superclass"};
inline const Message<bool(Class)> isKindOfClass{"isKindOfClass:"};
inline const Message<bool(Class)> isMemberOfClass{"isMemberOfClass:"};
inline const Message<bool(SEL)> respondsToSelector{"respondsToSelector:"};
inline const Message<bool(id)> isEqual{"isEqual:"};
}  // namespace msg

namespace rt {

void registerNSObject(Runtime& rt);

// alloc + init in one step, for a class looked up by name in the current process;
// null when the class is absent.
Id make(std::string_view className);
// alloc + init of the given class; null for a null class.
Id make(Class cls);

}  // namespace rt
