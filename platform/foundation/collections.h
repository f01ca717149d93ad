// NSMutableDictionary: a dictionary object holding property-list values, so that
// code can send it messages (and add methods to its class).
#pragma once

#include <optional>

#include "platform/foundation/array.h"  // count
#include "platform/foundation/strings.h"
#include "platform/foundation/value.h"
#include "platform/runtime/runtime.h"

namespace ns {

struct NSMutableDictionaryStorage : rt::Object {
    Dict dict;
};

}  // namespace ns

namespace msg {
// The value under a key; nothing for an absent key and for a nil key.
inline const rt::Message<std::optional<ns::Value>(ns::Str)> objectForKey{"objectForKey:"};
// Stores the value under the key. A nil key stores nothing (the platform raises).
inline const rt::Message<void(ns::Value, ns::Str)> setObject_forKey{"setObject:forKey:"};
}  // namespace msg

namespace ns {

void registerDictionaryClasses(rt::Runtime& rt);

// A new NSMutableDictionary of the current process holding a copy of dict.
rt::Id makeMutableDictionary(const Dict& dict = {});
// The values an NSMutableDictionary holds; throws for an object of another class.
Dict& dictionaryOf(rt::id dictionary);

}  // namespace ns
