#include "tweak/uikit/view_rules.h"

#include <string>

#include "colour/colour_math.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/tables/messages.h"
#include "platform/uikit/text/messages.h"
#include "tweak/uikit/view_facts.h"

namespace tintara {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

const ClassTest kUITableViewCell{"UITableViewCell"};
const ClassTest kUIModalItemAlertBackgroundView{"_UIModalItemAlertBackgroundView"};
const ClassTest kMFComposeBodyField{"MFComposeBodyField"};

constexpr int kAncestorsTested = 6;

// --- The keep test ----------------------------------------------------------------

bool isClearColorObject(id c) { return c == ui::clearColor().get(); }
bool isPattern(id c) { return cg::CGColorGetPattern(msg::CGColor(c)) != nullptr; }
bool hasPrimaryHue(const State& st, id c) { return colour::getHue(c) == colour::getHue(st.palette.primary); }
bool hasSecondaryHue(const State& st, id c) { return colour::getHue(c) == colour::getHue(st.palette.secondary); }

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

// keepColour, inlined into the background getter and setter.
[[gnu::always_inline]] inline bool keeps(State& st, id c) { return rememberedKeep(st, c, keepInOrder); }

// The same answer as keepColour's; only the order of the sends differs.
bool keepColourOnMove(State& st, id c) { return rememberedKeep(st, c, keepInMoveOrder); }

// --- The background rule's exemptions ----------------------------------------------

[[gnu::always_inline]] inline bool passesExemptions(State& st, AskedView& view) {
    if (processExempt(st)) return false;
    // Exactly this class: subclasses of the compose body are recoloured.
    if (view.classIs(kMFComposeBodyField)) return false;
    return view.tag() != kExemptTag;
}

// --- `condition` ---------------------------------------------------------------------

[[gnu::always_inline]] inline bool condition(State& st, AskedView& view) {
    if (!st.bundleIsSpringBoard) return true;
    if (view.backgroundColorIs(st.palette.primary)) return true;
    if (view.isKindOfClass(kUITableViewCell)) return true;
    return view.isKindOfClass(kUIModalItemAlertBackgroundView);
}

// --- The UIView replacements ---------------------------------------------------------

// The tint rule.
Id tintColor(id self, SEL cmd) {
    const std::string name = rt::NSStringFromClass(msg::class_(self));
    if (name.find("UITab") != std::string::npos) return UIView_tintColor.saved(self, cmd);
    return palette(self).secondary;
}

void setTintColor(id self, SEL cmd, id) { UIView_setTintColor.saved(self, cmd, palette(self).secondary); }

// The background rule.
void didMoveToSuperview(id self, SEL cmd) {
    UIView_didMoveToSuperview.saved(self, cmd);
    State& st = state(self);
    if (!passesBackgroundExemptions(st, self)) return;
    // Asked by a send: a class with a getter of its own answers for itself.
    Id b = msg::backgroundColor(self);
    if (!keepColourOnMove(st, b)) msg::setBackgroundColor(self, st.palette.primary);
}

Id backgroundColor(id self, SEL cmd) {
    State& st = state(self);
    AskedView view(st, self);
    Id c = view.savedBackgroundColor(cmd);
    if (passesExemptions(st, view) && !keeps(st, c)) return st.palette.primary;
    return c;
}

void setBackgroundColor(id self, SEL cmd, id c) {
    State& st = state(self);
    if (passesBackgroundExemptions(st, self) && !keeps(st, c)) c = st.palette.primary;
    UIView_setBackgroundColor.saved(self, cmd, c);
}

}  // namespace

Replacement<Id()> UIView_tintColor{tintColor};
Replacement<void(id)> UIView_setTintColor{setTintColor};
Replacement<void()> UIView_didMoveToSuperview{didMoveToSuperview};
Replacement<Id()> UIView_backgroundColor{backgroundColor};
Replacement<void(id)> UIView_setBackgroundColor{setBackgroundColor};

bool keepColour(State& st, id c) { return keeps(st, c); }

bool passesBackgroundExemptions(State& st, id view) {
    AskedView v(st, view);
    return passesExemptions(st, v);
}

bool condition(id view) {
    State& st = state(view);
    AskedView v(st, view);
    return condition(st, v);
}

bool ancestryFilter(id view) { return ancestryFilter(state(view), view); }

// Each ancestor is the superview of the one below it, as a walk afresh from
// the view would reach it: superview only answers, it changes nothing.
bool ancestryFilter(State& st, id view) {
    if (!st.bundleIsSpringBoard) return true;
    AskedView ancestor(st, view);
    for (int level = 1; level <= kAncestorsTested; ++level) {
        ancestor.moveToSuperview();
        if (condition(st, ancestor)) return true;
        // Above a missing ancestor every level is missing and answers the same.
        if (!ancestor.get()) return false;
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
