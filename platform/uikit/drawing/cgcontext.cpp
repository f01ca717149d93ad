/*
 * Implements Core Graphics style contexts, gradients and UIKit's stack of image contexts on cairo
 * image surfaces. Drawing calls check their arguments and hand a small lambda to render, which
 * applies the current blend mode and mask and then copies the surface into the bitmap context's
 * buffer, if there is one. The transform lives in the cairo_t, while fill, operator, mask and the
 * degenerate flag live in CGContext::State, so saving and restoring must move both together.
 * Images pass through placeImage, which first shrinks large sources in steps. UIKit's image
 * contexts share the same drawing code, but have no buffer and start with a y-down space in
 * points.
 */
#include "platform/uikit/drawing/cgcontext.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "platform/host/process.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/images/uiimage.h"

namespace cg {

namespace {

// The largest picture a context allocates, in pixels (256 MiB of ARGB32).
constexpr std::int64_t kMaxContextPixels = ui::kMaxDecodedPixels;
// cairo's image surfaces stop at this width and height.
constexpr std::int64_t kMaxSide = 32767;

// cairo 1.16's GOOD filter averages a box of source pixels when it scales
// down, but clips the box to 16 pixels a side, so one draw from 59 or 1024
// pixels into one samples only the middle of the image. Larger reductions are
// therefore drawn in passes of at most this ratio. Passes of 2 (halvings)
// would also do, but round to 8 bits more often: measured on random images,
// passes of 16 stay within about one 8-bit step of the true mean, halvings
// drift by up to three.
constexpr double kMaxPassRatio = 16.0;

// A counted reference to a cairo surface.
class SurfaceRef {
public:
    SurfaceRef() = default;
    // Takes over the caller's reference without adding one, which suits surfaces fresh from
    // cairo_image_surface_create. A borrowed surface must be referenced first, or the destructor
    // gives up a reference that belongs to someone else.
    static SurfaceRef adopt(cairo_surface_t* s) {
        SurfaceRef r;
        r.s_ = s;
        return r;
    }
    SurfaceRef(const SurfaceRef& o) : s_(o.s_ ? cairo_surface_reference(o.s_) : nullptr) {}
    SurfaceRef(SurfaceRef&& o) noexcept : s_(std::exchange(o.s_, nullptr)) {}
    // The by-value parameter serves both copy and move: the swap leaves the old surface in o,
    // whose destructor releases it. Assigning a reference to itself is harmless, since o holds its
    // own count meanwhile.
    SurfaceRef& operator=(SurfaceRef o) noexcept {
        std::swap(s_, o.s_);
        return *this;
    }
    ~SurfaceRef() {
        if (s_) cairo_surface_destroy(s_);
    }
    cairo_surface_t* get() const { return s_; }
    explicit operator bool() const { return s_ != nullptr; }

private:
    cairo_surface_t* s_ = nullptr;
};

bool finite(double v) { return std::isfinite(v); }

// NaN is handled first because std::clamp would hand it back: its comparisons with NaN are all
// false.
double clamp01(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); }

// PlusDarker leaves the switch and, like a value outside the enumeration, ends as plain OVER.
cairo_operator_t operatorFor(CGBlendMode mode) {
    switch (mode) {
        case kCGBlendModeNormal: return CAIRO_OPERATOR_OVER;
        case kCGBlendModeMultiply: return CAIRO_OPERATOR_MULTIPLY;
        case kCGBlendModeScreen: return CAIRO_OPERATOR_SCREEN;
        case kCGBlendModeOverlay: return CAIRO_OPERATOR_OVERLAY;
        case kCGBlendModeDarken: return CAIRO_OPERATOR_DARKEN;
        case kCGBlendModeLighten: return CAIRO_OPERATOR_LIGHTEN;
        case kCGBlendModeColorDodge: return CAIRO_OPERATOR_COLOR_DODGE;
        case kCGBlendModeColorBurn: return CAIRO_OPERATOR_COLOR_BURN;
        case kCGBlendModeSoftLight: return CAIRO_OPERATOR_SOFT_LIGHT;
        case kCGBlendModeHardLight: return CAIRO_OPERATOR_HARD_LIGHT;
        case kCGBlendModeDifference: return CAIRO_OPERATOR_DIFFERENCE;
        case kCGBlendModeExclusion: return CAIRO_OPERATOR_EXCLUSION;
        case kCGBlendModeHue: return CAIRO_OPERATOR_HSL_HUE;
        case kCGBlendModeSaturation: return CAIRO_OPERATOR_HSL_SATURATION;
        case kCGBlendModeColor: return CAIRO_OPERATOR_HSL_COLOR;
        case kCGBlendModeLuminosity: return CAIRO_OPERATOR_HSL_LUMINOSITY;
        case kCGBlendModeClear: return CAIRO_OPERATOR_CLEAR;
        case kCGBlendModeCopy: return CAIRO_OPERATOR_SOURCE;
        case kCGBlendModeSourceIn: return CAIRO_OPERATOR_IN;
        case kCGBlendModeSourceOut: return CAIRO_OPERATOR_OUT;
        case kCGBlendModeSourceAtop: return CAIRO_OPERATOR_ATOP;
        case kCGBlendModeDestinationOver: return CAIRO_OPERATOR_DEST_OVER;
        case kCGBlendModeDestinationIn: return CAIRO_OPERATOR_DEST_IN;
        case kCGBlendModeDestinationOut: return CAIRO_OPERATOR_DEST_OUT;
        case kCGBlendModeDestinationAtop: return CAIRO_OPERATOR_DEST_ATOP;
        case kCGBlendModeXOR: return CAIRO_OPERATOR_XOR;
        case kCGBlendModePlusLighter: return CAIRO_OPERATOR_ADD;
        case kCGBlendModePlusDarker: break;  // cairo has no such operator
    }
    return CAIRO_OPERATOR_OVER;
}

// The sides are tested before the product, so w * h is at most 32767 * 32767, about 1.07e9, and
// cannot overflow 64 bits.
bool acceptablePixels(std::int64_t w, std::int64_t h) {
    return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && w * h <= kMaxContextPixels;
}

}  // namespace

