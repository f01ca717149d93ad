/*
 * Asks a colour object for its components through its own getter, with an empty optional for every
 * case that has none.
 */
#include "colour/components.h"

#include "platform/uikit/drawing/uicolor.h"

namespace colour {

std::optional<RGBA> rgbaOf(rt::id c) {
    if (!c || !c->isa()->findMethod(msg::getRed_green_blue_alpha.sel())) return std::nullopt;
    RGBA v;
    // A false answer drops v, so components from a failed getter never reach the caller.
    if (!msg::getRed_green_blue_alpha(c, &v.r, &v.g, &v.b, &v.a)) return std::nullopt;
    return v;
}

std::optional<HSBA> hsbaOf(rt::id c) {
    if (!c || !c->isa()->findMethod(msg::getHue_saturation_brightness_alpha.sel())) return std::nullopt;
    HSBA v;
    if (!msg::getHue_saturation_brightness_alpha(c, &v.h, &v.s, &v.b, &v.a)) return std::nullopt;
    return v;
}

}  // namespace colour
