// Readable definitions of stand-in classes: name, superclass, C++ storage,
// instance variables, instance and class methods, in a few chained lines.
#pragma once

#include <string_view>
#include <type_traits>

#include "platform/runtime/runtime.h"

namespace rt {

template <class Storage>
Object* allocate() {
    return new Storage();
}

template <class Storage>
bool isOfStorage(Object* obj) {
    return dynamic_cast<Storage*>(obj) != nullptr;
}

class ClassBuilder {
public:
    // A class whose instances use the superclass's C++ storage.
    ClassBuilder(Runtime& rt, std::string_view name, std::string_view superclass = {})
        : rt_(rt), cls_(rt.defineClass(name, superOf(rt, name, superclass), nullptr)) {}

    // A class whose instances are created as Storage (derived from Object).
    template <class Storage>
    static ClassBuilder withStorage(Runtime& rt, std::string_view name, std::string_view superclass = {}) {
        return ClassBuilder(rt, rt.defineClass(name, superOf(rt, name, superclass), &allocate<Storage>));
    }

    ClassBuilder& ivar(std::string_view name, IvarType type = IvarType::Object) {
        rt_.addIvar(cls_, name, type);
        return *this;
    }

    // A member of the class's C++ storage, named as its instance variable: an
    // object (owning or not) or a long. Its offset from the object's address
    // is measured on one object of that storage.
    template <class Storage, class T>
    ClassBuilder& ivar(std::string_view name, T Storage::*member) {
        static_assert(std::is_base_of_v<Object, Storage>, "the storage of a class derives from rt::Object");
        static_assert(std::is_same_v<T, Id> || std::is_same_v<T, id> || std::is_same_v<T, long>,
                      "a variable in the object's storage is an object pointer, owning or not, or a long");
        Storage sample;
        const std::ptrdiff_t offset = reinterpret_cast<const char*>(&(sample.*member)) -
                                      reinterpret_cast<const char*>(static_cast<const Object*>(&sample));
        rt_.addObjectIvar(cls_, name, std::is_same_v<T, long> ? IvarType::Integer : IvarType::Object, offset,
                          &isOfStorage<Storage>);
        return *this;
    }

    template <class Sig>
    ClassBuilder& method(const Message<Sig>& msg, typename Message<Sig>::Imp imp) {
        rt_.addMethodRaw(cls_, msg.sel(), reinterpret_cast<VoidFn>(imp), signatureOf<Sig>());
        return *this;
    }

    template <class Sig>
    ClassBuilder& classMethod(const Message<Sig>& msg, typename Message<Sig>::Imp imp) {
        rt_.addMethodRaw(cls_->metaclass(), msg.sel(), reinterpret_cast<VoidFn>(imp), signatureOf<Sig>());
        return *this;
    }

    Class cls() const { return cls_; }
    operator Class() const { return cls_; }

private:
    ClassBuilder(Runtime& rt, Class cls) : rt_(rt), cls_(cls) {}
    static Class superOf(Runtime& rt, std::string_view name, std::string_view superclass) {
        if (superclass.empty()) return nullptr;
        Class s = rt.lookUpClass(superclass);
        if (!s)
            throw ProgrammingError("superclass " + std::string(superclass) + " of " + std::string(name) +
                                   " is not defined");
        return s;
    }
    Runtime& rt_;
    Class cls_;
};

}  // namespace rt
