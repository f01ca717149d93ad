// NSAttributedString as an object, for apps that keep attributed strings in
// instance variables. Messages pass attributed strings as values (ns::AttrStr);
// these two functions are the toll-free bridge between the value and the object.
#pragma once

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"

namespace ns {

struct NSAttributedStringStorage : rt::Object {
    AttributedString value;
};

// A new NSAttributedString of the current process holding s; null for nothing.
rt::Id attributedStringObject(const AttrStr& s);
// The value an NSAttributedString holds; nothing for null or any other object.
AttrStr attributedStringValue(rt::id object);

// Registers NSAttributedString (after NSObject).
void registerAttributedStringClasses(rt::Runtime& rt);

}  // namespace ns
