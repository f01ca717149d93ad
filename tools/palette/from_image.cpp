#include "tools/palette/from_image.h"

#include <libimagequant.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "platform/foundation/files.h"
#include "platform/uikit/images/uiimage.h"
#include "tools/palette/audit.h"
#include "tools/palette/scratch_process.h"

namespace palette {
namespace {

constexpr int kColours = 12;          // candidates asked of the quantiser
constexpr int kMaxSide = 256;         // the picture is sampled down to at most this
constexpr double kVividChroma = 0.2;  // OKLCH chroma counted as fully vivid
// The guarantees, with a little room so that they hold for the colours as the
// tweak resolves them.
constexpr double kTextGoal = kEnhancedRatio + 0.01;
constexpr double kSecondaryGoal = kLargeTextRatio + 0.01;

double vividness(const Candidate& c) { return std::min(c.chroma / kVividChroma, 1.0); }

// The tweak reads an HSB hue of exactly 0 with some saturation (a red whose
// green equals its blue) as 0.5, cyan; one step of green keeps the red.
RGBA hueSafe(RGBA c) {
    c = roundedToBytes(c);
    const double mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    if (mx > mn && c.r == mx && c.g == c.b) c.g = c.g + 1 / 255.0 <= c.r ? c.g + 1 / 255.0 : c.g - 1 / 255.0;
    return c;
}

double bestTextContrast(RGBA bg) { return std::max(contrastRatio(bg, colour::opaque(0, 0, 0)), contrastRatio(bg, colour::opaque(1, 1, 1))); }

struct LiqDeleter {
    void operator()(liq_attr* p) const { liq_attr_destroy(p); }
    void operator()(liq_image* p) const { liq_image_destroy(p); }
    void operator()(liq_result* p) const { liq_result_destroy(p); }
};

std::vector<Candidate> quantise(const std::vector<std::uint8_t>& rgba, int width, int height) {
    std::unique_ptr<liq_attr, LiqDeleter> attr(liq_attr_create());
    if (!attr) throw ImageError("the quantiser could not start");
    liq_set_max_colors(attr.get(), kColours);
    liq_set_speed(attr.get(), 4);
    std::unique_ptr<liq_image, LiqDeleter> image(liq_image_create_rgba(attr.get(), rgba.data(), width, height, 0));
    if (!image) throw ImageError("the picture cannot be quantised");
    liq_result* raw = nullptr;
    if (liq_image_quantize(image.get(), attr.get(), &raw) != LIQ_OK || !raw)
        throw ImageError("the picture cannot be quantised");
    std::unique_ptr<liq_result, LiqDeleter> result(raw);
    liq_set_dithering_level(result.get(), 0);
    std::vector<unsigned char> indexes(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (liq_write_remapped_image(result.get(), image.get(), indexes.data(), indexes.size()) != LIQ_OK)
        throw ImageError("the picture cannot be quantised");
    const liq_palette* pal = liq_get_palette(result.get());

    std::vector<double> counts(pal->count, 0.0);
    double opaque = 0;
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        if (rgba[i * 4 + 3] < 128) continue;  // transparent parts are no colour of the picture
        counts[indexes[i]] += 1;
        opaque += 1;
    }
    if (opaque == 0) throw ImageError("the picture is fully transparent");
    std::vector<Candidate> out;
    for (unsigned i = 0; i < pal->count; ++i) {
        if (counts[i] == 0 || pal->entries[i].a < 128) continue;
        Candidate c;
        c.colour = colour::opaque(pal->entries[i].r / 255.0, pal->entries[i].g / 255.0, pal->entries[i].b / 255.0);
        c.share = counts[i] / opaque;
        c.chroma = toOklch(c.colour).C;
        // Backgrounds want a colour that stands for the picture: much of it,
        // vivid preferred over grey.
        c.score = c.share * (0.4 + 0.6 * vividness(c));
        out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    return out;
}

double hueDistance(RGBA a, RGBA b) {
    const double d = std::fabs(toOklch(a).h - toOklch(b).h);
    return std::min(d, 360 - d);
}

}  // namespace

double oklabDistance(RGBA a, RGBA b) {
    const Oklab x = toOklab(a), y = toOklab(b);
    return std::sqrt((x.L - y.L) * (x.L - y.L) + (x.a - y.a) * (x.a - y.a) + (x.b - y.b) * (x.b - y.b));
}

RGBA secondaryApartFromText(RGBA secondary, RGBA primary, RGBA text) {
    const auto stands = [&](RGBA c) {
        return contrastRatio(c, primary) >= kSecondaryGoal && oklabDistance(c, text) >= kSecondaryApartFromText;
    };
    if (stands(secondary)) return secondary;
    return nearestPassing(secondary, stands).value_or(secondary);
}

ImagePalette paletteFromPixels(const std::vector<std::uint8_t>& rgba, int width, int height) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        throw ImageError("the picture is empty");
    ImagePalette out;
    out.candidates = quantise(rgba, width, height);
    if (out.candidates.empty()) throw ImageError("the picture has no opaque colour");

