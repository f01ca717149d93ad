/*
 * Encodes a Cairo image surface as a PNG by cutting its rows into bands that are filtered and
 * compressed on separate threads, then joined in order into one zlib stream. A band can be worked
 * on alone because the filter needs only the pixels of the row above, which are read from the
 * surface, and a full flush leaves no references back into the band before. The surface must not
 * change until the threads are joined. The PNG is appended to out only after all bands have
 * succeeded.
 */
#include "tools/studio/png_parallel.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace studio {

namespace {

void put32(std::string& out, std::uint32_t v) {
    const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
    out.append(b, 4);
}

// The length counts the data alone, while the checksum covers type and data, so it starts at the
// type's first byte.
void chunk(std::string& out, const char* type, const std::string& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.append(type, 4);
    out += data;
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(out.data() + start), static_cast<uInt>(out.size() - start));
    put32(out, static_cast<std::uint32_t>(crc));
}

// Rows first..last of the picture as PNG scanlines with the "up" filter
// (row 0 of the picture has none to look up to), RGB or RGBA with the
// premultiplication undone.
std::string scanlines(const unsigned char* data, int width, int stride, int first, int last, bool alpha) {
    const int channels = alpha ? 4 : 3;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * channels;
    std::string out((rowBytes + 1) * static_cast<std::size_t>(last - first), '\0');
    char* at = out.data();
    std::vector<unsigned char> previous(rowBytes, 0), row(rowBytes);
    auto convert = [&](int y, std::vector<unsigned char>& into) {
        // Rows are found by stride, since Cairo may pad them. Pixels are read as whole 32-bit
        // numbers, so the shifts below hold for either byte order.
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        unsigned char* o = into.data();
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[x];
            unsigned a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (alpha) {
                if (a == 0) {
                    r = g = b = 0;
                } else if (a != 255) {
                    // Divides by alpha with rounding: a stored 64 at alpha 128 gives (64 * 255 +
                    // 64) / 128 = 128. Alpha 0 is handled above, as it would divide by zero.
                    r = (r * 255 + a / 2) / a;
                    g = (g * 255 + a / 2) / a;
                    b = (b * 255 + a / 2) / a;
                }
            }
            o[0] = static_cast<unsigned char>(r);
            o[1] = static_cast<unsigned char>(g);
            o[2] = static_cast<unsigned char>(b);
            if (alpha) o[3] = static_cast<unsigned char>(a);
            o += channels;
        }
    };
    // A band below the top needs the last row of the band before it, or its first differences
    // would be wrong.
    if (first > 0) convert(first - 1, previous);
    for (int y = first; y < last; ++y) {
        convert(y, row);
        *at++ = static_cast<char>(y == 0 ? 0 : 2);  // none, or up
        // Differences wrap modulo 256: 3 under 5 is stored as 254, and the decoder's addition
        // wraps back to 3.
        for (std::size_t i = 0; i < rowBytes; ++i)
            *at++ = static_cast<char>(y == 0 ? row[i] : static_cast<unsigned char>(row[i] - previous[i]));
        std::swap(previous, row);
    }
    return out;
}

// Raw deflate of one band; the last band ends the stream, the others end on a
// byte boundary (a full flush) so that the bands join into one stream.
bool deflateBand(const std::string& in, bool lastBand, std::string& out) {
    z_stream z{};
    // Negative window bits give raw deflate without header or checksum, which are added once
    // around the joined bands. Level 1 with Z_RLE favours speed: it looks only for runs of a
    // repeated byte.
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_RLE) != Z_OK) return false;
    out.resize(deflateBound(&z, static_cast<uLong>(in.size())) + 16);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int r = deflate(&z, lastBand ? Z_FINISH : Z_FULL_FLUSH);
    const bool ok = lastBand ? r == Z_STREAM_END : r == Z_OK;
    out.resize(z.total_out);
    deflateEnd(&z);
    return ok;
}

bool allOpaque(const unsigned char* data, int width, int height, int stride) {
    for (int y = 0; y < height; ++y) {
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        // The AND keeps the top byte at FF only if each pixel in the row has alpha 255; the colour
        // bits start at 0 and drop out.
        std::uint32_t all = 0xFF000000u;
        for (int x = 0; x < width; ++x) all &= pixels[x];
        if (all != 0xFF000000u) return false;
    }
    return true;
}

}  // namespace

bool encodePngParallel(cairo_surface_t* surface, std::string& out, int bands) {
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return false;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return false;
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (!data || width <= 0 || height <= 0) return false;
    // RGB24 leaves the top byte undefined, so it is not read as alpha. An ARGB picture that is
    // fully opaque is written as RGB, with three bytes a pixel instead of four.
    const bool alpha = format == CAIRO_FORMAT_ARGB32 && !allOpaque(data, width, height, stride);
    // Each band gets at least 16 rows unless the picture has fewer: a height of 100 allows 6
    // bands, cut at rows 16, 33, 50, 66 and 83.
    bands = std::clamp(bands, 1, std::max(1, height / 16));

    struct Band {
        std::string raw, packed;
        bool ok = false;
    };
    std::vector<Band> parts(static_cast<std::size_t>(bands));
    auto work = [&](int i) {
        const int first = height * i / bands, last = height * (i + 1) / bands;
        Band& b = parts[static_cast<std::size_t>(i)];
        b.raw = scanlines(data, width, stride, first, last, alpha);
        b.ok = deflateBand(b.raw, i == bands - 1, b.packed);
    };
    std::vector<std::thread> threads;
    // The calling thread does band 0 itself. Each thread writes only its own element of parts,
    // which is not resized while they run.
    for (int i = 1; i < bands; ++i) threads.emplace_back(work, i);
    work(0);
    for (std::thread& t : threads) t.join();

    std::string idat = "\x78\x01";  // zlib header: deflate, 32 KiB window, fastest
    uLong adler = adler32(0, nullptr, 0);
    for (const Band& b : parts) {
        if (!b.ok) return false;
        idat += b.packed;
        // The checksum covers the uncompressed bytes of all bands; combining needs the length of
        // the band being added.
        adler = adler32_combine(adler, adler32(1, reinterpret_cast<const Bytef*>(b.raw.data()), static_cast<uInt>(b.raw.size())),
                                static_cast<z_off_t>(b.raw.size()));
    }
    put32(idat, static_cast<std::uint32_t>(adler));

    out.append("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    header += '\x08';                  // bits per channel
    header += alpha ? '\x06' : '\x02';  // RGBA or RGB
    header.append("\0\0\0", 3);         // deflate, adaptive filters, no interlace
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", idat);
    chunk(out, "IEND", "");
    return true;
}

}  // namespace studio
