/*
 * Turns PNG and JPEG bytes into images and images back into bytes. Loading runs from the raw bytes
 * through a signature check to a cairo surface, which CGImage takes over and holds as
 * premultiplied ARGB32; makeImage then wraps it in a UIImage with a size in points. Derived images
 * copy the properties and share that bitmap, so its pixels must not be drawn on once a CGImage
 * owns them. Writing PNG undoes the premultiplication through libpng, with cairo's encoder as the
 * fallback, while JPEG hands the premultiplied bytes to libjpeg-turbo.
 */
#include "platform/uikit/images/uiimage.h"

#include <png.h>
#include <zlib.h>
#include <turbojpeg.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/foundation/files.h"
#include "platform/host/process.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"

namespace cg {

namespace {

// A copy of any image surface as ARGB32 (opaque formats get alpha 255).
cairo_surface_t* convertToARGB32(cairo_surface_t* src) {
    int w = cairo_image_surface_get_width(src);
    int h = cairo_image_surface_get_height(src);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(out);
    // SOURCE copies the pixels together with their alpha instead of blending them with what is
    // already there.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Pending drawing must reach memory before the pixel data is read directly, as pixelRGBA and
    // the encoders do.
    cairo_surface_flush(out);
    return out;
}

}  // namespace

// Ownership passes at the call, even when the constructor throws. The destructor does not run for
// an object whose constructor failed, so a bad surface is destroyed here, and the caller must not
// destroy it again.
CGImage::CGImage(cairo_surface_t* surface) : surface_(surface) {
    if (!surface_ || cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface_) != CAIRO_SURFACE_TYPE_IMAGE) {
        if (surface_) cairo_surface_destroy(surface_);
        throw rt::ProgrammingError("CGImage needs a cairo image surface that is not in error");
    }
    cairo_surface_flush(surface_);
    if (cairo_image_surface_get_format(surface_) != CAIRO_FORMAT_ARGB32) {
        // The old surface is released only after the copy has been made from it; from then on the
        // CGImage owns the copy alone.
        cairo_surface_t* converted = convertToARGB32(surface_);
        cairo_surface_destroy(surface_);
        surface_ = converted;
    }
}

CGImage::~CGImage() { cairo_surface_destroy(surface_); }

int CGImage::width() const { return cairo_image_surface_get_width(surface_); }
int CGImage::height() const { return cairo_image_surface_get_height(surface_); }

// Undoes the premultiplication with rounding: a stored red of 64 at alpha 128 gives (64 * 255 +
// 64) / 128 = 128. The result is capped at 255 for a colour stored higher than its alpha.
// Coordinates outside the bitmap throw.
std::array<std::uint8_t, 4> CGImage::pixelRGBA(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height())
        throw rt::ProgrammingError("CGImage::pixelRGBA: pixel outside the bitmap");
    // The stride is the distance between rows in bytes and may be more than 4 * width, so it has
    // to come from cairo.
    const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    std::uint32_t p;
    // Reading the pixel as one native word lets the shifts below find alpha in the high byte
    // whatever the byte order of the machine.
    std::memcpy(&p, row + 4 * x, 4);
    std::uint32_t a = p >> 24;
    // Avoids a division by zero; a fully transparent pixel has no colour to recover.
    if (a == 0) return {0, 0, 0, 0};
    auto straight = [a](std::uint32_t c) { return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a)); };
    return {straight((p >> 16) & 0xFF), straight((p >> 8) & 0xFF), straight(p & 0xFF), static_cast<std::uint8_t>(a)};
}

}  // namespace cg

