#include "tweak/uikit/view_rules.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "colour/colour_math.h"
#include "platform/host/process.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/tables/messages.h"
#include "platform/uikit/text/messages.h"

namespace tintara {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

const ClassRef kUITableViewCell{"UITableViewCell"};
const ClassRef kUIModalItemAlertBackgroundView{"_UIModalItemAlertBackgroundView"};
const ClassRef kMFComposeBodyField{"MFComposeBodyField"};

constexpr int kAncestorsTested = 6;

bool isClearColorObject(id c) { return c == ui::clearColor().get(); }
bool isPattern(id c) { return cg::CGColorGetPattern(msg::CGColor(c)) != nullptr; }
bool hasPrimaryHue(const State& st, id c) { return colour::getHue(c) == colour::getHue(st.palette.primary); }
bool hasSecondaryHue(const State& st, id c) { return colour::getHue(c) == colour::getHue(st.palette.secondary); }

// passesBackgroundExemptions, inlined into the hot UIView replacements; f is
// the view's class's facts when nothing has run since they were looked up.
[[gnu::always_inline]] inline bool exemptionsPass(State& st, id view, const State::ViewClassFacts* f = nullptr) {
    if (processExempt(st)) return false;
    if (!f) f = &viewClassFacts(st, view->isa());
    // Exactly this class: subclasses of the compose body are recoloured.
    if (f->ownClass) {
        if (f->composeBody) return false;
    } else {
        rt::Class composeBody = kMFComposeBodyField.get(st);
        if (composeBody && msg::class_(view) == composeBody) return false;
        // The send may have changed methods, or grown the table of facts.
        f = &viewClassFacts(st, view->isa());
    }
    if (f->ownTag) return rt::as<ui::UIViewStorage>(view).tag != kExemptTag;
    return !hasExemptTag(view);
}

// The keep test in its own order: 1, 2, 3, 4, 5, 6.
bool keepInOrder(const State& st, id c) {
    return !c || isClearColorObject(c) || isPattern(c) || colour::shouldUseLightText(c) || hasPrimaryHue(st, c) ||
           hasSecondaryHue(st, c);
}

// The keep test in the order didMoveToSuperview makes it: 4, 5, 6, 2, 1, 3.
bool keepInMoveOrder(const State& st, id c) {
    return colour::shouldUseLightText(c) || hasPrimaryHue(st, c) || hasSecondaryHue(st, c) || isClearColorObject(c) ||
           !c || isPattern(c);
}

// The keep test's answer for c, remembered for the colours the process asks
// about over and over. A UIColor is immutable and its answers come from its
// class's methods, so while no method of the process has been added or
// replaced the same colour against the same Palette colours answers the same;
// an entry holds all three objects, so no other object can take their
// addresses while it lives. Colours of other classes (which may answer
// differently from call to call), colours of another process than the view's
// or the current one, nil and runs that count sends take the whole test, in
// the order given.
bool rememberedKeep(State& st, id c, bool (*test)(const State&, id)) {
    if (!c || rt::countingSends()) return test(st, c);
    const rt::Runtime& runtime = st.process->runtime();
    // UIColor of the view's process: a colour of that class is of that process.
    if (!st.colourClass && &rt::runtimeOf(c) == &runtime) st.colourClass = ui::UIColorClass(c);
    if (c->isa() != st.colourClass || platform::Process::currentOrNull() != st.process) return test(st, c);
    const std::uint64_t changes = runtime.methodChanges();
    State::KeepAnswer& entry = st.keepAnswers[(reinterpret_cast<std::uintptr_t>(c) >> 4) % st.keepAnswers.size()];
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

// The same answer as keepColour's; only the order of the sends differs.
bool keepColourOnMove(State& st, id c) { return rememberedKeep(st, c, keepInMoveOrder); }

// --- The UIView replacements --------------------------------------------------

Id tintColor(id self, SEL cmd) {
    const std::string name = rt::NSStringFromClass(msg::class_(self));
    if (name.find("UITab") != std::string::npos) return UIView_tintColor.saved(self, cmd);
    return palette(self).secondary;
}

void setTintColor(id self, SEL cmd, id) { UIView_setTintColor.saved(self, cmd, palette(self).secondary); }

void didMoveToSuperview(id self, SEL cmd) {
    UIView_didMoveToSuperview.saved(self, cmd);
    State& st = state(self);
    if (!exemptionsPass(st, self)) return;
    // Asked by a send: a class with a getter of its own answers for itself.
    Id b = msg::backgroundColor(self);
    if (!keepColourOnMove(st, b)) msg::setBackgroundColor(self, st.palette.primary);
}

Id backgroundColor(id self, SEL cmd) {
    State& st = state(self);
    // Where the saved implementation is UIView's own getter, the colour is
    // read in place of the call.
    const State::ViewClassFacts* f = &viewClassFacts(st, self->isa());
    Id c;
    if (f->ownSavedBackground) {
        c = rt::as<ui::UIViewStorage>(self).backgroundColor;
    } else {
        c = UIView_backgroundColor.saved(self, cmd);
        f = nullptr;  // the call may have changed methods
    }
    if (exemptionsPass(st, self, f) && !keepColour(st, c)) return st.palette.primary;
    return c;
}

void setBackgroundColor(id self, SEL cmd, id c) {
    State& st = state(self);
    if (exemptionsPass(st, self) && !keepColour(st, c)) c = st.palette.primary;
    UIView_setBackgroundColor.saved(self, cmd, c);
}

}  // namespace

Replacement<Id()> UIView_tintColor{tintColor};
Replacement<void(id)> UIView_setTintColor{setTintColor};
Replacement<void()> UIView_didMoveToSuperview{didMoveToSuperview};
Replacement<Id()> UIView_backgroundColor{backgroundColor};
Replacement<void(id)> UIView_setBackgroundColor{setBackgroundColor};

bool keepColour(State& st, id c) { return rememberedKeep(st, c, keepInOrder); }

// A nil view is of no class and its tag is 0: only the process exemptions hold for it.
bool passesBackgroundExemptions(State& st, id view) { return view ? exemptionsPass(st, view) : !processExempt(st); }

namespace {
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
bool backgroundHeldInSpringBoard(const rt::Runtime& runtime, rt::Class cls) {
    const PassThroughGetters& list = passThroughGetters();
    rt::VoidFn imp = cls->dispatch(msg::backgroundColor.sel()).imp;
    for (std::size_t step = 0; step <= list.count; ++step) {
        if (imp == reinterpret_cast<rt::VoidFn>(&ui::viewBackgroundColor)) return true;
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

bool passesBackgroundThroughInSpringBoard(const Replacement<Id()>& r) {
    PassThroughGetters& list = passThroughGetters();
    if (list.count == list.getters.size()) return false;
    list.getters[list.count++] = &r;
    return true;
}

const State::ViewClassFacts& learnViewClass(State& st, rt::Class cls) {
    static const State::ViewClassFacts kNothingKnown{};
    rt::Runtime& runtime = st.process->runtime();
    // A class object's class is its metaclass: only instances are learnt.
    if (rt::countingSends() || cls->isMetaclass() || &cls->runtime() != &runtime) return kNothingKnown;
    const std::uint64_t changes = runtime.methodChanges();
    const auto reaches = [cls](const auto& message, auto imp) {
        return cls->dispatch(message.sel()).imp == reinterpret_cast<rt::VoidFn>(imp);
    };
    State::ViewClassFacts f;
    f.cls = cls;
    f.methodChanges = changes;
    f.ownClass = reaches(msg::class_, &rt::objectClass);
    f.composeBody = f.ownClass && cls == kMFComposeBodyField.get(st);
    f.ownTag = reaches(msg::tag, &ui::viewTag);
    f.ownSuperview = reaches(msg::superview, &ui::viewSuperview);
    f.heldBackground = backgroundHeldInSpringBoard(runtime, cls);
    f.ownSavedBackground = runtime.savedSlot(UIView_backgroundColor.saved.index()) ==
                           reinterpret_cast<rt::VoidFn>(&ui::viewBackgroundColor);
    f.ownKindOf = reaches(msg::isKindOfClass, &rt::objectIsKindOfClass);
    if (f.ownKindOf) {
        // Classes are never removed and a class's superclass never changes, so
        // a class defined later cannot turn this answer.
        rt::Class cell = kUITableViewCell.get(st);
        rt::Class alert = kUIModalItemAlertBackgroundView.get(st);
        f.cellOrAlert = (cell && cls->isSubclassOf(cell)) || (alert && cls->isSubclassOf(alert));
    }
    // Looking the classes up may have set one up: keep only what was learnt
    // under unchanged methods.
    if (runtime.methodChanges() != changes) return kNothingKnown;
    if (st.viewClassFacts.size() <= cls->index()) st.viewClassFacts.resize(cls->index() + 1);
    State::ViewClassFacts& entry = st.viewClassFacts[cls->index()];
    entry = f;
    return entry;
}

namespace {
// The facts of the classes a walk meets, with the method count and the
// counting flag read once for a stretch without sends, and the last class's
// facts at hand (a walk meets the same class level after level). fresh()
// reads them again after anything that may have run code. The facts answered
// stay valid until the next call.
class FactsLookup {
public:
    explicit FactsLookup(State& st) : st_(st) { fresh(); }
    void fresh() {
        changes_ = st_.process->runtime().methodChanges();
        counting_ = rt::countingSends();
        last_ = nullptr;
    }
    [[gnu::always_inline]] const State::ViewClassFacts& operator()(rt::Class cls) {
        if (cls == last_) return facts_;
        const State::ViewClassFacts* e = viewClassFactsEntry(st_, cls);
        if (e && e->cls == cls && e->methodChanges == changes_ && !counting_) [[likely]] {
            facts_ = *e;
            last_ = cls;
            return facts_;
        }
        facts_ = learnViewClass(st_, cls);
        fresh();
        return facts_;
    }

private:
    State& st_;
    std::uint64_t changes_ = 0;
    bool counting_ = false;
    rt::Class last_ = nullptr;
    State::ViewClassFacts facts_;
};

// `condition` inside SpringBoard for a view that is not nil, whose class's
// facts are f and whose storage is s when a fact reads it (null otherwise).
// After any send f is looked up again, as the send may have changed methods;
// held keeps the view alive while a send runs code.
[[gnu::always_inline]] inline bool conditionInSpringBoard(State& st, id view, const ui::UIViewStorage* s,
                                                          const State::ViewClassFacts*& f, FactsLookup& facts,
                                                          Id& held) {
    rt::id primary = st.palette.primary.get();
    if (f->heldBackground && st.isSpringBoard) {
        if (s->backgroundColor.get() == primary) return true;
    } else {
        held = view;
        const bool holds = msg::backgroundColor(view).get() == primary;
        facts.fresh();
        if (holds) return true;
        f = &facts(view->isa());
    }
    if (f->ownKindOf) return f->cellOrAlert;
    held = view;
    const bool holds = msg::isKindOfClass(view, kUITableViewCell.get(st)) ||
                       msg::isKindOfClass(view, kUIModalItemAlertBackgroundView.get(st));
    facts.fresh();
    f = &facts(view->isa());
    return holds;
}

// The storage a view's facts read, found once for the level.
[[gnu::always_inline]] inline const ui::UIViewStorage* storageRead(id view, const State::ViewClassFacts& f) {
    return f.ownSuperview || f.heldBackground ? &rt::as<ui::UIViewStorage>(view) : nullptr;
}
}  // namespace

// A nil view's background is nil and it is of no class.
bool condition(id view) {
    State& st = state(view);
    if (!st.bundleIsSpringBoard) return true;
    if (!view) return !st.palette.primary;
    FactsLookup facts(st);
    const State::ViewClassFacts* f = &facts(view->isa());
    Id held;
    return conditionInSpringBoard(st, view, storageRead(view, *f), f, facts, held);
}

// The superview chain is walked once, nearest ancestor first: each level is
// the same object a walk from the view would reach, as superview only reads.
// Outside SpringBoard the first ancestor passes whatever it is.
bool ancestryFilter(id view) { return ancestryFilter(state(view), view); }

// Where a class answers with the platform's own getters the walk reads the
// views in place, without taking references: while no send runs code, no view
// can go away, and a view's superview pointer is cleared when its superview is
// freed. A missing ancestor ends the walk: every level above it is missing
// too, and `condition` answers the same for each.
bool ancestryFilter(State& st, id view) {
    if (!st.bundleIsSpringBoard) return true;
    if (!view) return !st.palette.primary;
    FactsLookup facts(st);
    Id held;
    id v = view;
    const State::ViewClassFacts* f = &facts(v->isa());
    const ui::UIViewStorage* s = storageRead(v, *f);
    for (int level = 1; level <= kAncestorsTested; ++level) {
        if (f->ownSuperview) {
            v = s->superview;
        } else {
            held = msg::superview(v);
            v = held.get();
            facts.fresh();
        }
        if (!v) return !st.palette.primary;
        f = &facts(v->isa());
        s = storageRead(v, *f);
        if (conditionInSpringBoard(st, v, s, f, facts, held)) return true;
        // After a send the facts may read the storage where they did not.
        if (!s) s = storageRead(v, *f);
    }
    return false;
}

ns::AttrStr recolorAttributedString(const ns::AttrStr& s) {
    if (!s) return std::nullopt;
    ns::AttributedString m = *s;
    // The whole string, found as the string searched for within itself; an
    // empty string has no such range and gets no attribute.
    const ns::NSRange whole = ns::rangeOfString(s->string(), s->string());
    if (whole.location == ns::NSNotFound) return m;
    m.addAttribute(ns::NSForegroundColorAttributeName, palette(nullptr).text, whole);
    m.addAttribute(ns::NSBackgroundColorAttributeName, ui::clearColor(), ns::rangeOfString(s->string(), s->string()));
    return m;
}

void recolorTableCell(id cell) {
    State& st = state(cell);
    if (st.isSpringBoard) return;
    if (hasExemptTag(cell)) return;
    msg::setBackgroundColor(msg::backgroundView(cell), st.palette.primary);
    msg::setTextColor(msg::textLabel(cell), st.palette.text);
    msg::setTextColor(msg::detailTextLabel(cell), st.palette.text);
    msg::setBackgroundColor(msg::textLabel(cell), ui::clearColor());
    msg::setBackgroundColor(msg::detailTextLabel(cell), ui::clearColor());
    msg::setBackgroundColor(msg::backgroundView(cell), st.palette.primary);
}

}  // namespace tintara
