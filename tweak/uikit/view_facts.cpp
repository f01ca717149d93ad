#include "tweak/uikit/view_facts.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include "platform/host/process.h"
#include "platform/uikit/drawing/uicolor.h"

namespace tintara {

namespace {

using rt::id;
using rt::Id;

std::vector<const ClassTest*>& classTests() {
    static std::vector<const ClassTest*> tests;
    return tests;
}

rt::VoidFn implementation(rt::Class cls, rt::SEL sel) { return rt::class_getMethodImplementation(cls, sel); }

// Whether a send of message to instances of cls reaches the platform's
// implementation imp (none noted: it does not).
template <class M>
bool reaches(rt::Class cls, const M& message, rt::VoidFn imp) {
    return imp && implementation(cls, message.sel()) == imp;
}

// Where the variable name lies in instances of cls, when the runtime has it in
// the object with that type; kSent otherwise.
std::int16_t offsetOf(rt::Class cls, const char* name, rt::IvarType type) {
    const rt::Ivar* v = rt::class_getInstanceVariable(cls, name);
    if (!v || !v->inObject || v->type != type) return ViewClassFacts::kSent;
    const std::ptrdiff_t at = rt::ivar_getOffset(v);
    return at >= 0 && at <= INT16_MAX ? static_cast<std::int16_t>(at) : ViewClassFacts::kSent;
}

bool isSubclass(rt::Class cls, rt::Class of) {
    for (rt::Class c = cls; c; c = rt::class_getSuperclass(c))
        if (c == of) return true;
    return false;
}

// The background getters that pass their saved implementation's colour
// through in SpringBoard: the background rule (SpringBoard is exempt from it)
// and those declared beside their replacements (tables.cpp).
struct PassThroughGetters {
    std::array<const Replacement<Id()>*, 4> getters{&UIView_backgroundColor};
    std::size_t count = 1;
};
PassThroughGetters& passThroughGetters() {
    static PassThroughGetters list;
    return list;
}

// Whether backgroundColor to an instance of cls answers, in SpringBoard, the
// colour the view holds: the class's implementation leads through
// pass-through getters' saved implementations to UIView's own getter.
bool backgroundHeldInSpringBoard(const State& st, rt::Class cls) {
    const rt::VoidFn platformGetter = st.platformGetters.backgroundColor;
    if (!platformGetter) return false;
    const rt::Runtime& runtime = st.process->runtime();
    const PassThroughGetters& list = passThroughGetters();
    rt::VoidFn imp = implementation(cls, msg::backgroundColor.sel());
    for (std::size_t step = 0; step <= list.count; ++step) {
        if (imp == platformGetter) return true;
        const Replacement<Id()>* const* end = list.getters.begin() + list.count;
        const Replacement<Id()>* const* r = std::find_if(list.getters.begin(), end, [imp](const Replacement<Id()>* g) {
            return reinterpret_cast<rt::VoidFn>(g->imp) == imp;
        });
        if (r == end) return false;
        imp = runtime.savedSlot((*r)->saved.index());
    }
    return false;
}

}  // namespace

ClassTest::ClassTest(const char* name) : ref_(name), bit_(0) {
    std::vector<const ClassTest*>& tests = classTests();
    if (tests.size() >= 8) throw rt::ProgrammingError("the view rules test views against at most eight classes");
    bit_ = static_cast<std::uint8_t>(1u << tests.size());
    tests.push_back(this);
}

void notePlatformGetters(State& st) {
    rt::Class view = rt::objc_getClass("UIView");
    rt::Class object = rt::objc_getClass("NSObject");
    st.platformGetters = State::PlatformGetters{
        implementation(view, msg::tag.sel()),        implementation(view, msg::superview.sel()),
        implementation(view, msg::backgroundColor.sel()), implementation(object, msg::class_.sel()),
        implementation(object, msg::isKindOfClass.sel()),
    };
}

bool passesBackgroundThroughInSpringBoard(const Replacement<Id()>& r) {
    PassThroughGetters& list = passThroughGetters();
    if (list.count == list.getters.size()) return false;
    list.getters[list.count++] = &r;
    return true;
}

const ViewClassFacts& learnViewClass(State& st, rt::Class cls) {
    static const ViewClassFacts kNothingKnown{};
    rt::Runtime& runtime = st.process->runtime();
    // A class object's class is its metaclass: only instances are learnt.
    if (rt::countingSends() || rt::class_isMetaClass(cls) || &cls->runtime() != &runtime) return kNothingKnown;
    const std::uint64_t changes = runtime.methodChanges();
    const State::PlatformGetters& platform = st.platformGetters;
    ViewClassFacts f;
    f.cls = cls;
    f.methodChanges = changes;
    // UIView's getters answer its variables _tag, _superview and _backgroundColor.
    if (reaches(cls, msg::tag, platform.tag)) f.tagAt = offsetOf(cls, "_tag", rt::IvarType::Integer);
    if (reaches(cls, msg::superview, platform.superview))
        f.superviewAt = offsetOf(cls, "_superview", rt::IvarType::Object);
    if (backgroundHeldInSpringBoard(st, cls))
        f.heldBackgroundAt = offsetOf(cls, "_backgroundColor", rt::IvarType::Object);
    if (platform.backgroundColor && runtime.savedSlot(UIView_backgroundColor.saved.index()) == platform.backgroundColor)
        f.savedBackgroundAt = offsetOf(cls, "_backgroundColor", rt::IvarType::Object);
    // NSObject's answer an instance's class, and its class chain's.
    f.ownClass = reaches(cls, msg::class_, platform.class_);
    f.ownKindOf = reaches(cls, msg::isKindOfClass, platform.isKindOfClass);
    for (const ClassTest* t : classTests()) {
        // Classes are never removed and a class's superclass never changes, so
        // a class defined later cannot turn these answers.
        rt::Class tested = t->get(st);
        if (!tested) continue;
        if (f.ownClass && cls == tested) f.exactly |= t->bit();
        if (f.ownKindOf && isSubclass(cls, tested)) f.kindOf |= t->bit();
    }
    // Looking the classes up may have set one up: keep only what was learnt
    // under unchanged methods.
    if (runtime.methodChanges() != changes) return kNothingKnown;
    if (st.viewClassFacts.size() <= cls->index()) st.viewClassFacts.resize(cls->index() + 1);
    ViewClassFacts& entry = st.viewClassFacts[cls->index()];
    entry = f;
    return entry;
}

// A UIColor is immutable and its answers come from its class's methods, so
// while no method of the process has been added or replaced the same colour
// against the same Palette colours answers the same; an entry holds all three
// objects, so no other object can take their addresses while it lives.
// Colours of other classes (which may answer differently from call to call),
// colours of another process than the view's or the current one, nil and runs
// that count sends take the whole test.
bool keepAndRemember(State& st, id c, bool (*test)(const State&, id)) {
    if (!c || rt::countingSends()) return test(st, c);
    const rt::Runtime& runtime = st.process->runtime();
    // UIColor of the view's process: a colour of that class is of that process.
    if (!st.colourClass && &rt::runtimeOf(c) == &runtime) st.colourClass = ui::UIColorClass(c);
    if (rt::object_getClass(c) != st.colourClass || platform::Process::currentOrNull() != st.process)
        return test(st, c);
    const std::uint64_t changes = runtime.methodChanges();
    State::KeepAnswer& entry = st.keepAnswers[keepAnswerSlot(st, c)];
    if (entry.colour.get() == c && entry.primary.get() == st.palette.primary.get() &&
        entry.secondary.get() == st.palette.secondary.get() && entry.methodChanges == changes)
        return entry.keep;
    const bool keep = test(st, c);
    // The test's sends may have changed methods (a class set up on first use):
    // only an answer given under unchanged methods is kept.
    if (runtime.methodChanges() == changes)
        entry = State::KeepAnswer{Id(c), st.palette.primary, st.palette.secondary, changes, keep};
    return keep;
}

}  // namespace tintara
