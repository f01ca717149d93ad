// NSString objects: a string kept where the platform keeps objects, such as an
// app's instance variable. Messages take and answer strings as ns::Str; only
// code that stores a string as an object needs these.
#pragma once

#include <string>

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"

namespace ns {

struct NSStringStorage : rt::Object {
    std::string value;
};

void registerStringClass(rt::Runtime& rt);

// A new NSString of the current process holding s; null for nil.
rt::Id makeString(const Str& s);
// The string an NSString object holds; nil for null or an object of another kind.
Str stringValue(rt::id obj);

}  // namespace ns
