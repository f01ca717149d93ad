#include "platform/uikit/png_encoder.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

namespace ui {

namespace {

// Speed over size: zlib level 1, and the "up" row filter on every row (trying
// all five filters on each row, as encoders usually do, costs more than the
// compression; "up" keeps files of gradients and photos within a few percent).
// The rows are compressed in two halves at once, each half its own run of
// deflate blocks; the halves join into one zlib stream (the first ends on a
// byte boundary, the checksums combine), so any decoder reads one stream.
constexpr int kLevel = 1;
constexpr unsigned char kFilterUp = 2;

struct Picture {
    const unsigned char* data;
    int width, height, stride;
    bool alpha;  // RGBA; else RGB
    std::size_t rowBytes() const { return static_cast<std::size_t>(width) * (alpha ? 4 : 3); }
};

// Row y as PNG samples: RGB, or RGBA with the premultiplication undone (with
// rounding, as cairo's encoder does).
void samples(const Picture& p, int y, unsigned char* o) {
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(p.data + static_cast<std::ptrdiff_t>(y) * p.stride);
    if (!p.alpha) {
        for (int x = 0; x < p.width; ++x, o += 3) {
            const std::uint32_t px = pixels[x];
            o[0] = static_cast<unsigned char>(px >> 16);
            o[1] = static_cast<unsigned char>(px >> 8);
            o[2] = static_cast<unsigned char>(px);
        }
        return;
    }
    for (int x = 0; x < p.width; ++x, o += 4) {
        const std::uint32_t px = pixels[x];
        unsigned a = px >> 24, r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
        if (a == 0) {
            r = g = b = 0;
        } else if (a != 255) {
            r = (r * 255 + a / 2) / a;
            g = (g * 255 + a / 2) / a;
            b = (b * 255 + a / 2) / a;
        }
        o[0] = static_cast<unsigned char>(r);
        o[1] = static_cast<unsigned char>(g);
        o[2] = static_cast<unsigned char>(b);
        o[3] = static_cast<unsigned char>(a);
    }
}

// Rows [first, end) filtered and deflated as raw deflate blocks; the last part
// of the picture ends the stream, the others end on a byte boundary.
struct Part {
    int first = 0, end = 0;
    bool last = false;
    std::string deflated;
    uLong adler = 0;  // of the filtered bytes
    uLong length = 0;
    bool ok = false;

    void run(const Picture& p) {
        z_stream z{};
        if (deflateInit2(&z, kLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
        const std::size_t n = p.rowBytes();
        std::vector<unsigned char> previous(n, 0), current(n), line(n + 1);
        if (first > 0) samples(p, first - 1, previous.data());
        adler = adler32(0, nullptr, 0);
        unsigned char buffer[64 * 1024];
        bool good = true;
        auto pump = [&](int flush) {
            do {
                z.next_out = buffer;
                z.avail_out = sizeof buffer;
                const int rc = deflate(&z, flush);
                if (rc == Z_STREAM_ERROR) return false;
                deflated.append(reinterpret_cast<const char*>(buffer), sizeof buffer - z.avail_out);
            } while (z.avail_out == 0);
            return true;
        };
        for (int y = first; y < end && good; ++y) {
            samples(p, y, current.data());
            line[0] = kFilterUp;
            for (std::size_t i = 0; i < n; ++i) line[i + 1] = static_cast<unsigned char>(current[i] - previous[i]);
            current.swap(previous);
            adler = adler32_z(adler, line.data(), line.size());
            length += line.size();
            z.next_in = line.data();
            z.avail_in = static_cast<uInt>(line.size());
            good = pump(Z_NO_FLUSH);
        }
        ok = good && pump(last ? Z_FINISH : Z_SYNC_FLUSH);
        deflateEnd(&z);
    }
};

void putU32(std::string& out, std::uint32_t v) {
    const char bytes[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    out.append(bytes, 4);
}

void putChunk(std::string& out, const char* type, const std::string& data) {
    putU32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.append(type, 4);
    out += data;
    putU32(out, static_cast<std::uint32_t>(
                    crc32_z(0, reinterpret_cast<const Bytef*>(out.data() + start), out.size() - start)));
}

bool allOpaque(const unsigned char* data, int width, int height, int stride) {
    for (int y = 0; y < height; ++y) {
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        std::uint32_t all = 0xFF000000u;
        for (int x = 0; x < width; ++x) all &= pixels[x];
        if (all != 0xFF000000u) return false;
    }
    return true;
}

}  // namespace

bool encodePNG(cairo_surface_t* surface, std::string& out) {
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return false;
    cairo_surface_flush(surface);
    Picture p{cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
              cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface), false};
    if (!p.data || p.width <= 0 || p.height <= 0) return false;
    p.alpha = format == CAIRO_FORMAT_ARGB32 && !allOpaque(p.data, p.width, p.height, p.stride);

    // Two halves (one for a short picture), the second on a thread of its own
    // when one can be had; the file's bytes are the same either way.
    std::vector<Part> parts(p.height >= 64 ? 2 : 1);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        parts[i].first = static_cast<int>(static_cast<long long>(p.height) * i / parts.size());
        parts[i].end = static_cast<int>(static_cast<long long>(p.height) * (i + 1) / parts.size());
    }
    parts.back().last = true;
    {
        std::thread helper;
        struct Join {
            std::thread& t;
            ~Join() {
                if (t.joinable()) t.join();
            }
        } join{helper};
        if (parts.size() > 1) {
            try {
                helper = std::thread([&] { parts[1].run(p); });
            } catch (const std::system_error&) {
                parts[1].run(p);
            }
        }
        parts[0].run(p);
    }

    std::string idat = {0x78, 0x01};  // zlib header: deflate, 32 KiB window, fastest
    uLong adler = adler32(0, nullptr, 0);
    for (const Part& part : parts) {
        if (!part.ok) return false;
        idat += part.deflated;
        adler = adler32_combine(adler, part.adler, static_cast<z_off_t>(part.length));
    }
    putU32(idat, static_cast<std::uint32_t>(adler));

    std::string header;
    putU32(header, static_cast<std::uint32_t>(p.width));
    putU32(header, static_cast<std::uint32_t>(p.height));
    header += {8, static_cast<char>(p.alpha ? 6 : 2), 0, 0, 0};  // depth, RGBA or RGB, deflate, filters, no interlace
    out.append("\x89PNG\r\n\x1a\n", 8);
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", idat);
    putChunk(out, "IEND", {});
    return true;
}

}  // namespace ui
