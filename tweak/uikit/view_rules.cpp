#include "tweak/uikit/view_rules.h"

#include <string>

#include "colour/colour_math.h"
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

// The keep test in the order didMoveToSuperview makes it: 4, 5, 6, 2, 1, 3.
bool keepColourOnMove(const State& st, id c) {
    return colour::shouldUseLightText(c) || hasPrimaryHue(st, c) || hasSecondaryHue(st, c) || isClearColorObject(c) ||
           !c || isPattern(c);
}

bool is(const ns::Str& bundleIdentifier, const char* expected) {
    return bundleIdentifier && *bundleIdentifier == expected;
}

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
    if (!passesBackgroundExemptions(st, self)) return;
    // Asked by a send: a class with a getter of its own answers for itself.
    Id b = msg::backgroundColor(self);
    if (!keepColourOnMove(st, b)) msg::setBackgroundColor(self, st.palette.primary);
}

Id backgroundColor(id self, SEL cmd) {
    Id c = UIView_backgroundColor.saved(self, cmd);
    State& st = state(self);
    if (passesBackgroundExemptions(st, self) && !keepColour(st, c)) return st.palette.primary;
    return c;
}

void setBackgroundColor(id self, SEL cmd, id c) {
    State& st = state(self);
    if (passesBackgroundExemptions(st, self) && !keepColour(st, c)) c = st.palette.primary;
    UIView_setBackgroundColor.saved(self, cmd, c);
}

}  // namespace

Replacement<Id()> UIView_tintColor{tintColor};
Replacement<void(id)> UIView_setTintColor{setTintColor};
Replacement<void()> UIView_didMoveToSuperview{didMoveToSuperview};
Replacement<Id()> UIView_backgroundColor{backgroundColor};
Replacement<void(id)> UIView_setBackgroundColor{setBackgroundColor};

bool processExempt(const State& st) {
    return st.isSpringBoard || is(st.bundleIdentifier, "com.apple.mobilecal") ||
           is(st.bundleIdentifier, "com.apple.Preferences");
}

bool hasExemptTag(id view) { return msg::tag(view) == kExemptTag; }

bool keepColour(const State& st, id c) {
    return !c || isClearColorObject(c) || isPattern(c) || colour::shouldUseLightText(c) || hasPrimaryHue(st, c) ||
           hasSecondaryHue(st, c);
}

bool passesBackgroundExemptions(State& st, id view) {
    if (processExempt(st)) return false;
    // Exactly this class: subclasses of the compose body are recoloured.
    rt::Class composeBody = kMFComposeBodyField.get(st);
    if (composeBody && msg::class_(view) == composeBody) return false;
    return !hasExemptTag(view);
}

bool condition(id view) {
    State& st = state(view);
    if (!is(st.bundleIdentifier, "com.apple.springboard")) return true;
    if (msg::backgroundColor(view).get() == st.palette.primary.get()) return true;
    if (msg::isKindOfClass(view, kUITableViewCell.get(st))) return true;
    return msg::isKindOfClass(view, kUIModalItemAlertBackgroundView.get(st));
}

bool ancestryFilter(id view) {
    for (int level = 1; level <= kAncestorsTested; ++level) {
        Id ancestor(view);
        for (int step = 0; step < level; ++step) ancestor = msg::superview(ancestor);
        if (condition(ancestor)) return true;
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
