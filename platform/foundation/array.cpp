/*
 * Wraps a vector of values in an object: makeArray moves the items in, and messages or arrayItems
 * read them out.
 */
#include "platform/foundation/array.h"

#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"

namespace ns {

namespace {

struct NSArrayStorage : rt::Object {
    Array items;
};

Value objectAtIndex(rt::id self, rt::SEL, long index) {
    const Array& items = rt::as<NSArrayStorage>(self).items;
    // The negative test comes first, because the cast to an unsigned index would turn -1 into a
    // huge one. With three items, 0 to 2 are valid and 3 throws.
    if (index < 0 || index >= static_cast<long>(items.size()))
        throw rt::ProgrammingError("-[NSArray objectAtIndex:]: index " + std::to_string(index) + " beyond bounds of " +
                                   std::to_string(items.size()));
    return items[static_cast<std::size_t>(index)];
}

}  // namespace

void registerArrayClass(rt::Runtime& rt) {
    rt::ClassBuilder::withStorage<NSArrayStorage>(rt, "NSArray", "NSObject")
        .method(msg::count, [](rt::id self, rt::SEL) { return static_cast<long>(rt::as<NSArrayStorage>(self).items.size()); })
        .method(msg::objectAtIndex, objectAtIndex);
}

rt::Id makeArray(Array items) {
    rt::Id a = rt::make("NSArray");
    if (auto* s = rt::asOrNull<NSArrayStorage>(a.get())) s->items = std::move(items);
    return a;
}

// Returns a copy, so changing it leaves the array as it was.
Array arrayItems(rt::id array) {
    auto* s = rt::asOrNull<NSArrayStorage>(array);
    return s ? s->items : Array{};
}

}  // namespace ns
