#include "tweak/uikit/text.h"

#include "colour/colour_math.h"
#include "platform/runtime/runtime.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/text/messages.h"
#include "tweak/uikit/view_facts.h"
#include "tweak/uikit/view_rules.h"

namespace tintara {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

// --- UITextField, the caret and the callout bar ---------------------------------

Id fieldInsertionPointColor(id self, SEL) { return palette(self).secondary; }

Id fieldTextColor(id self, SEL) { return palette(self).text; }

// The replaced getter only changes what callers are told; sending the setter here gives the field
// itself the colour.
void fieldLayoutSubviews(id self, SEL cmd) {
    UITextField_layoutSubviews.saved(self, cmd);
    msg::setTextColor(self, palette(self).text);
}

void selectionLayoutSubviews(id self, SEL cmd) {
    UITextSelectionView_layoutSubviews.saved(self, cmd);
    // A layer takes a CGColor, so the palette's UIColor is converted first.
    msg::calayer::setBackgroundColor(msg::layer(msg::caretView(self)), msg::CGColor(palette(self).secondary));
}

// The callout titles keep their platform colour: the label rules skip the tag.
void calloutLayoutSubviews(id self, SEL cmd) {
    UICalloutBarButton_layoutSubviews.saved(self, cmd);
    // The ivar is read again on each pass, so a title view swapped in since the last one is tagged
    // too.
    msg::setTag(rt::ivarObject(self, "_titleView"), kExemptTag);
}

// --- UILabel --------------------------------------------------------------------

// The label rules' common test: not exempt-tagged and within reach of a
// recoloured ancestor (always outside SpringBoard).
bool labelRecoloured(State& st, id label) { return !hasExemptTag(st, label) && ancestryFilter(st, label); }

Id labelInit(id self, SEL cmd) {
    Id label = UILabel_init.saved(self, cmd);
    if (!labelRecoloured(state(label), label)) return label;
    msg::setTextColor(label, palette(label).text);
    // Clear is among the colours the background rule keeps, so it is not turned into primary on
    // the way.
    msg::setBackgroundColor(label, ui::clearColor());
    return label;
}

void labelLayoutSubviews(id self, SEL cmd) {
    UILabel_layoutSubviews.saved(self, cmd);
    State& st = state(self);
    // Settings is not excluded here as it is in the getter and setter: a label there reports and
    // accepts its own colours, yet each layout pass sets the palette's text colour, which the
    // setter passes on unchanged.
    if (labelRecoloured(st, self)) msg::setTextColor(self, st.palette.text);
}

Id labelTextColor(id self, SEL cmd) {
    Id own = UILabel_textColor.saved(self, cmd);
    State& st = state(self);
    if (labelRecoloured(st, self) && !isSettingsApp(st)) return st.palette.text;
    return own;
}

void labelSetTextColor(id self, SEL cmd, id c) {
    State& st = state(self);
    if (labelRecoloured(st, self) && !isSettingsApp(st)) c = st.palette.text;
    UILabel_setTextColor.saved(self, cmd, c);
}

// --- The rounded text field background ------------------------------------------

Id strokeColour(const State& st) { return colour::lighten(st.palette.primary, 20); }

Id roundedFillColor(id self, SEL) { return palette(self).primary; }

// The caller's colour is dropped, so the stored fill agrees with what the getter answers.
void roundedSetFillColor(id self, SEL cmd, id) {
    UITextFieldRoundedRectBackgroundViewNeue_setFillColor.saved(self, cmd, palette(self).primary);
}

// Getter and setter share one helper, so the answered and stored strokes cannot drift apart.
Id roundedStrokeColor(id self, SEL) { return strokeColour(state(self)); }

void roundedSetStrokeColor(id self, SEL cmd, id) {
    UITextFieldRoundedRectBackgroundViewNeue_setStrokeColor.saved(self, cmd, strokeColour(state(self)));
}

}  // namespace

bool isSettingsApp(const State& st) { return st.bundleIsSettings; }

// Each object ties a function above to the saved implementation it may call; the signature omits
// the leading self and selector.
Replacement<Id()> UITextField_insertionPointColor{fieldInsertionPointColor};
Replacement<void()> UITextField_layoutSubviews{fieldLayoutSubviews};
Replacement<Id()> UITextField_textColor{fieldTextColor};
Replacement<void()> UITextSelectionView_layoutSubviews{selectionLayoutSubviews};
Replacement<void()> UICalloutBarButton_layoutSubviews{calloutLayoutSubviews};
Replacement<Id()> UILabel_init{labelInit};
Replacement<void()> UILabel_layoutSubviews{labelLayoutSubviews};
Replacement<Id()> UILabel_textColor{labelTextColor};
Replacement<void(id)> UILabel_setTextColor{labelSetTextColor};
Replacement<Id()> UITextFieldRoundedRectBackgroundViewNeue_fillColor{roundedFillColor};
Replacement<void(id)> UITextFieldRoundedRectBackgroundViewNeue_setFillColor{roundedSetFillColor};
Replacement<Id()> UITextFieldRoundedRectBackgroundViewNeue_strokeColor{roundedStrokeColor};
Replacement<void(id)> UITextFieldRoundedRectBackgroundViewNeue_setStrokeColor{roundedSetStrokeColor};

}  // namespace tintara