// Carries no data. A bitmap context only asks that a space be given, and gradients ignore theirs.
struct CGColorSpace {};

// An immutable list of colour stops once created. The count is a plain int starting at one for the
// creator, so retains and releases must not run on several threads at once.
struct CGGradient {
    struct Stop {
        double location;
        double rgba[4];
    };
    int refs = 1;
    std::vector<Stop> stops;  // at least one, by location
};

class CGContext {
public:
    // The part of the graphics state that cairo does not keep for us. It is copied whole on each
    // save; copying the mask only adds a reference to its surface, so a mask must not be drawn on
    // once it is stored here.
    struct State {
        CGColorRef fill;
        cairo_operator_t op = CAIRO_OPERATOR_OVER;
        SurfaceRef mask;  // A8, device pixels; absent: no mask clip
        // Set when a transform was refused. Drawing, clipping and further transforms then do
        // nothing until a restore brings back a state saved before it.
        bool degenerate = false;
    };

    // Takes over the surface.
    explicit CGContext(cairo_surface_t* surface) : surface_(surface), cr(cairo_create(surface)) {
        state.fill.present = true;
        state.fill.components[3] = 1.0;  // opaque black, the device's initial fill
    }
    // The cairo_t holds its own reference to the surface, so both have to be given up for the
    // pixels to be freed.
    ~CGContext() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface_);
    }
    CGContext(const CGContext&) = delete;
    CGContext& operator=(const CGContext&) = delete;

    cairo_surface_t* surface() const { return surface_; }
    int width() const { return cairo_image_surface_get_width(surface_); }
    int height() const { return cairo_image_surface_get_height(surface_); }

    // A caller's buffer in a layout of its own: byte offsets of A, R, G, B within a pixel.
    struct Buffer {
        // First byte of the top row: either the caller's memory, which must outlive the drawing
        // done in this context, or own's storage.
        std::uint8_t* data = nullptr;
        std::size_t bytesPerRow = 0;
        // Indexed by component, giving the byte: at[0] is where alpha lies, at[3] where blue lies.
        int at[4] = {0, 1, 2, 3};
        // The alpha byte carries no meaning: it is read as 255 and written as 255.
        bool skipAlpha = false;
        // Filled only when the caller passed no memory; otherwise it stays empty.
        std::vector<std::uint8_t> own;
    };

    // Called once, when the context is made, so that drawing starts from the pixels already in the
    // buffer. From then on the surface holds the picture and the buffer is a copy of it. The flush
    // before and the mark_dirty after are cairo's rule for touching pixels directly.
    void loadFromBuffer() {
        cairo_surface_flush(surface_);
        unsigned char* px = cairo_image_surface_get_data(surface_);
        int stride = cairo_image_surface_get_stride(surface_);
        for (int y = 0; y < height(); ++y) {
            const std::uint8_t* in = buffer->data + y * buffer->bytesPerRow;
            auto* out = reinterpret_cast<std::uint32_t*>(px + y * stride);
            for (int x = 0; x < width(); ++x, in += 4) {
                std::uint32_t a = buffer->skipAlpha ? 255 : in[buffer->at[0]];
                // Premultiplied components never exceed alpha; clamping keeps garbage valid.
                auto c = [&](int i) { return std::min<std::uint32_t>(in[buffer->at[i]], a); };
                // cairo keeps a pixel as a native-endian 32-bit word with alpha in the top byte,
                // so shifts give the right layout on either byte order.
                out[x] = (a << 24) | (c(1) << 16) | (c(2) << 8) | c(3);
            }
        }
        cairo_surface_mark_dirty(surface_);
    }

    // Copies the whole surface, whatever the size of the drawing, so its cost grows with the
    // context and not with the shape drawn. Bytes of a row beyond 4 * width are left as they were.
    // Contexts of the UIKit stack have no buffer and return at once.
    void storeToBuffer() {
        if (!buffer) return;
        cairo_surface_flush(surface_);
        const unsigned char* px = cairo_image_surface_get_data(surface_);
        int stride = cairo_image_surface_get_stride(surface_);
        for (int y = 0; y < height(); ++y) {
            const auto* in = reinterpret_cast<const std::uint32_t*>(px + y * stride);
            std::uint8_t* out = buffer->data + y * buffer->bytesPerRow;
            for (int x = 0; x < width(); ++x, out += 4) {
                std::uint32_t p = in[x];
                out[buffer->at[0]] = buffer->skipAlpha ? 255 : static_cast<std::uint8_t>(p >> 24);
                out[buffer->at[1]] = static_cast<std::uint8_t>(p >> 16);
                out[buffer->at[2]] = static_cast<std::uint8_t>(p >> 8);
                out[buffer->at[3]] = static_cast<std::uint8_t>(p);
            }
        }
    }

    int refs = 1;
    cairo_surface_t* surface_;
    cairo_t* cr;
    std::unique_ptr<Buffer> buffer;  // bitmap contexts only
    State state;
    // Runs in step with cairo's own stack of saves: one entry here for each cairo_save made by
    // CGContextSaveGState.
    std::vector<State> saved;
};

