#include "platform/uikit/drawing/blur.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace cg {

namespace {

// Rounded division of a channel's window sum by the window's width, as a
// multiplication by a 32-bit reciprocal: (sum + window / 2) / window exactly.
// With m = ceil(2^32 / window) the quotient is exact while the dividend times
// m's excess over 2^32 / window stays below 2^32, which holds for dividends
// below 256 * window as long as 256 * window * window < 2^32 (window < 4096).
class RoundedDivision {
public:
    explicit RoundedDivision(std::uint32_t window)
        : half_(window / 2), m_(((std::uint64_t{1} << 32) + window - 1) / window) {}
    static bool exactFor(std::uint32_t window) { return window < 4096; }
    std::uint32_t operator()(std::uint32_t sum) const {
        return static_cast<std::uint32_t>((std::uint64_t{sum + half_} * m_) >> 32);
    }

private:
    std::uint32_t half_;
    std::uint64_t m_;
};

inline std::uint32_t channel(std::uint32_t px, int c) { return (px >> (8 * c)) & 0xff; }

// One pass along a row of n contiguous premultiplied ARGB words; pixels beyond
// the ends repeat the edge pixel.
void blurRow(std::uint32_t* row, int n, int radius, const RoundedDivision& divide, std::vector<std::uint32_t>& scratch) {
    scratch.assign(row, row + n);
    const std::uint32_t* src = scratch.data();
    auto at = [&](int i) { return src[std::clamp(i, 0, n - 1)]; };
    std::uint32_t sum[4] = {0, 0, 0, 0};
    for (int i = -radius; i <= radius; ++i) {
        const std::uint32_t px = at(i);
        for (int c = 0; c < 4; ++c) sum[c] += channel(px, c);
    }
    for (int i = 0; i < n; ++i) {
        std::uint32_t out = 0;
        for (int c = 0; c < 4; ++c) out |= divide(sum[c]) << (8 * c);
        row[i] = out;
        const std::uint32_t in = at(i + radius + 1), gone = at(i - radius);
        for (int c = 0; c < 4; ++c) sum[c] += channel(in, c) - channel(gone, c);
    }
}

// One pass down every column at once, row by row (the rows stay in the cache
// where a column at a time would stride through the whole picture per pixel).
void blurColumns(std::uint32_t* data, int w, int h, int stride, int radius, const RoundedDivision& divide,
                 std::vector<std::uint32_t>& scratch, std::vector<std::uint32_t>& sums) {
    scratch.resize(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        std::memcpy(scratch.data() + static_cast<std::size_t>(y) * w, data + static_cast<std::ptrdiff_t>(y) * stride,
                    sizeof(std::uint32_t) * w);
    auto rowAt = [&](int y) { return scratch.data() + static_cast<std::size_t>(std::clamp(y, 0, h - 1)) * w; };
    sums.assign(static_cast<std::size_t>(w) * 4, 0);
    for (int y = -radius; y <= radius; ++y) {
        const std::uint32_t* src = rowAt(y);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) sums[4 * x + c] += channel(src[x], c);
    }
    for (int y = 0; y < h; ++y) {
        std::uint32_t* out = data + static_cast<std::ptrdiff_t>(y) * stride;
        const std::uint32_t* in = rowAt(y + radius + 1);
        const std::uint32_t* gone = rowAt(y - radius);
        for (int x = 0; x < w; ++x) {
            std::uint32_t* s = &sums[4 * static_cast<std::size_t>(x)];
            std::uint32_t px = 0;
            for (int c = 0; c < 4; ++c) {
                px |= divide(s[c]) << (8 * c);
                s[c] += channel(in[x], c) - channel(gone[x], c);
            }
            out[x] = px;
        }
    }
}

// The plain form, for windows too wide for the reciprocal: one line of n
// pixels, stride apart.
void blurLineDividing(std::uint32_t* first, int n, int stride, int radius, std::vector<std::uint32_t>& scratch) {
    scratch.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) scratch[i] = first[static_cast<std::ptrdiff_t>(i) * stride];
    const std::uint32_t window = 2 * static_cast<std::uint32_t>(radius) + 1;
    auto at = [&](int i) { return scratch[std::clamp(i, 0, n - 1)]; };
    std::uint32_t sum[4] = {0, 0, 0, 0};
    for (int i = -radius; i <= radius; ++i)
        for (int c = 0; c < 4; ++c) sum[c] += channel(at(i), c);
    for (int i = 0; i < n; ++i) {
        std::uint32_t out = 0;
        for (int c = 0; c < 4; ++c) out |= ((sum[c] + window / 2) / window) << (8 * c);
        first[static_cast<std::ptrdiff_t>(i) * stride] = out;
        for (int c = 0; c < 4; ++c) sum[c] += channel(at(i + radius + 1), c) - channel(at(i - radius), c);
    }
}

