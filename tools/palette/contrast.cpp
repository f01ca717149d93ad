/*
 * Measures colours and searches for one that passes a test. Luminance and contrast clamp the
 * components, undo the sRGB curve and weigh the linear values, while the OKLCH conversions send
 * those linear values through the matrices. The blend in composite works on the encoded components
 * instead, so contrastOver blends a translucent foreground first and linearises afterwards.
 * nearestPassing ties the parts together: it converts the start to OKLCH, walks the lightness
 * outwards and turns each step back into a colour for the caller's test. No state is kept between
 * calls.
 */
#include "tools/palette/contrast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace palette {
namespace {

// Non-finite input becomes 0, infinity included; std::clamp alone would hand a NaN straight
// through.
double clamp01(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }

double toLinear(double v) { return srgbToLinear(v); }
double fromLinear(double v) { return linearToSrgb(v); }

constexpr double kPi = 3.14159265358979323846;

struct Lab {
    double L, a, b;
};

// Oklab from linear sRGB and back (Ottosson 2020, the published matrices).
Lab oklabOfLinear(double r, double g, double b) {
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}
void linearOfOklab(const Lab& c, double& r, double& g, double& b) {
    const double l = std::pow(c.L + 0.3963377774 * c.a + 0.2158037573 * c.b, 3);
    const double m = std::pow(c.L - 0.1055613458 * c.a - 0.0638541728 * c.b, 3);
    const double s = std::pow(c.L - 0.0894841775 * c.a - 1.2914855480 * c.b, 3);
    r = 4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s;
    g = -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s;
    b = -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s;
}

// The tolerance absorbs rounding in the matrices: a component that comes back as 1.00000002 still
// counts as inside, so its colour keeps its chroma.
bool inGamut(double r, double g, double b) {
    constexpr double e = 1e-7;
    return r >= -e && r <= 1 + e && g >= -e && g <= 1 + e && b >= -e && b <= 1 + e;
}

}  // namespace

// sRGB transfer curve (IEC 61966-2-1), as WCAG 2.x gives it.
double srgbToLinear(double v) {
    v = clamp01(v);
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
double linearToSrgb(double v) {
    v = clamp01(v);
    return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

Oklab toOklab(RGBA c) {
    const Lab lab = oklabOfLinear(toLinear(c.r), toLinear(c.g), toLinear(c.b));
    return {lab.L, lab.a, lab.b};
}

double relativeLuminance(RGBA c) { return 0.2126 * toLinear(c.r) + 0.7152 * toLinear(c.g) + 0.0722 * toLinear(c.b); }

double contrastRatio(RGBA a, RGBA b) {
    double la = relativeLuminance(a), lb = relativeLuminance(b);
    // The swap makes the order of the arguments irrelevant. White and black give 1.05 / 0.05 = 21,
    // equal colours give 1.
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

RGBA composite(RGBA fg, RGBA bg) {
    // Source-over on premultiplied components: fg + bg * (1 - alpha of fg).
    const double a = clamp01(fg.a);
    const colour::PremultipliedRGBA p = colour::premultiplied({clamp01(fg.r), clamp01(fg.g), clamp01(fg.b), a});
    // White at alpha 0.5 over black gives 0.5 + 0 * 0.5 = 0.5 in each component.
    return colour::opaque(p.r + clamp01(bg.r) * (1 - a), p.g + clamp01(bg.g) * (1 - a), p.b + clamp01(bg.b) * (1 - a));
}

double contrastOver(RGBA fg, RGBA bg) { return contrastRatio(composite(fg, bg), bg); }

Oklch toOklch(RGBA c) {
    const Lab lab = oklabOfLinear(toLinear(c.r), toLinear(c.g), toLinear(c.b));
    double h = std::atan2(lab.b, lab.a) * 180 / kPi;
    // atan2 answers in -180..180, so -90 becomes 270.
    if (h < 0) h += 360;
    return {lab.L, std::hypot(lab.a, lab.b), h};
}

RGBA fromOklch(Oklch c) {
    const double L = std::clamp(c.L, 0.0, 1.0);
    const double rad = c.h * kPi / 180;
    double r = 0, g = 0, b = 0;
    // Bisect the chroma down to the largest that fits in sRGB.
    double lo = 0, hi = std::max(c.C, 0.0);
    linearOfOklab({L, hi * std::cos(rad), hi * std::sin(rad)}, r, g, b);
    // lo starts at chroma 0, a grey, and moves only to values that fit, while hi stays on the side
    // that does not. Forty halvings leave a gap far smaller than a byte step.
    if (!inGamut(r, g, b)) {
        for (int i = 0; i < 40; ++i) {
            const double mid = (lo + hi) / 2;
            linearOfOklab({L, mid * std::cos(rad), mid * std::sin(rad)}, r, g, b);
            (inGamut(r, g, b) ? lo : hi) = mid;
        }
        // The last mid tried may lie outside the gamut, so the components are computed afresh from
        // lo.
        linearOfOklab({L, lo * std::cos(rad), lo * std::sin(rad)}, r, g, b);
    }
    return colour::opaque(clamp01(fromLinear(clamp01(r))), clamp01(fromLinear(clamp01(g))), clamp01(fromLinear(clamp01(b))));
}

std::string hexOf(RGBA c) {
    auto byte = [](double v) { return static_cast<int>(std::lround(clamp01(v) * 255.0)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

std::optional<RGBA> rgbOfHex(const std::string& hex) {
    if (hex.size() != 7 || hex[0] != '#') return std::nullopt;
    unsigned v[3];
    for (int i = 0; i < 3; ++i) {
        v[i] = 0;
        for (int k = 0; k < 2; ++k) {
            const char ch = hex[static_cast<std::size_t>(1 + 2 * i + k)];
            int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
            if (d < 0) return std::nullopt;
            v[i] = v[i] * 16 + static_cast<unsigned>(d);
        }
    }
    return colour::opaque(v[0] / 255.0, v[1] / 255.0, v[2] / 255.0);
}

// The dereference holds because hexOf writes exactly the form that rgbOfHex accepts.
RGBA roundedToBytes(RGBA c) { return *rgbOfHex(hexOf(c)); }

std::optional<RGBA> nearestPassing(RGBA start, const std::function<bool(RGBA)>& passes) {
    start = roundedToBytes(start);
    if (passes(start)) return start;
    const Oklch o = toOklch(start);
    constexpr double kStep = 0.005;
    for (int i = 1; i * kStep <= 1.0 + kStep; ++i) {
        // The darker candidate comes first, so it wins a tie. From L 0.62 the order is 0.615,
        // 0.625, 0.61, 0.63; when one side leaves 0..1 the other goes on.
        for (double L : {o.L - i * kStep, o.L + i * kStep}) {
            if (L < 0 || L > 1) continue;
            // The test sees the rounded colour, since one that passes only before rounding could
            // fail once stored as hex.
            const RGBA candidate = roundedToBytes(fromOklch({L, o.C, o.h}));
            if (passes(candidate)) return candidate;
        }
    }
    // The ends themselves: black and white carry no hue but may be the only answer.
    for (RGBA end : {colour::opaque(0, 0, 0), colour::opaque(1, 1, 1)})
        if (passes(end)) return end;
    return std::nullopt;
}

}  // namespace palette
