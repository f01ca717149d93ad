// The view colour rules that every recolouring replacement leans on: the
// process exemptions, the exempt-tag rule, the keep test, the background and
// tint rules, the ancestry filter with `condition`, and the two helpers that
// recolour attributed strings and table cells. The rules ask views by
// message; view_facts.h answers the commonest questions without one where the
// platform's own implementation would answer.
#pragma once

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"
#include "platform/uikit/views/messages.h"
#include "tweak/core/hooks.h"
#include "tweak/core/state.h"

namespace tintara {

// The background rule does nothing in SpringBoard (isSpringBoard), Calendar
// ("com.apple.mobilecal") and Settings ("com.apple.Preferences"); the
// identifiers are compared once, when the process reads its own.
inline bool processExempt(const State& st) { return st.isSpringBoard || st.bundleWithoutBackgroundRule; }
// A view whose tag (asked by a send) is the ExemptTag (199) is left unchanged.
inline bool hasExemptTag(rt::id view) { return msg::tag(view) == kExemptTag; }
// The same for a view of the process whose state st is: hasExemptTag(st, view)
// in view_facts.h, which answers it without a send where it can.
// The keep test: nil, the clearColor object itself, a pattern colour, a dark
// colour, or the hue of the Palette's primary or secondary colour. Hues are
// compared in single precision; a colour without an HSB form has hue 0.
bool keepColour(State& st, rt::id colour);
// None of the process exemptions, not exactly MFComposeBodyField, not exempt-tagged.
bool passesBackgroundExemptions(State& st, rt::id view);
// `condition`: outside SpringBoard always; inside, a view whose background is
// the primary colour object itself, a table-view cell or an alert background.
bool condition(rt::id view);
// Passes when `condition` holds for one of the view's six nearest ancestors
// (nearest first); the view itself is not tested and a missing ancestor is
// tested as nil. Outside SpringBoard it passes without a send.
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
