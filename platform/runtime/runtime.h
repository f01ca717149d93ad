// Object runtime stand-in: classes, metaclasses, interned selectors, typed message
// sends, method replacement with saved implementations, and named instance variables.
#pragma once

#include <any>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rt {

class Object;
class ClassObject;
class Runtime;
struct SelectorInfo;

using id = Object*;
using Class = ClassObject*;
using SEL = const SelectorInfo*;

// Raised for misuse that the device would punish with a crash or an exception:
// a message nobody implements, a signature mismatch, a call of an empty slot.
class ProgrammingError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// ---------------------------------------------------------------------------
// Reference counting. Objects start with one reference owned by the Ref that
// receives them from alloc; results of messages are owning Refs, which play the
// part of the device's autoreleased returns and free the object as soon as the
// last holder drops it.

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    Class isa() const { return isa_; }
    void retain() { ++refs_; }
    void release() {
        if (--refs_ == 0) delete this;
    }
    std::uint32_t retainCount() const { return refs_; }

private:
    friend class ClassObject;
    friend class Runtime;
    friend struct IvarAccess;
    Class isa_ = nullptr;
    std::uint32_t refs_ = 1;
    struct IvarSlot* ivars_ = nullptr;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Takes a new reference to p.
    Ref(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    Ref(const Ref& o) : Ref(o.p_) {}
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& o) noexcept : p_(o.leak()) {}
    ~Ref() {
        if (p_) p_->release();
    }
    Ref& operator=(Ref o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    // Wraps a pointer whose initial reference the caller hands over.
    static Ref adopt(T* p) {
        Ref r;
        r.p_ = p;
        return r;
    }
    T* leak() { return std::exchange(p_, nullptr); }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    operator T*() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

using Id = Ref<Object>;

// ---------------------------------------------------------------------------
// Selectors are interned once for the whole program and compared by address.

struct SelectorInfo {
    std::string name;
    std::size_t index;  // dense index into the per-class dispatch caches
};

SEL sel_registerName(std::string_view name);
const char* sel_getName(SEL sel);

using VoidFn = void (*)();

// A C++ function type identified by address; used to check that a send, a hook
// or an added method agrees with the method's recorded signature. It also
// carries what a send decided at run time needs (the stand-in of the device's
// type encodings and NSInvocation): the result and argument types, and a call
// of an implementation with its arguments held in std::any.
struct Signature {
    using Invoker = std::any (*)(VoidFn imp, Object* self, SEL sel, std::vector<std::any>& args);

    const std::type_info& type;
    const std::type_info& result;
    std::vector<const std::type_info*> arguments;
    Invoker invoke;  // the arguments must hold exactly the argument types

    std::string describe() const;
    bool same(const Signature& other) const { return this == &other || type == other.type; }
};

namespace detail {
template <class F>
struct SignatureTraits;

template <class R, class... A>
struct SignatureTraits<R(A...)> {
    static std::any invoke(VoidFn imp, Object* self, SEL sel, std::vector<std::any>& args) {
        return call(imp, self, sel, args, std::index_sequence_for<A...>{});
    }
    template <std::size_t... I>
    static std::any call(VoidFn imp, Object* self, SEL sel, std::vector<std::any>& args, std::index_sequence<I...>) {
        auto f = reinterpret_cast<R (*)(Object*, SEL, A...)>(imp);
        if constexpr (std::is_void_v<R>) {
            f(self, sel, std::any_cast<std::decay_t<A>&>(args[I])...);
            return {};
        } else {
            return std::any(f(self, sel, std::any_cast<std::decay_t<A>&>(args[I])...));
        }
    }
    static Signature make() { return Signature{typeid(R(A...)), typeid(R), {&typeid(std::decay_t<A>)...}, &invoke}; }
};
}  // namespace detail

// The one Signature of a function type for the whole program: each library
// that asks for a type gets the object the first one registered, so checks of
// a send against its method compare addresses, even across libraries.
const Signature& internSignature(const Signature& made);

template <class F>
const Signature& signatureOf() {
    static const Signature& s = internSignature(detail::SignatureTraits<F>::make());
    return s;
}

struct Method {
    SEL sel;
    VoidFn imp;
    const Signature* sig;
    std::string types;  // type encoding given to class_addMethod, informational
    // Sends dispatched to this implementation while counting is on (ordinary
    // sends, [super m] and invoke; not calls through a saved slot), for tools
    // that show which methods a run reached.
    mutable std::uint64_t sends = 0;
};

// Counting of sends per method, off by default: a count on every send would
// cost the hot path of dispatch more than the check of this flag does.
// Sends are observed (counted, or logged for a SendLog) only while
// g_observingSends is set, so dispatch checks one flag for both.
namespace detail {
extern bool g_countingSends;
extern bool g_observingSends;
// A send dispatched to m while sends are observed.
void observeSend(const Method* m, id recv, SEL sel);
}
void setCountingSends(bool on);
inline bool countingSends() { return detail::g_countingSends; }
// Counting asked for by a scope (in any thread): on while a hold is taken,
// whatever the others do.
void holdCountingSends(bool hold);

// The messages chosen objects receive, in order, while the log is open (one
// at a time in a thread): the sends counted above (ordinary sends, [super m]
// and invoke; not calls through a saved slot), for tools that show what an
// object was told. Watched objects are kept alive by the log.
class SendLog {
public:
    SendLog();
    ~SendLog();
    SendLog(const SendLog&) = delete;
    SendLog& operator=(const SendLog&) = delete;

    void watch(id obj);
    bool watching(id obj) const;
    struct Received {
        id receiver;
        SEL sel;
    };
    // What the watched objects received since each was first watched, in order.
    const std::vector<Received>& received() const { return received_; }
    void note(id recv, SEL sel);

private:
    std::vector<Ref<Object>> watched_;
    std::vector<Received> received_;
};

// ---------------------------------------------------------------------------
// Instance variables: declared per class by name, found up the class chain.
// Most are held in the object's variable slots. A stand-in class may also name
// members of its C++ storage as its variables: those lie in the object itself,
// at a byte offset from its address, as the device lays every variable out,
// and are the same for instances of its subclasses, whose storage derives from
// it.

enum class IvarType {
    Object,
    Rect,
    Point,
    Integer,  // a long, only in the object's storage
};

struct Ivar {
    std::string name;
    IvarType type;
    // In a slot: the slot's index. In the object: the byte offset from the
    // object's address (an object variable there is one object pointer,
    // owning or not; an integer is a long).
    std::ptrdiff_t offset;
    bool inObject = false;
};

struct Rect4 {
    double v[4] = {0, 0, 0, 0};
};

struct IvarSlot {
    Id object;
    Rect4 value;  // rectangles use four doubles, points the first two
};

// ---------------------------------------------------------------------------
// Classes. A class is itself an object whose isa is its metaclass.

using Allocator = Object* (*)();

class ClassObject final : public Object {
public:
    const std::string& name() const { return name_; }
    Class superclass() const { return super_; }
    Class metaclass() const { return meta_; }
    bool isMetaclass() const { return isMeta_; }
    Runtime& runtime() const { return *runtime_; }
    // Its place among the classes and metaclasses of its runtime, in the order
    // they were defined: a dense key for tables kept per class.
    std::size_t index() const { return index_; }

    // What a send of sel dispatches to, copied from the method into the
    // class's dispatch cache so that a send reads one entry: the
    // implementation (null when the class answers nothing for sel), its
    // signature and the method itself.
    struct DispatchEntry {
        VoidFn imp = nullptr;
        const Signature* sig = nullptr;
        const Method* method = nullptr;  // null: not filled yet; kAbsent: none
    };
    const DispatchEntry& dispatch(SEL sel) const {
        const std::size_t i = sel->index;
        if (i < cacheSize_ && cache_[i].method) return cache_[i];
        return fillDispatch(sel);
    }
    // The method this class answers for sel, its own or inherited; null when none.
    const Method* findMethod(SEL sel) const {
        const Method* m = dispatch(sel).method;
        return m == &kAbsent ? nullptr : m;
    }
    // The same without filling the dispatch cache, for defining and replacing methods.
    const Method* findMethodUncached(SEL sel) const;
    // Only the methods defined on this class itself.
    const Method* ownMethod(SEL sel) const;
    bool isSubclassOf(Class other) const {
        for (const ClassObject* c = this; c; c = c->super_)
            if (c == other) return true;
        return false;
    }

    const Ivar* findIvar(std::string_view name) const;
    // Whether obj, made for this class, has the storage that every variable
    // the class and its superclasses keep in the object needs.
    bool storageHoldsObjectVariables(Object* obj) const;

    // Creates an instance with its variables, one reference owned by the result.
    Id createInstance();

private:
    friend class Runtime;
    friend class ClassBuilderBase;
    ClassObject() = default;
    const DispatchEntry& fillDispatch(SEL sel) const;
    void flushCache() const {
        cache_.clear();
        cacheSize_ = 0;
    }

    static const Method kAbsent;
    std::string name_;
    Class super_ = nullptr;
    Class meta_ = nullptr;
    bool isMeta_ = false;
    Runtime* runtime_ = nullptr;
    std::size_t index_ = 0;
    Allocator allocator_ = nullptr;
    std::unordered_map<SEL, std::unique_ptr<Method>> methods_;
    std::vector<Ivar> ivars_;
    std::size_t ivarCount_ = 0;
    // Set by a class that keeps variables in its objects' storage: whether an
    // object is of that storage (a dynamic_cast to it).
    bool (*holdsObjectVariables_)(Object*) = nullptr;
    mutable bool instanceStorageChecked_ = false;  // the first instance made was checked
    // Filled on first send, emptied whenever a method of the runtime changes.
    mutable std::vector<DispatchEntry> cache_;
    mutable std::size_t cacheSize_ = 0;  // cache_.size(), kept to spare a division in the bounds check
};

// ---------------------------------------------------------------------------
// Per-process runtime: the class registry and the saved-implementation slots.

class Runtime {
    friend class ClassObject;

public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The class of that name, or null.
    Class lookUpClass(std::string_view name) const;
    // Registers a new class; the superclass must exist (null for a root class).
    Class defineClass(std::string_view name, Class superclass, Allocator allocator);
    // Grows with every class defined (classes are never removed): a name that
    // was not found stays unknown while this number is unchanged.
    std::size_t classesDefined() const { return classes_.size(); }
    // Grows with every method added or replaced and every saved slot set: what
    // a send answers cannot have changed while this number is unchanged.
    std::uint64_t methodChanges() const { return methodChanges_; }

    void addMethodRaw(Class cls, SEL sel, VoidFn imp, const Signature& sig, std::string types = {});
    // Replacement as Cydia Substrate does it; returns the implementation in effect before.
    const Method* hookRaw(Class cls, SEL sel, VoidFn imp, const Signature& sig, std::size_t slot);
    void addIvar(Class cls, std::string_view name, IvarType type);
    // A variable that lies in the C++ storage of cls's instances, offset bytes
    // from the object's address; holds tells whether an object is of that
    // storage, so that a subclass made with storage of its own is checked.
    void addObjectIvar(Class cls, std::string_view name, IvarType type, std::ptrdiff_t offset,
                       bool (*holds)(Object*));

    VoidFn savedSlot(std::size_t index) const { return index < slots_.size() ? slots_[index] : nullptr; }
    void setSavedSlot(std::size_t index, VoidFn imp);

    // Opaque per-runtime storage for the owner of the runtime (its process).
    void* owner() const { return owner_; }
    void setOwner(void* owner) { owner_ = owner; }

    // The class of a CachedClass in this runtime (see CachedClass).
    Class cachedClass(std::size_t index, std::string_view name) const;

private:
    void flushCaches();
    std::vector<std::unique_ptr<ClassObject>> classes_;
    std::unordered_map<std::string, Class> byName_;
    std::vector<VoidFn> slots_;
    std::vector<const ClassObject*> cachedClasses_;       // classes whose dispatch cache is filled
    mutable std::vector<Class> classRefs_;                // indexed by CachedClass
    mutable std::vector<std::size_t> classRefsAbsentAt_;  // classesDefined() when last not found
    std::uint64_t methodChanges_ = 0;
    void* owner_ = nullptr;
};

// A class named in code, looked up by name in each runtime on its first use
// there and then answered from that runtime's cache by index, so each simulated
// process resolves it once. A runtime that has no class of the name yet is
// asked again at the next use after it has defined another class.
class CachedClass {
public:
    explicit CachedClass(std::string_view name);
    CachedClass(const CachedClass&) = delete;
    CachedClass& operator=(const CachedClass&) = delete;
    const std::string& name() const { return name_; }
    Class in(const Runtime& rt) const { return rt.cachedClass(index_, name_); }
    // In the current process's runtime.
    Class get() const;

private:
    std::string name_;
    std::size_t index_;
};

inline Runtime& runtimeOf(id obj) { return obj->isa()->runtime(); }

[[noreturn]] void failUnrecognised(id recv, SEL sel);
[[noreturn]] void failSignature(Class cls, SEL sel, const Signature& expected, const Signature& actual);
[[noreturn]] void failEmptySlot(id recv, SEL sel);
std::size_t allocateSlotIndex();

// ---------------------------------------------------------------------------
// Typed messages. A Message names a selector together with the C++ signature
// of its implementations, so that sends convert their arguments once, at the
// call site, and the runtime can check that the method agrees.

template <class R>
R nilResult() {
    if constexpr (std::is_void_v<R>) {
        return;
    } else {
        return R{};
    }
}

template <class Sig>
class Message;

template <class R, class... A>
class Message<R(A...)> {
public:
    using Imp = R (*)(id, SEL, A...);
    using Sig = R(A...);

    explicit Message(std::string_view name) : sel_(sel_registerName(name)), sig_(&signatureOf<Sig>()) {}
    SEL sel() const { return sel_; }
    const char* name() const { return sel_getName(sel_); }

    // Sends the message: ordinary dispatch through the receiver's class chain.
    // A null receiver does nothing and answers the zero of R.
    R operator()(id recv, std::type_identity_t<A>... args) const {
        if (!recv) return nilResult<R>();
        const ClassObject::DispatchEntry& e = recv->isa()->dispatch(sel_);
        if (!e.imp) [[unlikely]]
            failUnrecognised(recv, sel_);
        if (e.sig != sig_ && !e.sig->same(*sig_)) [[unlikely]]
            failSignature(recv->isa(), sel_, *e.sig, *sig_);
        if (detail::g_observingSends) [[unlikely]]
            detail::observeSend(e.method, recv, sel_);
        return reinterpret_cast<Imp>(e.imp)(recv, sel_, std::forward<A>(args)...);
    }

private:
    SEL sel_;
    const Signature* sig_;
};

// A SavedImplementation slot. Its value belongs to the runtime of the receiver,
// so each simulated process has its own, empty until a hook fills it.
template <class Sig>
class Saved;

template <class R, class... A>
class Saved<R(A...)> {
public:
    using Imp = R (*)(id, SEL, A...);
    Saved() : index_(allocateSlotIndex()) {}
    Saved(const Saved&) = delete;
    Saved& operator=(const Saved&) = delete;

    std::size_t index() const { return index_; }
    bool filledIn(const Runtime& rt) const { return rt.savedSlot(index_) != nullptr; }

    // Calls the implementation that was in effect before the replacement.
    R operator()(id self, SEL cmd, std::type_identity_t<A>... args) const {
        if (!self) return nilResult<R>();
        VoidFn imp = self->isa()->runtime().savedSlot(index_);
        if (!imp) [[unlikely]]
            failEmptySlot(self, cmd);
        return reinterpret_cast<Imp>(imp)(self, cmd, std::forward<A>(args)...);
    }

private:
    std::size_t index_;
};

// ---------------------------------------------------------------------------
// The platform's runtime functions, under their device names. Those that need a
// registry use the runtime of the current process (platform/host).

Runtime& currentRuntime();

Class objc_getClass(std::string_view name);
// For a class, its metaclass; for an object, its class; null for null.
inline Class object_getClass(id obj) { return obj ? obj->isa() : nullptr; }
std::string NSStringFromClass(Class cls);
Class class_getSuperclass(Class cls);
bool class_isMetaClass(Class cls);
// The implementation a send of sel to an instance of cls reaches (for a
// metaclass, to the class), replacements included; null when cls is null or
// answers nothing for sel (where the device gives its forwarding entry).
VoidFn class_getMethodImplementation(Class cls, SEL sel);
const Ivar* class_getInstanceVariable(Class cls, std::string_view name);
// See Ivar::offset: a byte offset for a variable in the object, else its slot.
std::ptrdiff_t ivar_getOffset(const Ivar* ivar);

// Installs imp for sel on cls; the slot receives the implementation in effect
// before (own or inherited). A null class does nothing and leaves the slot empty.
template <class Sig>
void MSHookMessageEx(Class cls, const Message<Sig>& msg, typename Message<Sig>::Imp imp, const Saved<Sig>& slot) {
    if (!cls) return;
    cls->runtime().hookRaw(cls, msg.sel(), reinterpret_cast<VoidFn>(imp), signatureOf<Sig>(), slot.index());
}

// Adds the method only when the class has none of that name of its own.
template <class Sig>
bool class_addMethod(Class cls, const Message<Sig>& msg, typename Message<Sig>::Imp imp, const char* types) {
    if (!cls || cls->ownMethod(msg.sel())) return false;
    cls->runtime().addMethodRaw(cls, msg.sel(), reinterpret_cast<VoidFn>(imp), signatureOf<Sig>(), types);
    return true;
}

// Sends sel to recv with arguments that must hold exactly the types of the
// method's signature (a send whose signature is known only at run time, as
// NSInvocation makes one). The result is empty for void methods and for a null
// receiver. Raises ProgrammingError for an unknown selector, a wrong count or
// a wrong type of argument, naming the argument.
std::any invoke(id recv, SEL sel, std::vector<std::any> args);
// The readable C++ name of a type, for messages.
std::string describeType(const std::type_info& type);

// Instance variable access by name, as replacements do it: a class without the
// variable, or a null object, gives nothing. A variable in the object's storage
// is read but not written by name: its class keeps it in step with the rest of
// its storage (a view's superview with that view's subviews).
Id ivarObject(id obj, std::string_view name);
bool setIvarObject(id obj, std::string_view name, id value);
std::optional<long> ivarInteger(id obj, std::string_view name);
std::optional<Rect4> ivarValue(id obj, std::string_view name);
bool setIvarValue(id obj, std::string_view name, const Rect4& value);

namespace detail {
// Where a storage type lies within objects of one C++ type, as dynamic_cast
// finds it; kNotThatStorage when such objects are not of that storage.
inline constexpr std::ptrdiff_t kNotThatStorage = PTRDIFF_MIN;
struct StorageCast {
    const std::type_info* object;
    std::ptrdiff_t offset;
};
// The cast from objects of obj's C++ type to target, made once per pair of
// types for the whole program (cast is dynamic_cast to the target).
const StorageCast* storageCast(const std::type_info& target, void* (*cast)(Object*), Object* obj);
}  // namespace detail

// Downcast to the C++ storage of a stand-in class, null when obj is not of that
// storage type. An object whose storage is exactly T (the common case: a
// stand-in class's own instances) is recognised by its type alone; for others
// the casts to T made recently are reused for objects of the same C++ type (a
// few at once, as a walk up a view tree meets several kinds of view), which
// spares dynamic_cast's walk of the class hierarchy and the lock of the
// program-wide table. Nothing here reads the object's class, so objects that
// outlive their process can still be cast.
template <class T>
[[gnu::always_inline]] inline T* asOrNull(id obj) {
    if (!obj) return nullptr;
    const std::type_info& type = typeid(*obj);
    if (&type == &typeid(T)) return static_cast<T*>(obj);
    static constexpr std::size_t kRecent = 4;
    static std::atomic<const detail::StorageCast*> recent[kRecent];
    static std::atomic<std::size_t> next{0};
    const detail::StorageCast* c = nullptr;
    for (auto& slot : recent) {
        const detail::StorageCast* r = slot.load(std::memory_order_acquire);
        if (r && r->object == &type) {
            c = r;
            break;
        }
    }
    if (!c) {
        c = detail::storageCast(
            typeid(T), [](Object* o) -> void* { return dynamic_cast<T*>(o); }, obj);
        recent[next.fetch_add(1, std::memory_order_relaxed) % kRecent].store(c, std::memory_order_release);
    }
    if (c->offset == detail::kNotThatStorage) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(obj) + c->offset);
}
// Checked downcast: throws when obj is not of that storage type.
[[noreturn]] void failStorageType(const std::type_info& expected);
template <class T>
[[gnu::always_inline]] inline T& as(id obj) {
    auto* p = asOrNull<T>(obj);
    if (!p) [[unlikely]]
        failStorageType(typeid(T));
    return *p;
}

}  // namespace rt
