#include "tweak/uikit/view_rules.h"

#include <cstdint>
#include <string>

#include "colour/colour_math.h"
#include "platform/host/process.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/label.h"
#include "platform/uikit/tables.h"
#include "platform/uikit/uicolor.h"
#include "platform/uikit/view.h"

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

// passesBackgroundExemptions, inlined into the hot UIView replacements.
[[gnu::always_inline]] inline bool exemptionsPass(State& st, id view) {
    if (processExempt(st)) return false;
    // Exactly this class: subclasses of the compose body are recoloured.
    rt::Class composeBody = kMFComposeBodyField.get(st);
    if (composeBody && msg::class_(view) == composeBody) return false;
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
    // The state is found before the call, while the view's class and runtime
    // are at hand for the saved implementation's lookup too.
    State& st = state(self);
    Id c = UIView_backgroundColor.saved(self, cmd);
    if (exemptionsPass(st, self) && !keepColour(st, c)) return st.palette.primary;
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

bool passesBackgroundExemptions(State& st, id view) { return exemptionsPass(st, view); }

namespace {
// `condition` inside SpringBoard.
bool conditionInSpringBoard(State& st, id view) {
    if (msg::backgroundColor(view).get() == st.palette.primary.get()) return true;
    if (msg::isKindOfClass(view, kUITableViewCell.get(st))) return true;
    return msg::isKindOfClass(view, kUIModalItemAlertBackgroundView.get(st));
}
}  // namespace

bool condition(id view) {
    State& st = state(view);
    return !st.bundleIsSpringBoard || conditionInSpringBoard(st, view);
}

// The superview chain is walked once, nearest ancestor first: each level is
// the same object a walk from the view would reach, as superview only reads.
// Outside SpringBoard the first ancestor passes whatever it is.
bool ancestryFilter(id view) { return ancestryFilter(state(view), view); }

bool ancestryFilter(State& st, id view) {
    if (!st.bundleIsSpringBoard) return true;
    Id ancestor(view);
    for (int level = 1; level <= kAncestorsTested; ++level) {
        ancestor = msg::superview(ancestor);
        if (conditionInSpringBoard(st, ancestor)) return true;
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
