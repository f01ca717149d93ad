/*
 * Fills in the root class: the builder chain pairs typed messages with functions that take the
 * receiver and the selector. Creation goes through alloc and then init as ordinary sends, so a
 * subclass that replaces either one is honoured by new and by make.
 */
#include "platform/runtime/nsobject.h"

#include "platform/runtime/class_builder.h"

namespace rt {

namespace {

Class objectClass(id self, SEL) {
    // The cast is reached only once isMetaclass() has shown that self is a class. A metaclass as
    // receiver has a null metaclass() and so answers its isa.
    Class isa = self->isa();
    // A class answers itself; an instance answers its class.
    return isa->isMetaclass() && static_cast<Class>(self)->metaclass() == isa ? static_cast<Class>(self) : isa;
}

bool objectIsKindOfClass(id self, SEL, Class c) { return c && self->isa()->isSubclassOf(c); }

}  // namespace

void registerNSObject(Runtime& rt) {
    ClassBuilder(rt, "NSObject")
        .classMethod(msg::alloc, [](id self, SEL) -> Id { return static_cast<Class>(self)->createInstance(); })
        .classMethod(msg::new_, [](id self, SEL) -> Id { return msg::init(msg::alloc(self)); })
        .method(msg::init, [](id self, SEL) -> Id { return self; })
        .method(msg::class_, objectClass)
        .method(msg::superclass, [](id self, SEL) -> Class { return msg::class_(self)->superclass(); })
        .method(msg::isKindOfClass, objectIsKindOfClass)
        .method(msg::isMemberOfClass, [](id self, SEL, Class c) { return c && self->isa() == c; })
        .method(msg::respondsToSelector, [](id self, SEL, SEL s) { return s && self->isa()->findMethod(s) != nullptr; })
        .method(msg::isEqual, [](id self, SEL, id other) { return self == other; });
}

// The temporary from alloc holds its reference until init has returned; with the plain init the
// count goes 1, 2, then back to 1.
Id make(Class cls) { return cls ? msg::init(msg::alloc(cls)) : Id(); }

Id make(std::string_view className) { return make(objc_getClass(className)); }

}  // namespace rt
