/*
 * Lets a dictionary be used through messages; the methods and makeMutableDictionary all reach the
 * values through dictionaryOf, which returns a reference to the stored ones.
 */
#include "platform/foundation/collections.h"

#include "platform/runtime/class_builder.h"

namespace ns {

namespace {

const rt::CachedClass kNSMutableDictionary{"NSMutableDictionary"};

std::optional<Value> objectForKey(rt::id self, rt::SEL, Str key) {
    if (!key) return std::nullopt;
    // The qualified name picks the free function over this method. Its pointer leads into the
    // dictionary, so the value is copied before it is returned.
    const Value* v = ns::objectForKey(dictionaryOf(self), *key);
    return v ? std::optional<Value>(*v) : std::nullopt;
}

void setObjectForKey(rt::id self, rt::SEL, Value value, Str key) {
    if (key) setObject(dictionaryOf(self), std::move(*key), std::move(value));
}

long count(rt::id self, rt::SEL) { return static_cast<long>(dictionaryOf(self).size()); }

}  // namespace

void registerDictionaryClasses(rt::Runtime& rt) {
    rt::ClassBuilder::withStorage<NSMutableDictionaryStorage>(rt, "NSMutableDictionary", "NSObject")
        .method(msg::objectForKey, objectForKey)
        .method(msg::setObject_forKey, setObjectForKey)
        .method(msg::count, count);
}

rt::Id makeMutableDictionary(const Dict& dict) {
    rt::Class cls = kNSMutableDictionary.get();
    // Stops with a clear error before the null class would be used to create an instance.
    if (!cls) throw rt::ProgrammingError("NSMutableDictionary is not registered in this process");
    rt::Id made = cls->createInstance();
    dictionaryOf(made) = dict;
    return made;
}

Dict& dictionaryOf(rt::id dictionary) { return rt::as<NSMutableDictionaryStorage>(dictionary).dict; }

}  // namespace ns
