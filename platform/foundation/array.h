// NSArray: an immutable array of property-list values, for the places where
// the platform keeps an array in an instance variable.
#pragma once

#include "platform/foundation/value.h"
#include "platform/runtime/runtime.h"

namespace msg {
inline const rt::Message<long()> count{"count"};
// Raises (a ProgrammingError, NSRangeException on the device) past the end.
inline const rt::Message<ns::Value(long)> objectAtIndex{"objectAtIndex:"};
}  // namespace msg

namespace ns {

void registerArrayClass(rt::Runtime& rt);
// A new NSArray of the current process holding items.
rt::Id makeArray(Array items);
// The items of an NSArray; empty for anything else.
Array arrayItems(rt::id array);

}  // namespace ns