    // Every choice is tried as the tweak would show it: text must pass on
    // the shades of primary too (headers, table background, selection).
    const Auditor auditor;
    auto textPairsPass = [&](RGBA primary, RGBA text) {
        Scheme s;
        s.primary = hexOf(primary);
        s.secondary = s.primary;
        s.text = hexOf(text);
        for (const Pair& p : auditor.pairs(s))
            if (p.isText && p.key != "secondary" && !p.passes()) return false;
        return true;
    };
    auto blackOrWhite = [](RGBA c) {
        return contrastRatio(c, colour::opaque(1, 1, 1)) >= contrastRatio(c, colour::opaque(0, 0, 0)) ? colour::opaque(1, 1, 1)
                                                                                    : colour::opaque(0, 0, 0);
    };

    // Primary: the best candidate, its lightness moved where not even black
    // or white text would reach 7:1 on it and 4.5:1 on its shades.
    const RGBA first = hueSafe(out.candidates.front().colour);
    auto primaryUsable = [&](RGBA c) {
        c = hueSafe(c);
        return bestTextContrast(c) >= kTextGoal && textPairsPass(c, blackOrWhite(c));
    };
    out.primary = hueSafe(nearestPassing(first, primaryUsable).value_or(colour::opaque(0, 0, 0)));
    const RGBA primary = out.primary;

    // Secondary: a vivid candidate of another hue, weighted by how much of
    // the picture it covers and by how little it must move to stand out 3:1
    // on primary (and on its shades where it can); then moved that far.
    auto onPrimary = [&](RGBA c) { return contrastRatio(hueSafe(c), primary) >= kSecondaryGoal; };
    auto everywhere = [&](RGBA c) {
        if (!onPrimary(c)) return false;
        Scheme s;
        s.primary = hexOf(primary);
        s.secondary = hexOf(hueSafe(c));
        for (const Pair& p : auditor.pairs(s))
            if (p.key == "secondary" && !p.passes()) return false;
        return true;
    };
    // Where no secondary passes every pair (a dark primary cannot have tabs
    // at 0.45 as readable as the platform's and white text on balloons of the
    // secondary darkened 30), the pairs where the secondary is read as text.
    auto asText = [&](RGBA c) {
        if (!onPrimary(c)) return false;
        Scheme s;
        s.primary = hexOf(primary);
        s.secondary = hexOf(hueSafe(c));
        for (const Pair& p : auditor.pairs(s))
            if (p.key == "secondary" && p.isText && !p.passes()) return false;
        return true;
    };
    std::optional<RGBA> secondary;
    for (const std::function<bool(RGBA)>& standsOut :
         {std::function<bool(RGBA)>(everywhere), std::function<bool(RGBA)>(asText),
          std::function<bool(RGBA)>(onPrimary)}) {
        double best = -1;
        for (const Candidate& c : out.candidates) {
            if (roundedToBytes(c.colour) == roundedToBytes(out.candidates.front().colour)) continue;
            const std::optional<RGBA> moved = nearestPassing(hueSafe(c.colour), standsOut);
            if (!moved) continue;
            const double shift = std::fabs(toOklch(*moved).L - toOklch(c.colour).L);
            const double distinct = vividness(c) > 0.15 && hueDistance(c.colour, primary) > 25 ? 1.0 : 0.5;
            const double s = (0.2 + vividness(c)) * std::sqrt(c.share) * distinct * (1 - std::min(shift / 0.5, 0.9));
            if (s > best) best = s, secondary = moved;
        }
        if (!secondary) secondary = nearestPassing(first, standsOut);
        if (secondary) break;
    }
    out.secondary = hueSafe(secondary.value_or(blackOrWhite(primary)));

