#include "colour/colour_math.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

#include "colour/categories.h"
#include "colour/components.h"
#include "platform/host/process.h"
#include "platform/uikit/drawing/uicolor.h"

namespace colour {

namespace {
// The components as the getter leaves them in zeroed variables: all 0 when the
// colour does not convert.
HSBA zeroedHsba(rt::id c) { return hsbaOf(c).value_or(HSBA{}); }

// r^γ × 0.2126 + g^γ × 0.7152 + b^γ × 0.0722. The three pow calls are most of
// the light-text test's cost, and views ask it about the same few colours over
// and over, so each thread keeps the last results keyed by the exact bits of
// the three components: a hit is the very computation done before, so the
// answer is bit for bit what pow gives.
double luminanceOf(double r, double g, double b) {
    struct Entry {
        std::uint64_t r = 0, g = 0, b = 0;
        double luminance = 0;
        bool filled = false;
    };
    thread_local std::array<Entry, 64> recent;
    const std::uint64_t kr = std::bit_cast<std::uint64_t>(r), kg = std::bit_cast<std::uint64_t>(g),
                        kb = std::bit_cast<std::uint64_t>(b);
    const std::uint64_t h = (kr * 0x9E3779B97F4A7C15ull) ^ (kg * 0xC2B2AE3D27D4EB4Full) ^ (kb * 0x165667B19E3779F9ull);
    Entry& e = recent[(h ^ (h >> 29)) % recent.size()];
    if (e.filled && e.r == kr && e.g == kg && e.b == kb) return e.luminance;
    const double luminance = std::pow(r, kGamma) * 0.2126 + std::pow(g, kGamma) * 0.7152 + std::pow(b, kGamma) * 0.0722;
    e = Entry{kr, kg, kb, luminance, true};
    return luminance;
}

// Opaque black and white for the light-text test, made once per process with
// colorWithRed:green:blue:alpha: in that process and freed with it: the test
// reads only their components, so one pair serves every call.
struct BlackAndWhite : platform::Extension {
    rt::Id black = ui::rgba(0, 0, 0, 1);
    rt::Id white = ui::rgba(1, 1, 1, 1);
};
const std::size_t kBlackAndWhiteKey = platform::allocateExtensionKey();

const BlackAndWhite& blackAndWhite(platform::Process& p) {
    if (const auto* bw = p.extension<BlackAndWhite>(kBlackAndWhiteKey)) return *bw;
    auto fresh = std::make_unique<BlackAndWhite>();
    const BlackAndWhite& ref = *fresh;
    p.setExtension(kBlackAndWhiteKey, std::move(fresh));
    return ref;
}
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
    if (msg::getRed_green_blue_alpha(c, &r, &g, &b, &a)) return luminanceOf(r, g, b);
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
    platform::Process* p = platform::Process::currentOrNull();
    std::optional<BlackAndWhite> own;
    const BlackAndWhite& bw = p ? blackAndWhite(*p) : own.emplace();
    float dBlack = static_cast<float>(msg::luminosityDifferenceWithColor(c, bw.black));
    float dWhite = static_cast<float>(msg::luminosityDifferenceWithColor(c, bw.white));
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
