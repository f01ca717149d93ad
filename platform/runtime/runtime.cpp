/*
 * Keeps the records of classes and metaclasses and resolves a selector on a receiver's isa to the
 * function a send runs. A send reads the class's dispatch cache; a miss walks up the superclasses
 * and stores the answer, and adding or replacing a method empties the filled caches again.
 * Selectors, signatures and storage casts sit in program-wide tables under locks, while classes,
 * saved slots and class references belong to one Runtime, which does no locking of its own. Setup
 * has an order: superclass, its variables, then subclasses, because a subclass copies its parent's
 * slot count when it is defined.
 */
#include "platform/runtime/runtime.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <type_traits>
#include <typeindex>

namespace rt {

// Destroying the slots releases the objects they hold. An object without slot variables has a null
// array, which delete[] accepts.
Object::~Object() { delete[] ivars_; }

// --- selectors --------------------------------------------------------------

namespace {
struct SelectorTable {
    std::mutex lock;
    std::unordered_map<std::string, std::unique_ptr<SelectorInfo>> byName;
};
SelectorTable& selectorTable() {
    static SelectorTable* table = new SelectorTable;  // lives for the program
    return *table;
}

// Falls back to the raw name when demangling fails. The demangler allocates its result with
// malloc, so it is released with free, which also accepts null.
std::string demangle(const char* name) {
    int status = 0;
    char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = status == 0 && out ? out : name;
    std::free(out);
    return result;
}
}  // namespace

SEL sel_registerName(std::string_view name) {
    auto& t = selectorTable();
    std::lock_guard guard(t.lock);
    // The infos are held by pointer, so a SEL keeps its address when the map rehashes, and
    // comparing addresses is enough to compare selectors.
    auto [it, inserted] = t.byName.try_emplace(std::string(name));
    // The size already counts the new entry, so the first selector gets index 0 and the second
    // index 1. Dispatch caches use the index as a position, so it must stay dense.
    if (inserted) it->second.reset(new SelectorInfo{std::string(name), t.byName.size() - 1});
    return it->second.get();
}

const char* sel_getName(SEL sel) { return sel ? sel->name.c_str() : "<null selector>"; }

std::string Signature::describe() const { return demangle(type.name()); }

// Looks the type up by type equality rather than by the address of its type_info, so equal types
// from different libraries end at one Signature. The copy made for the first caller is what later
// callers receive.
const Signature& internSignature(const Signature& made) {
    static std::mutex lock;
    static auto* interned =
        new std::unordered_map<std::type_index, std::unique_ptr<Signature>>;  // lives for the program
    std::lock_guard guard(lock);
    auto [it, inserted] = interned->try_emplace(std::type_index(made.type));
    if (inserted) it->second = std::make_unique<Signature>(made);
    return *it->second;
}

std::atomic<bool> detail::g_countingSends{false};
std::atomic<bool> detail::g_observingSends{false};

namespace {
// Each thread runs its own scenes, so each has its own log.
thread_local SendLog* g_sendLog = nullptr;
// What asks for sends to be observed, from every thread; the flags are made
// from it under the lock, so that two threads changing it never leave them stale.
std::mutex g_observersLock;
// Counting is on while it was asked for outright or at least one hold is taken; open logs ask for
// observation without counting.
bool g_countingAsked = false;
int g_countingHolds = 0;
int g_openLogs = 0;

// Call with g_observersLock held. With one open log and no request to count, counting is false and
// observing is true; with one hold and no log, both are true.
void refreshObserving() {
    const bool counting = g_countingAsked || g_countingHolds > 0;
    detail::g_countingSends.store(counting, std::memory_order_relaxed);
    detail::g_observingSends.store(counting || g_openLogs > 0, std::memory_order_relaxed);
}
}  // namespace

void setCountingSends(bool on) {
    std::lock_guard lock(g_observersLock);
    g_countingAsked = on;
    refreshObserving();
}

// Holds add up, so a call with true must be matched by one with false: after two holds and one
// release counting is still on.
void holdCountingSends(bool hold) {
    std::lock_guard lock(g_observersLock);
    g_countingHolds += hold ? 1 : -1;
    refreshObserving();
}

// The count belongs to the method and is shared by its receivers, whereas the log is that of the
// sending thread, so a log does not see sends made in other threads.
void detail::observeSend(const Method* m, id recv, SEL sel) {
    if (g_countingSends.load(std::memory_order_relaxed)) ++m->sends;
    if (g_sendLog) g_sendLog->note(recv, sel);
}

SendLog::SendLog() {
    // Thrown before anything is changed: a constructor that throws gets no destructor call, so
    // g_openLogs must not have been raised yet.
    if (g_sendLog) throw ProgrammingError("a send log is open already in this thread");
    g_sendLog = this;
    std::lock_guard lock(g_observersLock);
    ++g_openLogs;
    refreshObserving();
}

SendLog::~SendLog() {
    // The pointer is per thread, so a log must be destroyed in the thread that opened it.
    g_sendLog = nullptr;
    std::lock_guard lock(g_observersLock);
    --g_openLogs;
    refreshObserving();
}

// Null and objects already watched are skipped, so an object is retained once however often it is
// passed.
void SendLog::watch(id obj) {
    if (obj && !watching(obj)) watched_.emplace_back(obj);
}

bool SendLog::watching(id obj) const {
    for (const Ref<Object>& o : watched_)
        if (o.get() == obj) return true;
    return false;
}

void SendLog::note(id recv, SEL sel) {
    // The entry stores a bare pointer. It stays valid for the life of the log because watched_
    // holds a reference to the receiver.
    if (watching(recv)) received_.push_back({recv, sel});
}

std::string describeType(const std::type_info& type) { return demangle(type.name()); }

// Makes a send from boxed arguments, with the checks that a typed Message would otherwise make
// against its own signature. The order matters: the method must be found before its signature can
// be read, and the count must agree before arguments are matched by position. The vector is taken
// by value, so the implementation's arguments are drawn from this call's own copies.
std::any invoke(id recv, SEL sel, std::vector<std::any> args) {
    if (!recv) return {};
    const Method* m = recv->isa()->findMethod(sel);
    if (!m) failUnrecognised(recv, sel);
    const Signature& sig = *m->sig;
    const std::string where =
        std::string(recv->isa()->isMetaclass() ? "+[" : "-[") + recv->isa()->name() + " " + sel_getName(sel) + "]";
    if (args.size() != sig.arguments.size())
        throw ProgrammingError(where + " takes " + std::to_string(sig.arguments.size()) + " argument(s), given " +
                               std::to_string(args.size()));
    // Types must match exactly, with no conversion: an int given for a long argument is refused.
    // Positions in the message count from 1.
    for (std::size_t i = 0; i < args.size(); ++i)
        if (args[i].type() != *sig.arguments[i])
            throw ProgrammingError(where + ": argument " + std::to_string(i + 1) + " must be " +
                                   demangle(sig.arguments[i]->name()) + ", given " + demangle(args[i].type().name()));
    if (detail::observingSends()) [[unlikely]]
        detail::observeSend(m, recv, sel);
    return sig.invoke(m->imp, recv, sel, args);
}

// One counter serves the whole program, so an index means the same saved slot in different
// runtimes, while the value stored there is separate in each.
std::size_t allocateSlotIndex() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

// --- errors -----------------------------------------------------------------

void failUnrecognised(id recv, SEL sel) {
    Class cls = recv->isa();
    std::string kind = cls->isMetaclass() ? "+[" : "-[";
    throw ProgrammingError(kind + cls->name() + " " + sel_getName(sel) + "]: unrecognized selector sent to " +
                           (cls->isMetaclass() ? "class" : "instance"));
}

void failSignature(Class cls, SEL sel, const Signature& expected, const Signature& actual) {
    throw ProgrammingError(std::string(cls->isMetaclass() ? "+[" : "-[") + cls->name() + " " + sel_getName(sel) +
                           "]: signature mismatch: the method is " + expected.describe() + ", used as " +
                           actual.describe());
}

void failStorageType(const std::type_info& expected) {
    throw ProgrammingError("object is not of the expected storage type " + demangle(expected.name()));
}

void failEmptySlot(id recv, SEL sel) {
    throw ProgrammingError(std::string("-[") + recv->isa()->name() + " " + sel_getName(sel) +
                           "]: saved implementation called but the slot is empty");
}

// --- classes ----------------------------------------------------------------

const Method ClassObject::kAbsent{nullptr, nullptr, nullptr, {}};

const Method* ClassObject::ownMethod(SEL sel) const {
    auto it = methods_.find(sel);
    return it == methods_.end() ? nullptr : it->second.get();
}

const Method* ClassObject::findMethodUncached(SEL sel) const {
    const Method* found = nullptr;
    // The search starts at the class itself and stops at the first match, so a subclass's method
    // hides an inherited one.
    for (const ClassObject* c = this; c && !found; c = c->super_) found = c->ownMethod(sel);
    return found;
}

// Answers a cache miss. The returned reference points into cache_, so it is good only until the
// cache next grows or is flushed.
const ClassObject::DispatchEntry& ClassObject::fillDispatch(SEL sel) const {
    const Method* found = findMethodUncached(sel);
    // Must be tested before the resize below: an empty cache means the class is not yet on the
    // list that flushCaches walks, and a class missing from it would keep stale entries.
    if (cache_.empty()) runtime_->cachedClasses_.push_back(this);
    if (cache_.size() <= sel->index) {
        // Grows with room to spare: selector index 10 on an empty cache gives 74 entries, so
        // indexes up to 73 need no further resize.
        cache_.resize(sel->index + 64);
        cacheSize_ = cache_.size();
    }
    DispatchEntry& e = cache_[sel->index];
    // A miss is stored too, marked with kAbsent, so asking again for an unknown selector does not
    // repeat the walk up the chain.
    e = found ? DispatchEntry{found->imp, found->sig, found} : DispatchEntry{nullptr, nullptr, &kAbsent};
    return e;
}

// The pointer leads into the class's vector of variables, so declaring another variable on that
// class can invalidate it.
const Ivar* ClassObject::findIvar(std::string_view name) const {
    for (const ClassObject* c = this; c; c = c->super_)
        for (const Ivar& v : c->ivars_)
            if (v.name == name) return &v;
    return nullptr;
}

const detail::StorageCast* detail::storageCast(const std::type_info& target, void* (*cast)(Object*), Object* obj) {
    static std::mutex lock;
    // Lives for the program: the casts are handed out by address. Keyed by the
    // type objects' addresses, which is what the callers compare.
    static auto* casts =
        new std::map<std::pair<const std::type_info*, const std::type_info*>, std::unique_ptr<StorageCast>>;
    // Object has virtual functions, so this is the type the object was created as, not the static
    // type Object.
    const std::type_info& type = typeid(*obj);
    std::lock_guard guard(lock);
    auto [it, inserted] = casts->try_emplace({&type, &target});
    if (inserted) {
        // The cast runs for the first object of a pair, and the distance it finds holds for other
        // objects of the same C++ type. If the target part begins 16 bytes into the object, the
        // offset is 16; a failed cast is remembered as well.
        void* p = cast(obj);
        const std::ptrdiff_t offset = p ? static_cast<char*>(p) - reinterpret_cast<char*>(obj) : kNotThatStorage;
        it->second = std::make_unique<StorageCast>(StorageCast{&type, offset});
    }
    return it->second.get();
}

// Asks the classes up the chain that keep variables in their objects; one refusal is enough, since
// reading at that class's offset would then land in unrelated memory.
bool ClassObject::storageHoldsObjectVariables(Object* obj) const {
    for (const ClassObject* c = this; c; c = c->super_)
        if (c->holdsObjectVariables_ && !c->holdsObjectVariables_(obj)) return false;
    return true;
}

Id ClassObject::createInstance() {
    Allocator make = nullptr;
    // The nearest class with an allocator decides the storage, so a subclass without one gets its
    // parent's C++ type. With none in the chain a bare Object is made.
    for (const ClassObject* c = this; c && !make; c = c->super_) make = c->allocator_;
    Object* obj = make ? make() : new Object;
    // Variables read at an offset in the object need its storage to be of the
    // class that declared them: checked on the first instance of each class.
    if (!instanceStorageChecked_) [[unlikely]] {
        if (!storageHoldsObjectVariables(obj)) {
            // No Ref has adopted the object yet, so it is deleted directly. The flag stays false,
            // and the next attempt is checked again.
            delete obj;
            throw ProgrammingError("instances of " + name_ +
                                   " are made with a storage that lacks the instance variables of a superclass");
        }
        instanceStorageChecked_ = true;
    }
    obj->isa_ = this;
    // The count includes inherited variables, so one array serves the whole chain. It is sized
    // here once, so slot variables must be declared before the first instance is made.
    if (ivarCount_) obj->ivars_ = new IvarSlot[ivarCount_];
    // The object was constructed with a count of 1, and adopt takes over that reference without
    // adding another.
    return Id::adopt(obj);
}

// --- runtime ----------------------------------------------------------------

Runtime::Runtime() = default;
Runtime::~Runtime() = default;

Class Runtime::lookUpClass(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

// Creates the class together with its metaclass. For a root A and a subclass B, B's metaclass
// inherits from A's metaclass, so class methods are inherited in parallel with instance methods.
Class Runtime::defineClass(std::string_view name, Class superclass, Allocator allocator) {
    if (lookUpClass(name)) throw ProgrammingError("class " + std::string(name) + " is already defined");
    auto cls = std::unique_ptr<ClassObject>(new ClassObject);
    auto meta = std::unique_ptr<ClassObject>(new ClassObject);
    meta->name_ = cls->name_ = std::string(name);
    meta->isMeta_ = true;
    meta->runtime_ = cls->runtime_ = this;
    cls->super_ = superclass;
    cls->allocator_ = allocator;
    // Slots of this class start after the inherited ones: with two in the superclass, the first
    // variable added here gets slot 2.
    cls->ivarCount_ = superclass ? superclass->ivarCount_ : 0;
    // The root metaclass's superclass is the root class, so classes answer the
    // root's instance methods (class, respondsToSelector:, ...).
    meta->super_ = superclass ? superclass->meta_ : cls.get();
    // A root metaclass is its own isa, and the metaclasses below copy that pointer from their
    // parent, so they end at the root metaclass however deep the class is.
    meta->isa_ = superclass ? superclass->meta_->isa_ : meta.get();
    cls->isa_ = meta.get();
    cls->meta_ = meta.get();
    // Classes and metaclasses live as long as the runtime.
    cls->refs_ = meta->refs_ = 1u << 30;
    // Each definition appends two records, so the first class and its metaclass take 0 and 1, the
    // next pair 2 and 3.
    cls->index_ = classes_.size();
    meta->index_ = classes_.size() + 1;
    Class result = cls.get();
    byName_.emplace(result->name_, result);
    classes_.push_back(std::move(cls));
    classes_.push_back(std::move(meta));
    return result;
}

// Only classes that have filled a cache since the last flush need clearing,
// which keeps installing hundreds of replacements at start-up cheap.
void Runtime::flushCaches() {
    // Raised even when no cache is filled, because callers compare this number to learn whether
    // answers may have changed.
    ++methodChanges_;
    for (const ClassObject* c : cachedClasses_) c->flushCache();
    cachedClasses_.clear();
}

void Runtime::addMethodRaw(Class cls, SEL sel, VoidFn imp, const Signature& sig, std::string types) {
    // Checked before methods_[sel] creates an entry, so a refused method leaves no empty one
    // behind. The search begins at cls, so its own method is compared too.
    if (const Method* inherited = cls->findMethodUncached(sel); inherited && !inherited->sig->same(sig))
        failSignature(cls, sel, *inherited->sig, sig);
    auto& slot = cls->methods_[sel];
    if (slot && !slot->sig->same(sig)) failSignature(cls, sel, *slot->sig, sig);
    // The signature is kept by address and must outlive the method, as an interned one does. A
    // method already here is destroyed, and cached entries may still point to it, hence the flush
    // that follows.
    slot = std::make_unique<Method>(Method{sel, imp, &sig, std::move(types), 0});
    flushCaches();
}

// Replaces what cls answers for sel and keeps the former implementation in a slot. Hooks stack: if
// f is replaced by g and then by h, g's slot holds f and h's slot holds g, so saved calls run from
// h to g to f.
const Method* Runtime::hookRaw(Class cls, SEL sel, VoidFn imp, const Signature& sig, std::size_t slot) {
    // The class's own method is looked up once: it is what is replaced, and
    // what the superclasses would be searched past.
    const auto own = cls->methods_.find(sel);
    Method* ownMethod = own != cls->methods_.end() ? own->second.get() : nullptr;
    const Method* before = ownMethod ? ownMethod : (cls->super_ ? cls->super_->findMethodUncached(sel) : nullptr);
    if (before && !before->sig->same(sig)) failSignature(cls, sel, *before->sig, sig);
    // Has to come before the replacement: when the class owns the method, before and ownMethod are
    // the same object, and its imp is overwritten below. With no former method the slot is set to
    // null, and a call through it raises an error.
    setSavedSlot(slot, before ? before->imp : nullptr);
    if (ownMethod) {
        ownMethod->imp = imp;
        ownMethod->sends = 0;  // the count is of the implementation now in place
    } else {
        // The class only inherits the method: give it its own, as Substrate does,
        // so the superclass and its other subclasses keep their behaviour.
        cls->methods_.emplace(sel, std::make_unique<Method>(Method{sel, imp, &sig, {}, 0}));
    }
    flushCaches();
    return before;
}

Class Runtime::cachedClass(std::size_t index, std::string_view name) const {
    // A class once found can be answered for good, since classes are not removed from the runtime.
    if (index < classRefs_.size() && classRefs_[index]) return classRefs_[index];
    // If the name was missing when 6 records existed, the answer stays null without a lookup until
    // the count is no longer 6.
    if (index < classRefsAbsentAt_.size() && classRefsAbsentAt_[index] == classes_.size()) return nullptr;
    Class found = lookUpClass(name);
    if (classRefs_.size() <= index) {
        classRefs_.resize(index + 1, nullptr);
        // SIZE_MAX stands for no recorded miss, as the number of classes cannot reach it.
        classRefsAbsentAt_.resize(index + 1, SIZE_MAX);
    }
    classRefs_[index] = found;
    classRefsAbsentAt_[index] = found ? SIZE_MAX : classes_.size();
    return found;
}

CachedClass::CachedClass(std::string_view name) : name_(name) {
    // The index is shared by the whole program, while each runtime grows its own tables to reach
    // it on first use.
    static std::atomic<std::size_t> next{0};
    index_ = next++;
}

Class CachedClass::get() const { return in(currentRuntime()); }

void Runtime::setSavedSlot(std::size_t index, VoidFn imp) {
    ++methodChanges_;
    // Skipped positions are filled with null, which reads the same as an index past the end: not
    // filled in.
    if (slots_.size() <= index) slots_.resize(index + 1, nullptr);
    slots_[index] = imp;
}

void Runtime::addIvar(Class cls, std::string_view name, IvarType type) {
    // The search covers the superclasses, so a subclass cannot reuse an inherited name. Access by
    // name therefore has one variable to find.
    if (cls->findIvar(name)) throw ProgrammingError("ivar " + std::string(name) + " already exists on " + cls->name());
    if (type == IvarType::Integer)
        throw ProgrammingError("ivar " + std::string(name) + " of " + cls->name() +
                               ": an integer variable lives in the object's storage");
    // Variables are laid out after those of the superclass; subclasses defined
    // later start past this class's variables.
    for (auto& c : classes_)
        if (c.get() != cls && !c->isMeta_ && c->isSubclassOf(cls))
            throw ProgrammingError("ivars of " + cls->name() + " must be declared before its subclasses");
    // The offset is the slot's index: with an inherited count of 2, the first two variables added
    // here get 2 and 3.
    cls->ivars_.push_back(Ivar{std::string(name), type, static_cast<std::ptrdiff_t>(cls->ivarCount_)});
    ++cls->ivarCount_;
}

void Runtime::addObjectIvar(Class cls, std::string_view name, IvarType type, std::ptrdiff_t offset,
                            bool (*holds)(Object*)) {
    if (cls->findIvar(name)) throw ProgrammingError("ivar " + std::string(name) + " already exists on " + cls->name());
    if (type != IvarType::Object && type != IvarType::Integer)
        throw ProgrammingError("ivar " + std::string(name) + " of " + cls->name() +
                               ": a variable in the object is an object or an integer");
    // Storages are told apart by the address of their check function, so variables of one class
    // must be registered with the same function.
    if (cls->holdsObjectVariables_ && cls->holdsObjectVariables_ != holds)
        throw ProgrammingError("the variables " + cls->name() + " keeps in its objects come from two storages");
    // Its subclasses' first instances are checked against it.
    for (auto& c : classes_)
        if (c.get() != cls && !c->isMeta_ && c->isSubclassOf(cls))
            throw ProgrammingError("ivars of " + cls->name() + " must be declared before its subclasses");
    cls->holdsObjectVariables_ = holds;
    // Makes the next instance go through the storage check again, now with this class's function
    // included.
    cls->instanceStorageChecked_ = false;
    // The variable takes no slot, so ivarCount_ stays as it is and later slot numbers are
    // unaffected.
    cls->ivars_.push_back(Ivar{std::string(name), type, offset, true});
}

// --- runtime functions -------------------------------------------------------

Class objc_getClass(std::string_view name) { return currentRuntime().lookUpClass(name); }

std::string NSStringFromClass(Class cls) { return cls ? cls->name() : std::string(); }

Class class_getSuperclass(Class cls) { return cls ? cls->superclass() : nullptr; }

bool class_isMetaClass(Class cls) { return cls && cls->isMetaclass(); }

// Goes through the dispatch cache as a send does, so asking can fill an entry; an absent method's
// entry has a null imp.
VoidFn class_getMethodImplementation(Class cls, SEL sel) { return cls && sel ? cls->dispatch(sel).imp : nullptr; }

const Ivar* class_getInstanceVariable(Class cls, std::string_view name) { return cls ? cls->findIvar(name) : nullptr; }

// Zero is also the first slot's index, so a caller that must tell the two apart has to test the
// pointer.
std::ptrdiff_t ivar_getOffset(const Ivar* ivar) { return ivar ? ivar->offset : 0; }

// An owning member (a Ref) holds its object as its one pointer, where a plain
// pointer member would.
static_assert(sizeof(Id) == sizeof(id) && std::is_standard_layout_v<Id>);

// Reaches the private slot array as a friend of Object. A lookup succeeds only if name and type
// both match.
struct IvarAccess {
    static const Ivar* find(id obj, std::string_view name, IvarType type) {
        if (!obj) return nullptr;
        const Ivar* v = class_getInstanceVariable(object_getClass(obj), name);
        return v && v->type == type ? v : nullptr;
    }
    static IvarSlot* slot(id obj, std::string_view name, IvarType type) {
        const Ivar* v = find(obj, name, type);
        // Variables inside the object have no slot, which is what makes the setters below refuse
        // them.
        if (!v || v->inObject) return nullptr;
        return &obj->ivars_[ivar_getOffset(v)];
    }
    static const void* inObject(id obj, const Ivar* v) {
        return reinterpret_cast<const char*>(obj) + ivar_getOffset(v);
    }
};

Id ivarObject(id obj, std::string_view name) {
    const Ivar* v = IvarAccess::find(obj, name, IvarType::Object);
    // Reads the object pointer stored in the member and takes a new reference for the result,
    // leaving the member's own as it was.
    if (v && v->inObject) return Id(*static_cast<Object* const*>(IvarAccess::inObject(obj, v)));
    IvarSlot* s = IvarAccess::slot(obj, name, IvarType::Object);
    return s ? s->object : Id();
}

std::optional<long> ivarInteger(id obj, std::string_view name) {
    const Ivar* v = IvarAccess::find(obj, name, IvarType::Integer);
    if (!v) return std::nullopt;
    // No slot case is needed: addIvar refuses integers, so an integer variable lies in the object.
    return *static_cast<const long*>(IvarAccess::inObject(obj, v));
}

bool setIvarObject(id obj, std::string_view name, id value) {
    IvarSlot* s = IvarAccess::slot(obj, name, IvarType::Object);
    if (!s) return false;
    // The new value is retained before the old one is released, so storing the object already held
    // does not free it.
    s->object = value;
    return true;
}

std::optional<Rect4> ivarValue(id obj, std::string_view name) {
    IvarSlot* s = IvarAccess::slot(obj, name, IvarType::Rect);
    // A name has one type, so at most one of the two lookups succeeds; for a point the first two
    // doubles carry the value.
    if (!s) s = IvarAccess::slot(obj, name, IvarType::Point);
    if (!s) return std::nullopt;
    return s->value;
}

bool setIvarValue(id obj, std::string_view name, const Rect4& value) {
    IvarSlot* s = IvarAccess::slot(obj, name, IvarType::Rect);
    if (!s) s = IvarAccess::slot(obj, name, IvarType::Point);
    if (!s) return false;
    // Copies the four doubles for points as well.
    s->value = value;
    return true;
}

}  // namespace rt