// Whether every pixel equals the first: the box filter then gives the same
// picture back (the rounded mean of equal values is that value).
bool uniform(const std::uint32_t* data, int w, int h, int stride) {
    const std::uint32_t first = data[0];
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < w; ++x)
            if (row[x] != first) return false;
    }
    return true;
}

}  // namespace

void boxBlur(cairo_surface_t* surface, int radius, int passes) {
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS || radius < 1) return;
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
        return;
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface) / 4;
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
    if (!data || w <= 0 || h <= 0 || uniform(data, w, h, stride)) return;
    const std::uint32_t window = 2 * static_cast<std::uint32_t>(radius) + 1;
    std::vector<std::uint32_t> scratch, sums;
    if (RoundedDivision::exactFor(window)) {
        const RoundedDivision divide(window);
        for (int pass = 0; pass < passes; ++pass) {
            for (int y = 0; y < h; ++y) blurRow(data + static_cast<std::ptrdiff_t>(y) * stride, w, radius, divide, scratch);
            blurColumns(data, w, h, stride, radius, divide, scratch, sums);
        }
    } else {
        for (int pass = 0; pass < passes; ++pass) {
            for (int y = 0; y < h; ++y) blurLineDividing(data + static_cast<std::ptrdiff_t>(y) * stride, w, 1, radius, scratch);
            for (int x = 0; x < w; ++x) blurLineDividing(data + x, h, stride, radius, scratch);
        }
    }
    cairo_surface_mark_dirty(surface);
}

void boxBlurRemembered(cairo_surface_t* surface, int radius, int passes) {
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
        return boxBlur(surface, radius, passes);
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    if (!data || w <= 0 || h <= 0) return boxBlur(surface, radius, passes);
    // The pixels, rows packed, as the key; the result beside it.
    std::string key(static_cast<std::size_t>(w) * 4 * h, '\0');
    for (int y = 0; y < h; ++y)
        std::memcpy(key.data() + static_cast<std::size_t>(y) * w * 4, data + static_cast<std::ptrdiff_t>(y) * stride,
                    static_cast<std::size_t>(w) * 4);
    struct Remembered {
        int w, h, radius, passes;
        std::string before, after;
    };
    static std::mutex mutex;
    static std::deque<Remembered> remembered;  // newest first
    static std::size_t bytes = 0;
    constexpr std::size_t kMaxBytes = std::size_t{64} << 20;
    {
        std::lock_guard lock(mutex);
        for (const Remembered& r : remembered)
            if (r.w == w && r.h == h && r.radius == radius && r.passes == passes && r.before == key) {
                for (int y = 0; y < h; ++y)
                    std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride,
                                r.after.data() + static_cast<std::size_t>(y) * w * 4, static_cast<std::size_t>(w) * 4);
                cairo_surface_mark_dirty(surface);
                return;
            }
    }
    boxBlur(surface, radius, passes);
    std::string after(key.size(), '\0');
    for (int y = 0; y < h; ++y)
        std::memcpy(after.data() + static_cast<std::size_t>(y) * w * 4, data + static_cast<std::ptrdiff_t>(y) * stride,
                    static_cast<std::size_t>(w) * 4);
    const std::size_t size = key.size() * 2;
    if (size > kMaxBytes / 4) return;  // too large to be worth keeping
    std::lock_guard lock(mutex);
    remembered.push_front({w, h, radius, passes, std::move(key), std::move(after)});
    bytes += size;
    while (bytes > kMaxBytes) {
        bytes -= remembered.back().before.size() * 2;
        remembered.pop_back();
    }
}

}  // namespace cg