namespace {

// An ARGB32 copy of the image reduced so that drawing it into a device
// extent of targetW x targetH pixels scales down by at most kMaxPassRatio.
SurfaceRef reducedForDrawing(const CGImage& image, double targetW, double targetH) {
    // An image that needs no reduction comes back as its own surface with one more reference, not
    // as a copy, so callers may only read from the result.
    SurfaceRef current = SurfaceRef::adopt(cairo_surface_reference(image.surface()));
    int w = image.width(), h = image.height();
    for (;;) {
        // Rounding up keeps each pass within the ratio. For 1024 pixels drawn into 1, the passes
        // give 64 and then 4, and the caller's draw does the last 4 to 1. For a target far below
        // one pixel the size stops at 1, where nw equals w and the loop ends.
        int nw = w > kMaxPassRatio * targetW ? std::max(1, static_cast<int>(std::ceil(w / kMaxPassRatio))) : w;
        int nh = h > kMaxPassRatio * targetH ? std::max(1, static_cast<int>(std::ceil(h / kMaxPassRatio))) : h;
        if (nw == w && nh == h) return current;
        cairo_surface_t* next = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, nw, nh);
        cairo_t* cr = cairo_create(next);
        cairo_scale(cr, double(nw) / w, double(nh) / h);
        cairo_set_source_surface(cr, current.get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        // Padding keeps the filter from mixing in transparent pixels at the border; SOURCE then
        // stores the averaged alpha as it is instead of compositing it.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
        cairo_destroy(cr);
        current = SurfaceRef::adopt(next);
        w = nw;
        h = nh;
    }
}

// Zero sizes are refused because placeImage divides the rectangle into image pixels and would hand
// cairo a matrix without inverse. Negative sizes pass.
bool usableRect(const CGRect& r) {
    return finite(r.origin.x) && finite(r.origin.y) && finite(r.size.width) && finite(r.size.height) &&
           r.size.width != 0 && r.size.height != 0;
}

// Draws the image into rect of cr's user space, top row at rect's maximum y.
void placeImage(cairo_t* cr, const CGRect& rect, const CGImage& image) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // Lengths of the rectangle's sides in device pixels, taken from the matrix columns so that
    // rotation and flips do not matter. The reduction depends on these and not on user units: 10
    // points at a scale of 2 count as 20 pixels.
    double deviceW = std::hypot(m.xx * rect.size.width, m.yx * rect.size.width);
    double deviceH = std::hypot(m.xy * rect.size.height, m.yy * rect.size.height);
    // Written as a negated test so that NaN returns as well.
    if (!(deviceW > 0) || !(deviceH > 0)) return;
    SurfaceRef source = reducedForDrawing(image, deviceW, deviceH);
    // The reduced surface may be smaller than the image, so the scale below must use its size and
    // not the image's.
    int w = cairo_image_surface_get_width(source.get());
    int h = cairo_image_surface_get_height(source.get());
    cairo_save(cr);
    cairo_translate(cr, rect.origin.x, rect.origin.y + rect.size.height);
    // Maps source row 0 to the rectangle's maximum y and the last row to its origin. In a y-up
    // bitmap context this shows the image upright; in a y-down context it appears upside down
    // unless the caller flips the space.
    cairo_scale(cr, rect.size.width / w, -rect.size.height / h);
    cairo_set_source_surface(cr, source.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // Edge pixels are repeated outward so that filtering does not fade the border.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Runs one drawing operation under the state's blend mode and mask, then
// brings a bitmap context's buffer up to date.
template <class Draw>
void render(CGContext* c, Draw&& draw) {
    // Nothing was drawn, so the buffer needs no update either.
    if (c->state.degenerate) return;
    cairo_t* cr = c->cr;
    cairo_save(cr);
    if (c->state.mask) {
        // With a mask, the operation is first drawn alone into a transparent group with OVER. The
        // blend mode then applies once, to the finished group, and not to each shape within it.
        cairo_push_group(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        draw(cr);
        cairo_pop_group_to_source(cr);
        cairo_set_operator(cr, c->state.op);
        // The mask is in device pixels, so it must be placed under the identity matrix. The group
        // does not shift, because cairo fixes a source to the matrix in force when it was set.
        cairo_identity_matrix(cr);
        cairo_mask_surface(cr, c->state.mask.get(), 0, 0);
    } else {
        cairo_set_operator(cr, c->state.op);
        draw(cr);
    }
    // Undoes the source, operator and matrix changes made by either branch, so the context's own
    // transform is intact for the next call.
    cairo_restore(cr);
    c->storeToBuffer();
}

// The gradient's stops on a padded pattern. Outside 0..1 the pattern shows the
// colour of its outermost stop, so a transparent stop is put at each end that
// must not be drawn beyond; stops added later at the same offset win from that
// offset on, which makes the edge sharp.
void addStops(cairo_pattern_t* p, const CGGradient& g, CGGradientDrawingOptions options) {
    auto add = [p](double at, const double* rgba) {
        cairo_pattern_add_color_stop_rgba(p, at, clamp01(rgba[0]), clamp01(rgba[1]), clamp01(rgba[2]),
                                          clamp01(rgba[3]));
    };
    static constexpr double kClear[4] = {0, 0, 0, 0};
    if (!(options & kCGGradientDrawsBeforeStartLocation)) add(0.0, kClear);
    // Repeating the outer colours at 0 and 1 holds them flat up to the ends. If the first stop
    // lies at 0.3, the range from 0 to 0.3 shows its colour instead of a fade from the transparent
    // stop.
    add(0.0, g.stops.front().rgba);
    for (const auto& s : g.stops) add(s.location, s.rgba);
    add(1.0, g.stops.back().rgba);
    if (!(options & kCGGradientDrawsAfterEndLocation)) add(1.0, kClear);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
}

// Takes over the pattern and destroys it even when render draws nothing. The paint has no shape of
// its own: where the gradient ends is decided by the transparent stops alone.
void paintPattern(CGContext* c, cairo_pattern_t* p) {
    render(c, [p](cairo_t* cr) {
        cairo_set_source(cr, p);
        cairo_paint(cr);
    });
    cairo_pattern_destroy(p);
}

// --- UIKit's image context stack --------------------------------------------------

struct ImageContextStack final : platform::Extension {
    struct Entry {
        CGContextRef context;  // null for a context that could not be made
        double scale;
    };
    std::vector<Entry> entries;
    ~ImageContextStack() override {
        for (Entry& e : entries) CGContextRelease(e.context);
    }
};

// The key is allocated once and shared, while the stack is made on first use for each process. The
// reference is taken before the pointer is moved away; the object itself stays where it is.
ImageContextStack& imageContexts() {
    static const std::size_t key = platform::allocateExtensionKey();
    platform::Process& p = platform::Process::current();
    if (auto* s = p.extension<ImageContextStack>(key)) return *s;
    auto made = std::make_unique<ImageContextStack>();
    ImageContextStack& s = *made;
    p.setExtension(key, std::move(made));
    return s;
}

}  // namespace

// --- colour spaces ------------------------------------------------------------------

CGColorSpaceRef CGColorSpaceCreateDeviceRGB() { return new CGColorSpace; }
// Spaces are not counted, so each one created is released exactly once; null is allowed.
void CGColorSpaceRelease(CGColorSpaceRef space) { delete space; }

// --- bitmap contexts ------------------------------------------------------------------

CGContextRef CGBitmapContextCreate(void* data, std::size_t width, std::size_t height, std::size_t bitsPerComponent,
                                   std::size_t bytesPerRow, CGColorSpaceRef space, CGBitmapInfo bitmapInfo) {
    // Only 8 bits per component are supported, which makes a pixel 4 bytes in all the layouts
    // below.
    if (!space || bitsPerComponent != 8) return nullptr;
    // Compared as std::size_t first, so that neither the casts nor 4 * width below can wrap.
    if (width > std::size_t(kMaxSide) || height > std::size_t(kMaxSide)) return nullptr;
    if (!acceptablePixels(std::int64_t(width), std::int64_t(height))) return nullptr;
    // With the caller's memory the row length must be given and hold a full row. Without it, zero
    // means that the length is chosen here.
    if (data ? bytesPerRow < 4 * width : bytesPerRow != 0 && bytesPerRow < 4 * width) return nullptr;

    bool alphaFirst, skip;
    switch (bitmapInfo & kCGBitmapAlphaInfoMask) {
        case kCGImageAlphaPremultipliedFirst: alphaFirst = true, skip = false; break;
        case kCGImageAlphaPremultipliedLast: alphaFirst = false, skip = false; break;
        case kCGImageAlphaNoneSkipFirst: alphaFirst = true, skip = true; break;
        case kCGImageAlphaNoneSkipLast: alphaFirst = false, skip = true; break;
        default: return nullptr;
    }
    // Any flag beyond alpha placement and byte order asks for a layout that the copying loops
    // cannot read.
    if (bitmapInfo & ~(kCGBitmapAlphaInfoMask | kCGBitmapByteOrderMask)) return nullptr;
    bool little;
    switch (bitmapInfo & kCGBitmapByteOrderMask) {
        case kCGBitmapByteOrderDefault:
        case kCGBitmapByteOrder32Big: little = false; break;
        case kCGBitmapByteOrder32Little: little = true; break;
        default: return nullptr;
    }

    auto buffer = std::make_unique<CGContext::Buffer>();
    buffer->skipAlpha = skip;
    // Big-endian words store their components in reading order; little-endian ones reversed.
    int order[4];  // component index (A=0, R=1, G=2, B=3) of each byte in memory
    if (alphaFirst) {
        int big[4] = {0, 1, 2, 3};
        std::copy(big, big + 4, order);
    } else {
        int big[4] = {1, 2, 3, 0};
        std::copy(big, big + 4, order);
    }
    // Alpha first in little-endian words turns A, R, G, B into B, G, R, A in memory. The loop
    // below inverts that into at = {3, 2, 1, 0}: alpha in byte 3, blue in byte 0.
    if (little) std::reverse(order, order + 4);
    for (int byte = 0; byte < 4; ++byte) buffer->at[order[byte]] = byte;

    if (data) {
        buffer->data = static_cast<std::uint8_t*>(data);
        buffer->bytesPerRow = bytesPerRow;
    } else {
        buffer->bytesPerRow = bytesPerRow ? bytesPerRow : 4 * width;
        buffer->own.assign(buffer->bytesPerRow * height, 0);
        buffer->data = buffer->own.data();
    }

    // An RGB24 surface ignores the top byte, so a context that skips alpha stays opaque whatever
    // is drawn.
    cairo_surface_t* s = cairo_image_surface_create(skip ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, int(width),
                                                    int(height));
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    auto* c = new CGContext(s);
    c->buffer = std::move(buffer);
    // Has to come after the buffer is attached, as it reads through it.
    c->loadFromBuffer();
    // Core Graphics' own space: origin at the bottom left, y up.
    cairo_translate(c->cr, 0, double(height));
    // Applied after the translation, so user y lands on device row height - y: with a height of
    // 100, y = 0 is the bottom edge at 100 and y = 100 the top edge at 0.
    cairo_scale(c->cr, 1.0, -1.0);
    return c;
}

// Null for contexts of the UIKit stack, which have no buffer. Memory allocated by the context
// itself is valid only until its last release.
void* CGBitmapContextGetData(CGContextRef c) { return c && c->buffer ? c->buffer->data : nullptr; }

// Takes a snapshot: later drawing does not change the image. The copy is ARGB32 even for an RGB24
// context, whose pixels come out with full alpha.
CGImageRef CGBitmapContextCreateImage(CGContextRef c) {
    if (!c) return nullptr;
    cairo_surface_flush(c->surface());
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, c->width(), c->height());
    cairo_t* cr = cairo_create(copy);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, c->surface(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return std::make_shared<const CGImage>(copy);
}

CGContextRef CGContextRetain(CGContextRef c) {
    if (c) ++c->refs;
    return c;
}

void CGContextRelease(CGContextRef c) {
    // The last release also frees a buffer the context allocated for itself, but not one the
    // caller supplied.
    if (c && --c->refs == 0) delete c;
}

// --- state --------------------------------------------------------------------------------

void CGContextSaveGState(CGContextRef c) {
    if (!c) return;
    cairo_save(c->cr);
    c->saved.push_back(c->state);
}

void CGContextRestoreGState(CGContextRef c) {
    // A restore without a save is ignored. Passing it on would put the cairo_t into an error
    // state, after which it draws nothing more.
    if (!c || c->saved.empty()) return;
    cairo_restore(c->cr);
    // Also brings back the earlier mask and clears a degenerate flag set since the save.
    c->state = std::move(c->saved.back());
    c->saved.pop_back();
}

void CGContextTranslateCTM(CGContextRef c, CGFloat tx, CGFloat ty) {
    // Once degenerate, later transforms are skipped too, since no further scale could make up for
    // the refused one.
    if (!c || c->state.degenerate) return;
    if (!finite(tx) || !finite(ty)) {
        c->state.degenerate = true;
        return;
    }
    cairo_translate(c->cr, tx, ty);
}

void CGContextScaleCTM(CGContextRef c, CGFloat sx, CGFloat sy) {
    if (!c || c->state.degenerate) return;
    // cairo refuses a matrix without inverse for good; here it only stops drawing.
    if (!finite(sx) || !finite(sy) || sx == 0 || sy == 0) {
        c->state.degenerate = true;
        return;
    }
    cairo_scale(c->cr, sx, sy);
}

void CGContextSetBlendMode(CGContextRef c, CGBlendMode mode) {
    if (c) c->state.op = operatorFor(mode);
}

void CGContextSetFillColorWithColor(CGContextRef c, const CGColorRef& colour) {
    // An absent colour leaves the previous fill in place.
    if (c && colour.present) c->state.fill = colour;
}

// Only the alpha of the mask image counts, as it is drawn into an A8 surface. The rectangle is
// taken in the current user space and baked into device pixels, so later transforms do not move
// the clip.
void CGContextClipToMask(CGContextRef c, CGRect rect, const CGImageRef& mask) {
    if (!c || c->state.degenerate) return;
    // A new surface is made each time because saved states may share the old one. It starts at
    // zero, so a missing mask or an unusable rectangle clips everything away.
    SurfaceRef next = SurfaceRef::adopt(cairo_image_surface_create(CAIRO_FORMAT_A8, c->width(), c->height()));
    if (mask && usableRect(rect)) {
        cairo_t* mc = cairo_create(next.get());
        cairo_matrix_t ctm;
        cairo_get_matrix(c->cr, &ctm);
        cairo_set_matrix(mc, &ctm);
        placeImage(mc, rect, *mask);
        cairo_destroy(mc);
    }
    if (c->state.mask) {
        cairo_t* mc = cairo_create(next.get());
        // DEST_IN multiplies the new coverage by the old, so clips can only shrink: 0.5 within an
        // earlier 0.5 leaves 0.25.
        cairo_set_operator(mc, CAIRO_OPERATOR_DEST_IN);
        cairo_set_source_surface(mc, c->state.mask.get(), 0, 0);
        cairo_paint(mc);
        cairo_destroy(mc);
    }
    c->state.mask = std::move(next);
}

// --- drawing -------------------------------------------------------------------------------

void CGContextFillRect(CGContextRef c, CGRect rect) {
    if (!c || !usableRect(rect)) return;
    const CGColorRef& fill = c->state.fill;
    // A pattern colour can be set as the fill but is not painted here.
    if (fill.pattern) return;
    render(c, [&](cairo_t* cr) {
        cairo_set_source_rgba(cr, clamp01(fill.components[0]), clamp01(fill.components[1]),
                              clamp01(fill.components[2]), clamp01(fill.components[3]));
        cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
        cairo_fill(cr);
    });
}

void CGContextDrawImage(CGContextRef c, CGRect rect, const CGImageRef& image) {
    if (!c || !image || !usableRect(rect)) return;
    render(c, [&](cairo_t* cr) { placeImage(cr, rect, *image); });
}

// The callback gets the cairo_t with the context's transform and, when no mask is set, its blend
// mode. With a mask it draws into the temporary group. Changes to the cairo state last only for
// this call, provided the callback balances its own saves and restores.
void CGContextDrawWithCairo(CGContextRef c, const std::function<void(cairo_t*)>& draw) {
    if (!c || !draw) return;
    render(c, [&](cairo_t* cr) { draw(cr); });
}

// --- gradients -----------------------------------------------------------------------------

CGGradientRef CGGradientCreateWithColors(CGColorSpaceRef, const std::vector<CGColorRef>& colours,
                                         const CGFloat* locations) {
    if (colours.empty()) return nullptr;
    auto g = std::make_unique<CGGradient>();
    const std::size_t n = colours.size();
    for (std::size_t i = 0; i < n; ++i) {
        const CGColorRef& colour = colours[i];
        // One absent or pattern colour refuses the whole gradient; the unique_ptr frees what was
        // built so far.
        if (!colour.present || colour.pattern) return nullptr;
        CGGradient::Stop s{};
        // Without locations the colours are spread evenly, three of them at 0, 0.5 and 1. A single
        // colour is set to 0 separately, as the division would be 0 / 0. If given, locations must
        // hold one entry for each colour.
        s.location = locations ? clamp01(locations[i]) : n == 1 ? 0.0 : double(i) / double(n - 1);
        std::copy(colour.components, colour.components + 4, s.rgba);
        g->stops.push_back(s);
    }
    // Being stable matters for hard edges: red and then blue, both at 0.5, must keep that order,
    // or the colours on the two sides of the edge would swap.
    std::stable_sort(g->stops.begin(), g->stops.end(),
                     [](const CGGradient::Stop& a, const CGGradient::Stop& b) { return a.location < b.location; });
    return g.release();
}

CGGradientRef CGGradientRetain(CGGradientRef g) {
    if (g) ++g->refs;
    return g;
}

void CGGradientRelease(CGGradientRef g) {
    if (g && --g->refs == 0) delete g;
}

void CGContextDrawLinearGradient(CGContextRef c, CGGradientRef g, CGPoint start, CGPoint end,
                                 CGGradientDrawingOptions options) {
    if (!c || !g || c->state.degenerate) return;
    // Equal points give the gradient no direction, so nothing is drawn.
    if (!finite(start.x) || !finite(start.y) || !finite(end.x) || !finite(end.y) || start == end) return;
    cairo_pattern_t* p = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
    addStops(p, *g, options);
    paintPattern(c, p);
}

void CGContextDrawRadialGradient(CGContextRef c, CGGradientRef g, CGPoint startCenter, CGFloat startRadius,
                                 CGPoint endCenter, CGFloat endRadius, CGGradientDrawingOptions options) {
    if (!c || !g || c->state.degenerate) return;
    if (!finite(startCenter.x) || !finite(startCenter.y) || !finite(endCenter.x) || !finite(endCenter.y) ||
        !finite(startRadius) || !finite(endRadius) || startRadius < 0 || endRadius < 0)
        return;
    // Two identical circles leave no span for the colours to run across.
    if (startCenter == endCenter && startRadius == endRadius) return;
    cairo_pattern_t* p =
        cairo_pattern_create_radial(startCenter.x, startCenter.y, startRadius, endCenter.x, endCenter.y, endRadius);
    addStops(p, *g, options);
    paintPattern(c, p);
}

// --- UIKit image contexts --------------------------------------------------------------------

void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, CGFloat scale) {
    // Zero, negative, NaN and infinite scales all mean the main screen's scale.
    if (!(scale > 0) || !finite(scale)) scale = kMainScreenScale;
    ImageContextStack::Entry entry{nullptr, scale};
    if (size.width > 0 && size.height > 0 && finite(size.width) && finite(size.height)) {
        // A fraction of a pixel still takes a whole one; the small allowance
        // keeps 0.3 * 10 from becoming 4 pixels.
        double pw = std::ceil(size.width * scale - 1e-9);
        double ph = std::ceil(size.height * scale - 1e-9);
        // The sides are compared as doubles first, because converting a double too large for the
        // integer type is undefined. A size that rounds to zero pixels is refused by
        // acceptablePixels.
        if (pw <= double(kMaxSide) && ph <= double(kMaxSide) &&
            acceptablePixels(static_cast<std::int64_t>(pw), static_cast<std::int64_t>(ph))) {
            cairo_surface_t* s = cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32,
                                                            int(pw), int(ph));
            if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
                entry.context = new CGContext(s);
                // UIKit's space: origin at the top left, y down, in points.
                cairo_scale(entry.context->cr, scale, scale);
            } else {
                cairo_surface_destroy(s);
            }
        }
    }
    // Pushed even when no context could be made, so that the matching end call removes this entry
    // and not the one below it.
    imageContexts().entries.push_back(entry);
}