namespace ui {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

UIImageStorage& storage(id image) { return rt::as<UIImageStorage>(image); }

// A new image of the receiver's class carrying all its properties; the bitmap is shared.
Id derive(id self) {
    // Allocating from the receiver's own class means an instance of a subclass derives another of
    // that subclass. No init message is sent; the fields are filled by hand, so a field added to
    // UIImageStorage has to be copied here as well.
    Id copy = msg::alloc(self->isa());
    const UIImageStorage& from = storage(self);
    UIImageStorage& to = storage(copy);
    to.size = from.size;
    to.scale = from.scale;
    to.bitmap = from.bitmap;
    to.capInsets = from.capInsets;
    to.alignmentRectInsets = from.alignmentRectInsets;
    to.renderingMode = from.renderingMode;
    return copy;
}

// The getters read the storage directly. The deriving messages change one field of a copy and
// store insets as given, without comparing them with the image's size.
void registerImageClass(rt::Runtime& rt) {
    rt::ClassBuilder::withStorage<UIImageStorage>(rt, "UIImage", "NSObject")
        .method(msg::size, [](id self, SEL) { return storage(self).size; })
        .method(msg::scale, [](id self, SEL) { return storage(self).scale; })
        .method(msg::CGImage, [](id self, SEL) { return storage(self).bitmap; })
        .method(msg::capInsets, [](id self, SEL) { return storage(self).capInsets; })
        .method(msg::alignmentRectInsets, [](id self, SEL) { return storage(self).alignmentRectInsets; })
        .method(msg::renderingMode, [](id self, SEL) { return static_cast<long>(storage(self).renderingMode); })
        .method(msg::resizableImageWithCapInsets,
                [](id self, SEL, cg::UIEdgeInsets insets) {
                    Id out = derive(self);
                    storage(out).capInsets = insets;
                    return out;
                })
        .method(msg::imageWithAlignmentRectInsets,
                [](id self, SEL, cg::UIEdgeInsets insets) {
                    Id out = derive(self);
                    storage(out).alignmentRectInsets = insets;
                    return out;
                })
        .method(msg::imageWithRenderingMode, [](id self, SEL, long mode) {
            // The mode arrives as a plain number: 2 is kept as AlwaysTemplate, while 3 or -1
            // matches no enumerator.
            Id out = derive(self);
            // A mode the platform does not know reads as automatic.
            storage(out).renderingMode = mode >= 0 && mode <= 2 ? static_cast<UIImageRenderingMode>(mode)
                                                                : UIImageRenderingMode::Automatic;
            return out;
        });
}

// The length is tested first, so a short or empty buffer is not read at all, even when its pointer
// is null.
bool isPNG(const std::uint8_t* p, std::size_t n) {
    static constexpr std::uint8_t kMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return n >= 8 && std::memcmp(p, kMagic, 8) == 0;
}
// Looks for the start-of-image marker FF D8 and the FF that opens the next marker. Damage further
// on is left for the decoder to find.
bool isJPEG(const std::uint8_t* p, std::size_t n) { return n >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF; }

// The limit is 2^26 = 67108864 pixels: 8192 by 8192 just passes and 8193 by 8192 does not. Both
// decoders ask this before memory for the pixels is set aside.
bool acceptableSize(std::int64_t w, std::int64_t h) { return w > 0 && h > 0 && w * h <= kMaxDecodedPixels; }

// A cursor over bytes owned by the caller. p moves forward as left shrinks, so p + left stays at
// the end of the data, and the bytes must outlive the reader.
struct ByteReader {
    const std::uint8_t* p;
    std::size_t left;
};

// The read callback for cairo. It fills the whole request or fails without consuming anything, so
// a truncated file ends in a read error.
cairo_status_t readBytes(void* closure, unsigned char* out, unsigned int length) {
    auto* r = static_cast<ByteReader*>(closure);
    if (length > r->left) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, r->p, length);
    r->p += length;
    r->left -= length;
    return CAIRO_STATUS_SUCCESS;
}

// Checks the size the header claims, then lets cairo decode. The caller owns the surface; null
// stands for a short header, a refused size or a failed decode.
cairo_surface_t* decodePNG(const std::uint8_t* data, std::size_t n) {
    // The width and height stand big-endian in the IHDR chunk right after the signature.
    if (n < 24) return nullptr;
    // Each byte is widened to 64 bits before the shift, so a high first byte does not turn the
    // result negative. The bytes 00 00 01 2C read as 300.
    auto be32 = [&](std::size_t at) {
        return (std::int64_t{data[at]} << 24) | (std::int64_t{data[at + 1]} << 16) | (std::int64_t{data[at + 2]} << 8) |
               std::int64_t{data[at + 3]};
    };
    // The signature takes 8 bytes and the chunk's length and type 4 each, which puts the width at
    // 16 and the height at 20, ending at byte 24.
    if (!acceptableSize(be32(16), be32(20))) return nullptr;
    // The reader starts at the first byte again, because cairo parses the signature and header
    // itself.
    ByteReader reader{data, n};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readBytes, &reader);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        // On failure cairo answers a surface object in an error state rather than null, so it
        // still has to be destroyed.
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

// cairo's ARGB32 pixel is a native-endian 32-bit word A,R,G,B from the high byte down.
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

