// A colour's components as plain values, read through the colour's own getters
// (getRed:green:blue:alpha:, getHue:saturation:brightness:alpha:). Components
// are straight (not premultiplied) doubles as the getters give them: in 0..1
// for ordinary colours, passed on unclamped for colours built out of range;
// hue in turns (0..1), not degrees.
#pragma once

#include <array>
#include <optional>

#include "platform/runtime/runtime.h"

namespace colour {

struct RGBA {
    double r = 0, g = 0, b = 0, a = 0;
    std::array<double, 4> values() const { return {r, g, b, a}; }
    bool operator==(const RGBA&) const = default;
};

// The same colour with its colour components multiplied by its alpha, as
// compositing works on them. A type of its own, so that neither form is taken
// for the other.
struct PremultipliedRGBA {
    double r = 0, g = 0, b = 0, a = 0;
    bool operator==(const PremultipliedRGBA&) const = default;
};
constexpr PremultipliedRGBA premultiplied(const RGBA& c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }
// An opaque colour.
constexpr RGBA opaque(double r, double g, double b) { return {r, g, b, 1}; }

struct HSBA {
    double h = 0, s = 0, b = 0, a = 0;
    std::array<double, 4> values() const { return {h, s, b, a}; }
    bool operator==(const HSBA&) const = default;
};

// Nothing for nil, for an object that does not answer the getter, and for a
// colour without that form (a pattern colour).
std::optional<RGBA> rgbaOf(rt::id c);
std::optional<HSBA> hsbaOf(rt::id c);

}  // namespace colour
