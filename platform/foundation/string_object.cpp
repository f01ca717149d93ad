/*
 * Boxes a string as an NSString object and reads it back; registerStringClass has to run first for
 * makeString to find the class.
 */
#include "platform/foundation/string_object.h"

#include "platform/runtime/class_builder.h"

namespace ns {

void registerStringClass(rt::Runtime& rt) {
    rt::ClassBuilder::withStorage<NSStringStorage>(rt, "NSString", "NSObject");
}

rt::Id makeString(const Str& s) {
    // An empty string is not nil and still gets an object.
    if (!s) return {};
    rt::Class cls = rt::objc_getClass("NSString");
    if (!cls) return {};
    rt::Id obj = cls->createInstance();
    rt::as<NSStringStorage>(obj).value = *s;
    return obj;
}

Str stringValue(rt::id obj) {
    if (auto* s = rt::asOrNull<NSStringStorage>(obj)) return s->value;
    return std::nullopt;
}

}  // namespace ns