// Reads the header for the size, then decompresses straight into the surface's memory. Failures
// after the handle is made fall through to the end, where it is destroyed, with s null. The caller
// owns the surface.
cairo_surface_t* decodeJPEG(const std::uint8_t* data, std::size_t n) {
    tjhandle tj = tjInitDecompress();
    if (!tj) return nullptr;
    cairo_surface_t* s = nullptr;
    int w = 0, h = 0, subsamp = 0, colourspace = 0;
    if (tjDecompressHeader3(tj, data, static_cast<unsigned long>(n), &w, &h, &subsamp, &colourspace) == 0 &&
        acceptableSize(w, h)) {
        s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
            // cairo requires a flush before its pixel memory is written directly and a mark_dirty
            // afterwards; otherwise it may go on using what it knew of the old contents.
            cairo_surface_flush(s);
            // The fourth byte comes out as 0xFF: the result is opaque.
            int rc = tjDecompress2(tj, data, static_cast<unsigned long>(n), cairo_image_surface_get_data(s), w,
                                   cairo_image_surface_get_stride(s), h, kLittleEndian ? TJPF_BGRA : TJPF_ARGB,
                                   TJFLAG_ACCURATEDCT);
            // A warning (damaged or truncated data) still gives a picture, as on the device.
            if (rc != 0 && tjGetErrorCode(tj) != TJERR_WARNING) {
                cairo_surface_destroy(s);
                s = nullptr;
            } else {
                cairo_surface_mark_dirty(s);
            }
        } else {
            cairo_surface_destroy(s);
            s = nullptr;
        }
    }
    tjDestroy(tj);
    return s;
}

// The format is chosen by content and not by file extension, so a JPEG named .png still decodes.
// Other data, empty data included, gives null.
cairo_surface_t* decode(const std::uint8_t* data, std::size_t n) {
    if (isPNG(data, n)) return decodePNG(data, n);
    if (isJPEG(data, n)) return decodeJPEG(data, n);
    return nullptr;
}

// "name@2x.png" is drawn at two pixels per point.
double scaleFromFileName(const std::filesystem::path& file) {
    std::string stem = file.stem().string();
    // There must be a name before the suffix, so a bare "@2x" has scale 1. In "a@3x" the '@' is
    // third from the end and the digit 3 gives scale 3. "icon@1x" and "icon@10x" both stay at 1.
    if (stem.size() > 3 && stem[stem.size() - 3] == '@' && stem.back() == 'x') {
        char digit = stem[stem.size() - 2];
        if (digit >= '2' && digit <= '9') return digit - '0';
    }
    return 1.0;
}

// Takes over the surface. Null, the decoders' sign of failure, passes through as null.
Id imageFromSurface(cairo_surface_t* s, double scale) {
    if (!s) return nullptr;
    auto bitmap = std::make_shared<const cg::CGImage>(s);
    // The size is worked out before the bitmap pointer is moved away below. A bitmap of 300 by 200
    // pixels at scale 2 measures 150 by 100 points.
    cg::CGSize points{bitmap->width() / scale, bitmap->height() / scale};
    return makeImage(std::move(bitmap), points, scale);
}

}  // namespace

// Has to run before makeImage, which asks for the class by name.
void registerUIImage(rt::Runtime& rt) { registerImageClass(rt); }



// The size is stored as given and not checked against the bitmap and scale, so the caller must
// keep them in step. Insets and rendering mode stay at the defaults of UIImageStorage.
rt::Id makeImage(cg::CGImageRef bitmap, cg::CGSize sizeInPoints, double scale) {
    Id image = rt::make("UIImage");
    if (!image) return nullptr;
    auto& s = storage(image);
    s.bitmap = std::move(bitmap);
    s.size = sizeInPoints;
    s.scale = scale;
    return image;
}

rt::Id imageWithContentsOfFile(const std::filesystem::path& hostFile, ns::ReadError* why,
                               const std::filesystem::path* within) {
    // A bounded read of a regular file only: a FIFO or device in the image's
    // place is refused at once instead of blocking or reading without end.
    std::optional<std::string> bytes = ns::readFileHost(hostFile, ns::kMaxFileBytes, why, within);
    if (!bytes) return nullptr;
    // This pointer looks into bytes, which must stay alive until decode returns; the decoded
    // surface has pixels of its own.
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
    return imageFromSurface(decode(data, bytes->size()), scaleFromFileName(hostFile));
}

// Raw data has no file name to take a scale from, so one pixel counts as one point.
rt::Id imageWithData(const std::vector<std::uint8_t>& data) {
    return imageFromSurface(decode(data.data(), data.size()), 1.0);
}