// One pixel per point, whatever the screen's scale.
void UIGraphicsBeginImageContext(CGSize size) { UIGraphicsBeginImageContextWithOptions(size, false, 1.0); }

// The stack keeps its reference; a caller who needs the context after the end call must retain it.
CGContextRef UIGraphicsGetCurrentContext() {
    auto& entries = imageContexts().entries;
    return entries.empty() ? nullptr : entries.back().context;
}

// Leaves the context on the stack, so drawing may go on and further images may be taken.
rt::Id UIGraphicsGetImageFromCurrentImageContext() {
    auto& entries = imageContexts().entries;
    if (entries.empty() || !entries.back().context) return nullptr;
    const ImageContextStack::Entry& top = entries.back();
    CGImageRef bitmap = CGBitmapContextCreateImage(top.context);
    // The size comes from the pixels and not from the size asked for: 10.25 points at a scale of 2
    // became 21 pixels, so the image reports 10.5 points.
    CGSize points{bitmap->width() / top.scale, bitmap->height() / top.scale};
    return ui::makeImage(std::move(bitmap), points, top.scale);
}

void UIGraphicsEndImageContext() {
    auto& entries = imageContexts().entries;
    if (entries.empty()) return;
    CGContextRef c = entries.back().context;
    entries.pop_back();
    // Does nothing for the null of a failed begin. A context retained elsewhere lives on after
    // leaving the stack.
    CGContextRelease(c);
}

}  // namespace cg
