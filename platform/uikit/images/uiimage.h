// The platform image class UIImage (size in points, scale, bitmap possibly
// absent, cap insets, alignment-rectangle insets, rendering mode), its bitmap
// (the CGImage), and UIKit's image contexts, drawn with cairo.
#pragma once

#include <cairo.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/files.h"
#include "platform/runtime/runtime.h"
#include "platform/uikit/drawing/geometry.h"
#include "platform/uikit/images/messages.h"

namespace cg {

// A bitmap: premultiplied ARGB32 pixels (cairo's image surface format).
// Shared by the images derived from one another; never changed once made.
class CGImage {
public:
    // Takes over a cairo image surface; one of another pixel format is
    // converted to ARGB32. Throws rt::ProgrammingError for a surface in error.
    explicit CGImage(cairo_surface_t* surface);
    ~CGImage();
    CGImage(const CGImage&) = delete;
    CGImage& operator=(const CGImage&) = delete;
    int width() const;
    int height() const;
    cairo_surface_t* surface() const { return surface_; }
    // Straight (unpremultiplied) RGBA bytes of one pixel, for tests and tools.
    std::array<std::uint8_t, 4> pixelRGBA(int x, int y) const;

private:
    cairo_surface_t* surface_;
};

}  // namespace cg

namespace ui {

enum class UIImageRenderingMode { Automatic = 0, AlwaysOriginal = 1, AlwaysTemplate = 2 };

struct UIImageStorage : rt::Object {
    cg::CGSize size;  // points
    double scale = 1.0;
    cg::CGImageRef bitmap;  // may be absent
    cg::UIEdgeInsets capInsets;
    cg::UIEdgeInsets alignmentRectInsets;
    UIImageRenderingMode renderingMode = UIImageRenderingMode::Automatic;
};

}  // namespace ui

namespace ui {

void registerUIImage(rt::Runtime& rt);

// A new UIImage of the current process over a bitmap (null for an image without one).
rt::Id makeImage(cg::CGImageRef bitmap, cg::CGSize sizeInPoints, double scale = 1.0);

// Decoding refuses images of more pixels than this (a header may claim anything).
inline constexpr std::int64_t kMaxDecodedPixels = std::int64_t{1} << 26;

// PNG files (host paths) and JPEG data, through cairo and libjpeg-turbo.
// A file named "name@2x.png" (or @3x) is an image of scale 2 (3), as on the device.
// Null when the file cannot be read (why, when given, tells why; None when it
// was read but is no image). Files are read bounded, regular files only; with
// within, only a file that lies inside that folder when opened.
rt::Id imageWithContentsOfFile(const std::filesystem::path& hostFile, ns::ReadError* why = nullptr,
                               const std::filesystem::path* within = nullptr);
// Appends the PNG file of an ARGB32 or RGB24 cairo image surface to out (as
// writePNG writes it): 8-bit RGBA with the premultiplication undone, or RGB
// when no pixel has any transparency. False for other formats and on failure.
// Fastest: run-length compression only, for pictures sent at once and not kept.
enum class PngEffort { Fast, Fastest };
bool encodePNG(cairo_surface_t* surface, std::string& out, PngEffort effort = PngEffort::Fast);
// Writes the bitmap as PNG, atomically; NO for an image without a bitmap or a write error.
bool writePNG(rt::id image, const std::filesystem::path& hostFile);
// The same for a cairo image surface; NO for a null surface or a write error.
// sync as for ns::writeFileHost.
bool writePNG(cairo_surface_t* surface, const std::filesystem::path& hostFile,
              ns::WriteSync sync = ns::WriteSync::Durable);
// UIImageJPEGRepresentation: quality in 0..1; empty for an image without a bitmap.
std::vector<std::uint8_t> UIImageJPEGRepresentation(rt::id image, double quality);
// -[UIImage initWithData:]: PNG or JPEG bytes; null when undecodable.
rt::Id imageWithData(const std::vector<std::uint8_t>& data);

}  // namespace ui
