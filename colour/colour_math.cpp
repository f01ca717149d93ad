#include "colour/colour_math.h"

#include <cmath>

#include "colour/categories.h"
#include "colour/components.h"
#include "platform/uikit/uicolor.h"

namespace colour {

namespace {
// The components as the getter leaves them in zeroed variables: all 0 when the
// colour does not convert.
HSBA zeroedHsba(rt::id c) { return hsbaOf(c).value_or(HSBA{}); }
}  // namespace

rt::Id validateColor(rt::id c) {
    HSBA v = zeroedHsba(c);
    if (v.b == 0.0) v.b = 0.0001;
    if (v.s == 0.0) v.s = 0.0001;
    if (v.h == 0.0) v.h = 0.5;
    return ui::hsba(v.h, v.s, v.b, 1.0);
}

float getHue(rt::id c) { return static_cast<float>(zeroedHsba(c).h); }
float getSat(rt::id c) { return static_cast<float>(zeroedHsba(c).s); }
float getBri(rt::id c) { return static_cast<float>(zeroedHsba(c).b); }
float getAlp(rt::id c) { return static_cast<float>(zeroedHsba(c).a); }

double luminosity(rt::id c) {
    if (!c) return 0.0;
    double r = 0, g = 0, b = 0, a = 0;
    if (msg::getRed_green_blue_alpha(c, &r, &g, &b, &a))
        return std::pow(r, kGamma) * 0.2126 + std::pow(g, kGamma) * 0.7152 + std::pow(b, kGamma) * 0.0722;
    double w = 0;
    if (msg::getWhite_alpha(c, &w, &a)) return std::pow(w, kGamma);
    return -1.0;
}

double luminosityDifferenceWithColor(rt::id c, rt::id other) {
    if (!c) return 0.0;
    double l1 = msg::luminosity(c);
    double l2 = msg::luminosity(other);
    if (l1 < 0 || l2 < 0 || std::isnan(l1) || std::isnan(l2)) return 0.0;
    if (l1 > l2) return (l1 + kContrastOffset) / (l2 + kContrastOffset);
    return (l2 + kContrastOffset) / (l1 + kContrastOffset);
}

bool shouldUseLightText(rt::id c) {
    if (!c) return false;
    rt::Id black = ui::rgba(0, 0, 0, 1);
    rt::Id white = ui::rgba(1, 1, 1, 1);
    float dBlack = static_cast<float>(msg::luminosityDifferenceWithColor(c, black));
    float dWhite = static_cast<float>(msg::luminosityDifferenceWithColor(c, white));
    return dBlack <= dWhite;
}

rt::Id darken(rt::id c, double amount) {
    if (!c) return nullptr;
    std::optional<HSBA> v = hsbaOf(c);
    if (!v) return c;
    double p = amount / 100.0;
    return ui::hsba(v->h, v->s * (1 + p), v->b * (1 - p), v->a);
}

rt::Id lighten(rt::id c, double amount) {
    if (!c) return nullptr;
    std::optional<HSBA> v = hsbaOf(c);
    if (!v) return ui::grayColor();
    double p = amount / 100.0;
    return ui::hsba(v->h, v->s * (1 - p), v->b * (1 + p), v->a);
}

}  // namespace colour
