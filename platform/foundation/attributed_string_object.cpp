/*
 * Converts between attributed string values and objects by copying the value into or out of the
 * object's storage.
 */
#include "platform/foundation/attributed_string_object.h"

#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"

namespace ns {

rt::Id attributedStringObject(const AttrStr& s) {
    // An absent string becomes a null object, which keeps it distinct from an empty string.
    if (!s) return {};
    rt::Id object = rt::make("NSAttributedString");
    if (auto* storage = rt::asOrNull<NSAttributedStringStorage>(object.get())) storage->value = *s;
    return object;
}

AttrStr attributedStringValue(rt::id object) {
    if (auto* storage = rt::asOrNull<NSAttributedStringStorage>(object)) return storage->value;
    return std::nullopt;
}

void registerAttributedStringClasses(rt::Runtime& rt) {
    rt::ClassBuilder::withStorage<NSAttributedStringStorage>(rt, "NSAttributedString", "NSObject");
}

}  // namespace ns
