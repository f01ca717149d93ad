// Core Graphics drawing and UIKit's image contexts, drawn with cairo under the
// device's names and coordinate conventions.
//
// Coordinates: a bitmap context (CGBitmapContextCreate) has CG's own user space,
// origin at the bottom left, y up, one unit per pixel; the first row of its
// buffer is the top row of the picture. A UIKit image context
// (UIGraphicsBeginImageContextWithOptions) is flipped to UIKit's space: origin
// at the top left, y down, one unit per point. CGContextDrawImage and
// CGContextClipToMask always put the image's top row at the rectangle's
// maximum y, so an image drawn into a UIKit context without a flip comes out
// upside down, exactly as on the device.
//
// Every function accepts a null context and then does nothing (or answers
// null), as Core Graphics does.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/runtime/runtime.h"
#include "platform/uikit/drawing/geometry.h"

namespace cg {

struct CGColorSpace;
using CGColorSpaceRef = CGColorSpace*;
class CGContext;
using CGContextRef = CGContext*;
struct CGGradient;
using CGGradientRef = CGGradient*;

// --- colour spaces: tokens, device RGB is the only space ----------------------

CGColorSpaceRef CGColorSpaceCreateDeviceRGB();
void CGColorSpaceRelease(CGColorSpaceRef space);

// --- bitmap contexts -------------------------------------------------------------

using CGBitmapInfo = std::uint32_t;
enum : CGBitmapInfo {
    kCGImageAlphaNone = 0,
    kCGImageAlphaPremultipliedLast = 1,
    kCGImageAlphaPremultipliedFirst = 2,
    kCGImageAlphaLast = 3,
    kCGImageAlphaFirst = 4,
    kCGImageAlphaNoneSkipLast = 5,
    kCGImageAlphaNoneSkipFirst = 6,
    kCGImageAlphaOnly = 7,
    kCGBitmapAlphaInfoMask = 0x1F,
    kCGBitmapByteOrderMask = 0x7000,
    kCGBitmapByteOrderDefault = 0,
    kCGBitmapByteOrder16Little = 1 << 12,
    kCGBitmapByteOrder32Little = 2 << 12,
    kCGBitmapByteOrder16Big = 3 << 12,
    kCGBitmapByteOrder32Big = 4 << 12,
};

// A context drawing into data (bytesPerRow bytes per row, top row first), or
// into a buffer of its own when data is null (bytesPerRow 0 then picks the
// smallest). Supported: 8 bits per component, four bytes per pixel, alpha
// premultiplied first or last, or skipped first or last (opaque), byte order
// default (= 32-bit big-endian), 32-bit big- or little-endian. The buffer's
// content is what the drawing starts from, and it holds the picture after every
// drawing call. Other parameters, a null colour space, a zero or oversized
// width or height answer null, as on the device.
CGContextRef CGBitmapContextCreate(void* data, std::size_t width, std::size_t height, std::size_t bitsPerComponent,
                                   std::size_t bytesPerRow, CGColorSpaceRef space, CGBitmapInfo bitmapInfo);
// The buffer the context draws into; null for a UIKit image context.
void* CGBitmapContextGetData(CGContextRef c);
// A snapshot of the context's pixels (upright: first row = top row).
CGImageRef CGBitmapContextCreateImage(CGContextRef c);

CGContextRef CGContextRetain(CGContextRef c);
void CGContextRelease(CGContextRef c);

// --- graphics state ----------------------------------------------------------------

// Saves and restores the CTM, clip (including masks), fill colour and blend mode.
void CGContextSaveGState(CGContextRef c);
void CGContextRestoreGState(CGContextRef c);

void CGContextTranslateCTM(CGContextRef c, CGFloat tx, CGFloat ty);
// A zero or non-finite factor makes the space degenerate: nothing is drawn
// until the state that was in effect before is restored.
void CGContextScaleCTM(CGContextRef c, CGFloat sx, CGFloat sy);

enum CGBlendMode : int {
    kCGBlendModeNormal = 0,
    kCGBlendModeMultiply,
    kCGBlendModeScreen,
    kCGBlendModeOverlay,
    kCGBlendModeDarken,
    kCGBlendModeLighten,
    kCGBlendModeColorDodge,
    kCGBlendModeColorBurn,
    kCGBlendModeSoftLight,
    kCGBlendModeHardLight,
    kCGBlendModeDifference,
    kCGBlendModeExclusion,
    kCGBlendModeHue,
    kCGBlendModeSaturation,
    kCGBlendModeColor,
    kCGBlendModeLuminosity,
    kCGBlendModeClear,
    kCGBlendModeCopy,
    kCGBlendModeSourceIn,
    kCGBlendModeSourceOut,
    kCGBlendModeSourceAtop,
    kCGBlendModeDestinationOver,
    kCGBlendModeDestinationIn,
    kCGBlendModeDestinationOut,
    kCGBlendModeDestinationAtop,
    kCGBlendModeXOR,
    kCGBlendModePlusDarker,
    kCGBlendModePlusLighter,
};
// Plus-darker, which cairo lacks, and modes outside the list draw as normal.
void CGContextSetBlendMode(CGContextRef c, CGBlendMode mode);
inline void CGContextSetBlendMode(CGContextRef c, int mode) { CGContextSetBlendMode(c, static_cast<CGBlendMode>(mode)); }

// Components are clamped to 0..1 when drawn. An absent colour leaves the fill
// colour unchanged; a pattern colour fills nothing (no pattern drawing here).
void CGContextSetFillColorWithColor(CGContextRef c, const CGColorRef& colour);

// Intersects the clip with the image's alpha, the image placed in rect as
// CGContextDrawImage places it. Outside rect nothing is drawn afterwards; a
// null image (no bitmap) clips everything away.
void CGContextClipToMask(CGContextRef c, CGRect rect, const CGImageRef& mask);

// --- drawing -------------------------------------------------------------------------

void CGContextFillRect(CGContextRef c, CGRect rect);
// Draws the image scaled into rect, its top row at rect's maximum y. Scaling
// down averages the covered pixels (an area average at any ratio). A null
// image draws nothing.
void CGContextDrawImage(CGContextRef c, CGRect rect, const CGImageRef& image);
// Runs a drawing of the platform's own (the text of platform/uikit/drawing/string_drawing.h)
// with cairo in the context's user space, under its blend mode and clip mask.
void CGContextDrawWithCairo(CGContextRef c, const std::function<void(cairo_t*)>& draw);

// --- gradients -------------------------------------------------------------------------

// colours at locations in 0..1 (null: evenly spaced from 0 to 1). An empty
// list, an absent colour or a pattern colour gives no gradient (null).
CGGradientRef CGGradientCreateWithColors(CGColorSpaceRef space, const std::vector<CGColorRef>& colours,
                                         const CGFloat* locations);
CGGradientRef CGGradientRetain(CGGradientRef g);
void CGGradientRelease(CGGradientRef g);

using CGGradientDrawingOptions = std::uint32_t;
enum : CGGradientDrawingOptions {
    kCGGradientDrawsBeforeStartLocation = 1,
    kCGGradientDrawsAfterEndLocation = 2,
};
// Fills the clip with the gradient between the lines through start and end
// perpendicular to them; beyond them only when the options say so. A null
// gradient draws nothing.
void CGContextDrawLinearGradient(CGContextRef c, CGGradientRef g, CGPoint start, CGPoint end,
                                 CGGradientDrawingOptions options);
// The circles from (startCenter, startRadius) to (endCenter, endRadius);
// beyond them only when the options say so.
void CGContextDrawRadialGradient(CGContextRef c, CGGradientRef g, CGPoint startCenter, CGFloat startRadius,
                                 CGPoint endCenter, CGFloat endRadius, CGGradientDrawingOptions options);

// --- UIKit image contexts (per process) ------------------------------------------------

// The scale a scale of 0 stands for: the main screen's, a Retina screen here.
inline constexpr CGFloat kMainScreenScale = 2.0;

// Pushes a context of size points at scale pixels per point (0, negative or
// non-finite: the main screen's scale) onto the current process's stack, y
// down from the top left. Transparent unless opaque, then black and without
// alpha. A size without area (or too big to allocate) pushes an empty entry:
// the current context and its image are then null, and the matching end pops it.
void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, CGFloat scale);
// Not opaque, scale 1.
void UIGraphicsBeginImageContext(CGSize size);
// The context on top of the stack (borrowed), null when none.
CGContextRef UIGraphicsGetCurrentContext();
// An image of the top context's pixels, of its size and scale; null when none.
rt::Id UIGraphicsGetImageFromCurrentImageContext();
// Pops the top context; does nothing on an empty stack.
void UIGraphicsEndImageContext();

}  // namespace cg