namespace {

// The write callback for libpng; the io pointer is the string given to png_set_write_fn. It
// appends, so what the string held before stays in front.
void appendPNGBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Whether every pixel of an ARGB32 surface is opaque.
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

// Encodes an ARGB32 or RGB24 surface so that it decodes to the pixels cairo's
// own encoder gives: 8-bit RGBA with the premultiplication undone, or RGB when
// no pixel has any transparency. Speed over size: zlib level 1 and the "up"
// row filter for every row (libpng's default tries all five filters on each
// row, which costs more than the compression; "up" keeps the files of
// pictures with gradients and photos within a few percent of that). False for
// other formats and on failure.
bool encodePNG(cairo_surface_t* surface, std::string& out, PngEffort effort) {
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return false;
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (!data || width <= 0 || height <= 0) return false;
    // The top byte of an RGB24 pixel is unused and says nothing about opacity, so only ARGB32 is
    // tested. An opaque picture is written as RGB, three bytes a pixel instead of four.
    const bool alpha = format == CAIRO_FORMAT_ARGB32 && !allOpaque(data, width, height, stride);
    // Four bytes a pixel are enough for both layouts; RGB rows fill the first three quarters.
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 4);

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng reports errors by jumping back to here. The row buffer is made above this point
    // because a jump would skip the destructors of objects created after it. By then out may hold
    // part of a file, which the caller has to discard.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendPNGBytes, nullptr);
    png_set_compression_level(png, 1);
    // Runs only: several times faster again on screens of flat colours and
    // gradients (after the "up" filter mostly runs of zeros), somewhat larger.
    if (effort == PngEffort::Fastest) png_set_compression_strategy(png, Z_RLE);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        unsigned char* o = row.data();
        // At alpha 255 premultiplied and straight colours are equal, so the bytes are copied
        // without any division.
        if (!alpha) {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t p = pixels[x];
                o[0] = static_cast<unsigned char>(p >> 16);
                o[1] = static_cast<unsigned char>(p >> 8);
                o[2] = static_cast<unsigned char>(p);
                o += 3;
            }
        } else {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t p = pixels[x];
                unsigned a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                // Alpha 0 would divide by zero and alpha 255 needs no change, so the division is
                // for the values between. It rounds: 100 at alpha 200 gives (25500 + 100) / 200 =
                // 128.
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
                o += 4;
            }
        }
        // libpng copies the row before it returns, so one buffer serves for the whole picture.
        png_write_row(png, row.data());
    }
    // Writes out the remaining compressed data and the closing chunk; without this the file would
    // be incomplete.
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The picture is encoded in memory first, so a failed encoding leaves the file untouched. cairo's
// encoder is the fallback and also takes formats that encodePNG refuses, such as A8.
bool writePNG(cairo_surface_t* surface, const std::filesystem::path& hostFile, ns::WriteSync sync) {
    if (!surface) return false;
    std::string bytes;
    if (!encodePNG(surface, bytes)) {
        // Drops what a failed attempt may have appended; otherwise cairo's output would follow a
        // fragment.
        bytes.clear();
        auto append = [](void* out, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        };
        if (cairo_surface_write_to_png_stream(surface, append, &bytes) != CAIRO_STATUS_SUCCESS) return false;
    }
    return ns::writeFileHost(hostFile, bytes, sync);
}

bool writePNG(rt::id image, const std::filesystem::path& hostFile) {
    if (!image) return false;
    const cg::CGImageRef& bitmap = storage(image).bitmap;
    return bitmap && writePNG(bitmap->surface(), hostFile);
}

// Failure of the compressor gives an empty vector too, so a caller cannot tell it from an image
// without a bitmap.
std::vector<std::uint8_t> UIImageJPEGRepresentation(rt::id image, double quality) {
    if (!image) return {};
    const cg::CGImageRef& bitmap = storage(image).bitmap;
    if (!bitmap) return {};
    // 0..1 maps onto libjpeg's 1..100; out-of-range and NaN qualities are clamped.
    double q = std::isnan(quality) ? 0.0 : std::clamp(quality, 0.0, 1.0);
    // 0.9 becomes 90. Both 0 and 0.004 round to 0 and are raised to 1, the lowest quality the
    // library takes.
    int jpegQuality = std::clamp(static_cast<int>(std::lround(q * 100.0)), 1, 100);

    tjhandle tj = tjInitCompress();
    if (!tj) return {};
    // A null buffer asks the library to allocate the output itself, which is why it is released
    // with tjFree below.
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    cairo_surface_t* s = bitmap->surface();
    // JPEG has no alpha. The premultiplied colour bytes are encoded as they
    // stand, which composites the image over black: transparent areas come out
    // black, as they do on the device.
    int rc = tjCompress2(tj, cairo_image_surface_get_data(s), bitmap->width(), cairo_image_surface_get_stride(s),
                         bitmap->height(), kLittleEndian ? TJPF_BGRX : TJPF_XRGB, &out, &outSize, TJSAMP_444,
                         jpegQuality, TJFLAG_ACCURATEDCT);
    std::vector<std::uint8_t> bytes;
    // The bytes are copied out before the library's buffer is freed.
    if (rc == 0 && out) bytes.assign(out, out + outSize);
    tjFree(out);
    tjDestroy(tj);
    return bytes;
}

}  // namespace ui
