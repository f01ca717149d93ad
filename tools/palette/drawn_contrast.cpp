#include "tools/palette/drawn_contrast.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include "tools/palette/contrast.h"

namespace palette {
namespace {

// The finished picture's pixels, straight colours (the screen is opaque; a
// translucent pixel shows over black, as the screen does).
class Pixels {
public:
    explicit Pixels(cairo_surface_t* s) {
        if (!s || cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE ||
            cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32)
            return;
        cairo_surface_flush(s);
        data_ = cairo_image_surface_get_data(s);
        w_ = cairo_image_surface_get_width(s);
        h_ = cairo_image_surface_get_height(s);
        stride_ = cairo_image_surface_get_stride(s);
    }
    bool usable() const { return data_ && w_ > 0 && h_ > 0; }
    int width() const { return w_; }
    int height() const { return h_; }
    std::uint32_t raw(int x, int y) const {
        return reinterpret_cast<const std::uint32_t*>(data_ + static_cast<std::ptrdiff_t>(y) * stride_)[x];
    }
    RGBA at(int x, int y) const { return colourOf(raw(x, y)); }
    static RGBA colourOf(std::uint32_t px) {
        // Premultiplied over black: the components are what shows.
        return colour::opaque(((px >> 16) & 0xff) / 255.0, ((px >> 8) & 0xff) / 255.0, (px & 0xff) / 255.0);
    }
    // WCAG relative luminance of a pixel, from a table of the 256 byte values.
    static double luminance(std::uint32_t px) {
        static const auto table = [] {
            std::array<double, 256> t{};
            for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = relativeLuminance(colour::opaque(i / 255.0, 0, 0)) / 0.2126;
            return t;
        }();
        return 0.2126 * table[(px >> 16) & 0xff] + 0.7152 * table[(px >> 8) & 0xff] + 0.0722 * table[px & 0xff];
    }

private:
    const unsigned char* data_ = nullptr;
    int w_ = 0, h_ = 0, stride_ = 0;
};

double overlap(const PixelBox& a, const PixelBox& b) {
    const double w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const double h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

double centreDistance(const PixelBox& a, const PixelBox& b) {
    return std::hypot(a.x + a.width / 2 - b.x - b.width / 2, a.y + a.height / 2 - b.y - b.height / 2);
}

// The element of candidates that is the same as one with the tweak: equal key,
// most overlap, else nearest.
template <class T, class Key>
const T* counterpart(const std::vector<T>& candidates, const T& of, Key key) {
    const T* best = nullptr;
    double bestOverlap = 0, bestDistance = INFINITY;
    for (const T& c : candidates) {
        if (key(c) != key(of)) continue;
        const double o = overlap(c.rect, of.rect), d = centreDistance(c.rect, of.rect);
        if (o > bestOverlap || (bestOverlap == 0 && o == 0 && d < bestDistance)) {
            best = &c;
            bestOverlap = o;
            bestDistance = d;
        }
    }
    return best;
}

double ratioOf(double l1, double l2) { return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05); }

// The background of a set of pixels against fg: the one at the quantile of
// lowest contrast.
std::optional<RGBA> hardestBackground(const std::vector<std::uint32_t>& around, const RGBA& fg) {
    if (around.empty()) return std::nullopt;
    const double lf = relativeLuminance(fg);
    std::vector<std::pair<double, std::uint32_t>> ratios;
    ratios.reserve(around.size());
    for (std::uint32_t px : around) ratios.emplace_back(ratioOf(lf, Pixels::luminance(px)), px);
    const std::size_t k = static_cast<std::size_t>(std::floor(kBackgroundQuantile * (ratios.size() - 1)));
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(k), ratios.end());
    return Pixels::colourOf(ratios[k].second);
}

}  // namespace

bool isLargeText(double points, bool bold) { return points >= 18 || (bold && points >= 14); }

double requiredFor(double points, bool bold) { return isLargeText(points, bold) ? kLargeTextRequired : kTextRequired; }

