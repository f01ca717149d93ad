#include "tweak/core/derived_colours.h"

#include "colour/colour_math.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/views/messages.h"

namespace tintara {

rt::Id primaryShifted(const State& st, double lighten, double darken) {
    rt::id primary = st.palette.primary;
    return colour::shouldUseLightText(primary) ? colour::lighten(primary, lighten) : colour::darken(primary, darken);
}

rt::Id atAlpha(rt::id colour, double alpha) {
    double r = 0, g = 0, b = 0, a = 0;
    // The colour's own alpha is read but not used: a colour at 0.5 asked for at 0.75 comes out at
    // 0.75, not 0.375.
    msg::getRed_green_blue_alpha(colour, &r, &g, &b, &a);
    return msg::colorWithRed_green_blue_alpha(ui::UIColorClass(), r, g, b, alpha);
}

void applyBackdropColourTint(rt::id backdropView, rt::id colour, double alpha) {
    msg::setUsesColorTintView(msg::inputSettings(backdropView), true);
    msg::setColorTint(msg::inputSettings(backdropView), colour);
    msg::setColorTintAlpha(msg::inputSettings(backdropView), alpha);
}

}  // namespace tintara
