// The view colour rules that every recolouring replacement leans on: the
// process exemptions, the exempt-tag rule, the keep test, the background and
// tint rules, the ancestry filter with `condition`, and the two helpers that
// recolour attributed strings and table cells.
#pragma once

#include <cstdint>

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"
#include "platform/uikit/views/view.h"
#include "tweak/core/hooks.h"
#include "tweak/core/state.h"

namespace tintara {

// The background rule does nothing in SpringBoard (isSpringBoard), Calendar
// ("com.apple.mobilecal") and Settings ("com.apple.Preferences"); the
// identifiers are compared once, when the process reads its own.
inline bool processExempt(const State& st) { return st.isSpringBoard || st.bundleWithoutBackgroundRule; }
// A view whose tag (asked by a send) is the ExemptTag (199) is left unchanged.
inline bool hasExemptTag(rt::id view) { return msg::tag(view) == kExemptTag; }

// What sends to an instance of cls would reach, for the sends the rules make
// most: learnt from the class's dispatch on first use and kept while the
// runtime's methods are unchanged. Where a send would reach a platform getter
// that only reads the view, the rules read the view's storage in its place,
// which answers the same and runs nothing else. Nothing is known of a class of
// another process, or while sends are counted (every send then goes out).
const State::ViewClassFacts& learnViewClass(State& st, rt::Class cls);
// The entry a class's facts would be kept in, or null when the table is shorter.
inline const State::ViewClassFacts* viewClassFactsEntry(const State& st, rt::Class cls) {
    const std::size_t i = cls->index();
    return i < st.viewClassFacts.size() ? &st.viewClassFacts[i] : nullptr;
}
[[gnu::always_inline]] inline const State::ViewClassFacts& viewClassFacts(State& st, rt::Class cls) {
    const State::ViewClassFacts* f = viewClassFactsEntry(st, cls);
    if (f && f->cls == cls && f->methodChanges == st.process->runtime().methodChanges() && !rt::countingSends())
        return *f;
    return learnViewClass(st, cls);
}
// Declares a replacement of backgroundColor that in SpringBoard answers
// exactly what its saved implementation answers and sends nothing: a class
// whose getter leads through such replacements to UIView's own has its views'
// colours read in place by the ancestry filter. Called beside such a replacement.
bool passesBackgroundThroughInSpringBoard(const Replacement<rt::Id()>& r);
// The exempt-tag rule for a view of the process whose state st is.
[[gnu::always_inline]] inline bool hasExemptTag(State& st, rt::id view) {
    if (view && viewClassFacts(st, view->isa()).ownTag) return rt::as<ui::UIViewStorage>(view).tag == kExemptTag;
    return hasExemptTag(view);
}
// The keep test: nil, the clearColor object itself, a pattern colour, a dark
// colour, or the hue of the Palette's primary or secondary colour. Hues are
// compared in single precision; a colour without an HSB form has hue 0. The
// answers for UIColor objects are remembered (see view_rules.cpp).
bool keepColour(State& st, rt::id colour);
// None of the process exemptions, not exactly MFComposeBodyField, not exempt-tagged.
bool passesBackgroundExemptions(State& st, rt::id view);
// `condition`: outside SpringBoard always; inside, a view whose background is
// the primary colour object itself, a table-view cell or an alert background.
bool condition(rt::id view);
// Passes when `condition` holds for one of the view's six nearest ancestors
// (nearest first, the superview chain walked once); the view itself is not
// tested and a missing ancestor is tested as nil. Outside SpringBoard it passes
// without a send.
bool ancestryFilter(rt::id view);
// The same for a view of the process whose state st is.
bool ancestryFilter(State& st, rt::id view);

// A new attributed string with the Palette's text colour as foreground and the
// clear colour as background over the whole string; nothing for nothing, and an
// unchanged copy of an empty string.
ns::AttrStr recolorAttributedString(const ns::AttrStr& s);
// Recolours a table cell's background view and labels (not in SpringBoard, not exempt-tagged).
void recolorTableCell(rt::id cell);

// The five UIView replacements.
extern Replacement<rt::Id()> UIView_tintColor;
extern Replacement<void(rt::id)> UIView_setTintColor;
extern Replacement<void()> UIView_didMoveToSuperview;
extern Replacement<rt::Id()> UIView_backgroundColor;
extern Replacement<void(rt::id)> UIView_setBackgroundColor;

}  // namespace tintara