std::vector<MeasuredText> measureTexts(const std::vector<DrawnText>& texts, cairo_surface_t* finished) {
    std::vector<MeasuredText> out;
    const Pixels px(finished);
    if (!px.usable()) return out;
    constexpr int kMargin = 2;
    for (const DrawnText& t : texts) {
        if (t.inkWidth <= 0 || t.inkHeight <= 0 ||
            t.coverage.size() != static_cast<std::size_t>(t.inkWidth) * static_cast<std::size_t>(t.inkHeight))
            continue;
        auto cover = [&](int x, int y) -> int {  // final-image pixel
            const int mx = x - t.inkX, my = y - t.inkY;
            if (mx < 0 || my < 0 || mx >= t.inkWidth || my >= t.inkHeight) return 0;
            return t.coverage[static_cast<std::size_t>(my) * static_cast<std::size_t>(t.inkWidth) +
                              static_cast<std::size_t>(mx)];
        };
        // The glyphs' box: where coverage is not zero, within the image.
        int x0 = INT32_MAX, y0 = INT32_MAX, x1 = -1, y1 = -1, full = 0;
        for (int y = std::max(0, t.inkY); y < std::min(px.height(), t.inkY + t.inkHeight); ++y)
            for (int x = std::max(0, t.inkX); x < std::min(px.width(), t.inkX + t.inkWidth); ++x)
                if (const int c = cover(x, y); c > 0) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                    if (c >= 250) ++full;
                }
        if (x1 < 0) continue;  // nothing of it shows
        // The background: pixels near the glyphs that no glyph pixel touches.
        std::vector<std::uint32_t> around;
        for (int y = std::max(0, y0 - kMargin); y <= std::min(px.height() - 1, y1 + kMargin); ++y)
            for (int x = std::max(0, x0 - kMargin); x <= std::min(px.width() - 1, x1 + kMargin); ++x) {
                bool touched = false;
                for (int dy = -1; dy <= 1 && !touched; ++dy)
                    for (int dx = -1; dx <= 1 && !touched; ++dx) touched = cover(x + dx, y + dy) > 0;
                if (!touched) around.push_back(px.raw(x, y));
            }
        if (around.empty()) continue;
        // The foreground as it shows: the pixels the glyphs cover whole, the
        // one of middle lightness; a text too thin to cover any pixel whole is
        // its colour over the most common pixel around it.
        RGBA fg;
        const RGBA mostAround = Pixels::colourOf(around[around.size() / 2]);
        if (full > 0) {
            std::vector<std::pair<double, std::uint32_t>> inked;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    if (cover(x, y) >= 250) inked.emplace_back(Pixels::luminance(px.raw(x, y)), px.raw(x, y));
            std::nth_element(inked.begin(), inked.begin() + static_cast<std::ptrdiff_t>(inked.size() / 2), inked.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            fg = Pixels::colourOf(inked[inked.size() / 2].second);
        } else {
            fg = composite(t.colour, mostAround);
        }
        const RGBA bg = *hardestBackground(around, fg);
        // A line covered whole by what was drawn after it shows nothing of
        // itself: its glyphs show what lies around them, although its colour
        // would stand out there.
        // Likewise a line under a blur drawn after it: its glyphs barely differ
        // from what lies around them, much less than its colour would.
        const double shows = contrastRatio(fg, mostAround);
        const double would = contrastRatio(composite(t.colour, mostAround), mostAround);
        if (shows < 1.25 && would > 1.5 && would / shows > 1.3) continue;
        MeasuredText m;
        m.text = t.text;
        m.size = t.size;
        m.bold = t.bold;
        m.rect = {static_cast<double>(x0), static_cast<double>(y0), static_cast<double>(x1 - x0 + 1),
                  static_cast<double>(y1 - y0 + 1)};
        m.foreground = fg;
        m.background = bg;
        m.ratio = contrastRatio(fg, m.background);
        m.required = requiredFor(t.size, t.bold);
        out.push_back(std::move(m));
    }
    return out;
}