    // Text: the picture's colour that contrasts most with primary, moved
    // until it reaches 7:1 on primary and 4.5:1 on its shades (black or white
    // does, by the choice of primary).
    // A colour too near the secondary is passed over, so that tints do not
    // read as more text (the accent keeps its colour; text falls back to
    // black or white); where even that is too near, the secondary moves.
    const auto apart = [&](RGBA c) { return oklabDistance(c, out.secondary) >= kSecondaryApartFromText; };
    RGBA textStart = blackOrWhite(primary);
    double bestText = 0;
    for (const Candidate& c : out.candidates)
        if (double r = contrastRatio(c.colour, primary); r > bestText && apart(c.colour)) bestText = r, textStart = c.colour;
    out.text = roundedToBytes(nearestPassing(textStart, [&](RGBA c) {
                                  return contrastRatio(c, primary) >= kTextGoal && textPairsPass(primary, c) && apart(c);
                              }).value_or(blackOrWhite(primary)));
    out.secondary = secondaryApartFromText(out.secondary, primary, out.text);
    // Where the secondary could not be read as text everywhere (on the
    // primary and as the balloons' colour under white text), the audit's own
    // suggestions move the colours until every text pair passes, when that
    // keeps text at 7:1 on primary.
    Scheme chosen;
    chosen.primary = hexOf(out.primary);
    chosen.secondary = hexOf(out.secondary);
    chosen.text = hexOf(out.text);
    if (const Audit initial = auditor.audit(chosen); !initial.textPasses() && !initial.fixes.empty()) {
        Scheme moved = chosen;
        for (const Suggestion& f : initial.fixes)
            (f.key == "primary" ? moved.primary : f.key == "secondary" ? moved.secondary : moved.text) = f.value;
        const Audit again = auditor.audit(moved);
        const RGBA p = *rgbOfHex(moved.primary), t = *rgbOfHex(moved.text);
        const bool keptApart = oklabDistance(*rgbOfHex(moved.secondary), t) >= kSecondaryApartFromText ||
                               oklabDistance(out.secondary, out.text) < kSecondaryApartFromText;
        if (again.textPasses() && contrastRatio(t, p) >= kTextGoal && keptApart) {
            out.primary = p;
            out.secondary = *rgbOfHex(moved.secondary);
            out.text = t;
        }
    }
    out.textRatio = contrastRatio(out.text, out.primary);
    out.secondaryRatio = contrastRatio(out.secondary, out.primary);
    return out;
}

ImagePalette paletteFromImage(const std::filesystem::path& file) {
    ns::ReadError why = ns::ReadError::None;
    std::optional<std::string> bytes = ns::readFileHost(file, ns::kMaxFileBytes, &why);
    if (!bytes) throw ImageError(file.string() + " " + ns::describeReadError(why));
    ScratchProcess process;
    rt::Id image = ui::imageWithData(std::vector<std::uint8_t>(bytes->begin(), bytes->end()));
    cg::CGImageRef bitmap = image ? msg::CGImage(image) : nullptr;
    if (!bitmap || bitmap->width() <= 0 || bitmap->height() <= 0)
        throw ImageError(file.string() + " is not a PNG or JPEG picture");
    // Sampled on a grid: the quantiser needs the picture's colours and their
    // shares, not every pixel of a large wallpaper.
    const int w = bitmap->width(), h = bitmap->height();
    const int step = std::max(1, (std::max(w, h) + kMaxSide - 1) / kMaxSide);
    const int sw = (w + step - 1) / step, sh = (h + step - 1) / step;
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(sw) * static_cast<std::size_t>(sh) * 4);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            const auto px = bitmap->pixelRGBA(x * step, y * step);
            rgba.insert(rgba.end(), px.begin(), px.end());
        }
    return paletteFromPixels(rgba, sw, sh);
}

}  // namespace palette