std::vector<MeasuredShape> measureShapes(const std::vector<DrawnShape>& shapes, cairo_surface_t* finished) {
    std::vector<MeasuredShape> out;
    const Pixels px(finished);
    if (!px.usable()) return out;
    constexpr int kRing = 2;  // pixels just outside the shape's box
    for (const DrawnShape& s : shapes) {
        const int x0 = static_cast<int>(std::floor(s.x)), y0 = static_cast<int>(std::floor(s.y));
        const int x1 = static_cast<int>(std::ceil(s.x + s.width)) - 1, y1 = static_cast<int>(std::ceil(s.y + s.height)) - 1;
        if (x1 < x0 || y1 < y0 || x1 < 0 || y1 < 0 || x0 >= px.width() || y0 >= px.height()) continue;
        std::vector<std::uint32_t> around;
        for (int y = std::max(0, y0 - kRing - 1); y <= std::min(px.height() - 1, y1 + kRing + 1); ++y)
            for (int x = std::max(0, x0 - kRing - 1); x <= std::min(px.width() - 1, x1 + kRing + 1); ++x) {
                const bool inside = x >= x0 - 1 && x <= x1 + 1 && y >= y0 - 1 && y <= y1 + 1;
                if (!inside) around.push_back(px.raw(x, y));
            }
        if (around.empty()) continue;
        MeasuredShape m;
        m.what = s.what;
        m.rect = {static_cast<double>(x0), static_cast<double>(y0), static_cast<double>(x1 - x0 + 1),
                  static_cast<double>(y1 - y0 + 1)};
        if (s.colour.a > 0) {
            m.foreground = composite(s.colour, Pixels::colourOf(around[around.size() / 2]));
        } else {
            // The colour most of the shape shows (its image, under what is
            // drawn on it).
            // Counted by the colour's bytes as "#rrggbb" gives them, in that order.
            auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
            std::map<std::uint32_t, std::pair<int, RGBA>> counts;
            for (int y = std::max(0, y0); y <= std::min(px.height() - 1, y1); ++y)
                for (int x = std::max(0, x0); x <= std::min(px.width() - 1, x1); ++x) {
                    const RGBA c = px.at(x, y);
                    auto& slot = counts[byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b)];
                    slot.first += 1;
                    slot.second = c;
                }
            if (counts.empty()) continue;
            m.foreground = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                               return a.second.first < b.second.first;
                           })->second.second;
        }
        m.background = *hardestBackground(around, m.foreground);
        m.ratio = contrastRatio(m.foreground, m.background);
        out.push_back(std::move(m));
    }
    return out;
}

int Verdict::caused() const {
    int n = 0;
    for (const TextFinding& f : failing) n += f.causedByTweak;
    for (const ShapeFinding& f : failingShapes) n += f.causedByTweak;
    return n;
}

int Verdict::platform() const {
    return static_cast<int>(failing.size() + failingShapes.size()) - caused();
}

Verdict compare(const std::vector<MeasuredText>& without, const std::vector<MeasuredText>& with,
                const std::vector<MeasuredShape>& shapesWithout, const std::vector<MeasuredShape>& shapesWith) {
    Verdict v;
    v.texts = static_cast<int>(with.size());
    v.shapes = static_cast<int>(shapesWith.size());
    v.shapesShown = shapesWith;
    for (const MeasuredText& t : with) {
        if (!t.fails()) continue;
        TextFinding f;
        f.text = t;
        const MeasuredText* before = counterpart(without, t, [](const MeasuredText& m) { return m.text; });
        if (before) f.ratioWithout = before->ratio;
        f.causedByTweak = !before || !before->fails() || t.ratio < before->ratio * kWorseBy;
        v.failing.push_back(std::move(f));
    }
    for (const MeasuredShape& s : shapesWith) {
        if (!s.fails()) continue;
        ShapeFinding f;
        f.shape = s;
        const MeasuredShape* before = counterpart(shapesWithout, s, [](const MeasuredShape& m) { return m.what; });
        if (before) f.ratioWithout = before->ratio;
        f.causedByTweak = !before || !before->fails() || s.ratio < before->ratio * kWorseBy;
        v.failingShapes.push_back(std::move(f));
    }
    return v;
}

}  // namespace palette
