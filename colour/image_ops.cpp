#include "colour/image_ops.h"

#include <cstdint>
#include <vector>

#include "platform/uikit/drawing/cgcontext.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/images/uiimage.h"

namespace colour {

rt::Id averageColor(rt::id image) {
    if (!image) return nullptr;
    // One pixel: R, G, B, A bytes, alpha premultiplied, starting transparent black.
    std::uint8_t rgba[4] = {0, 0, 0, 0};
    cg::CGColorSpaceRef space = cg::CGColorSpaceCreateDeviceRGB();
    cg::CGContextRef context = cg::CGBitmapContextCreate(rgba, 1, 1, 8, 4, space,
                                                         cg::kCGImageAlphaPremultipliedLast | cg::kCGBitmapByteOrder32Big);
    // The whole image scaled into the one pixel: the drawing's area average does the work.
    cg::CGContextDrawImage(context, cg::CGRectMake(0, 0, 1, 1), msg::CGImage(image));
    cg::CGColorSpaceRelease(space);
    cg::CGContextRelease(context);

    const double r = rgba[0], g = rgba[1], b = rgba[2], a = rgba[3];
    if (a > 0) {
        const double m = (a / 255.0) / 255.0;
        return msg::colorWithRed_green_blue_alpha(ui::UIColorClass(), r * m, g * m, b * m, a / 255.0);
    }
    return msg::colorWithRed_green_blue_alpha(ui::UIColorClass(), r / 255.0, g / 255.0, b / 255.0, 0.0);
}

rt::Id colorWithColor(rt::id image, rt::id colour) {
    if (!image) return nullptr;
    const cg::CGSize size = msg::size(image);
    cg::UIGraphicsBeginImageContextWithOptions(size, false, msg::scale(image));
    cg::CGContextRef context = cg::UIGraphicsGetCurrentContext();
    // UIKit's context is y down; the mask is placed the Core Graphics way, so
    // flipping to y up keeps it upright.
    cg::CGContextTranslateCTM(context, 0, size.height);
    cg::CGContextScaleCTM(context, 1.0, -1.0);
    cg::CGContextSetBlendMode(context, cg::kCGBlendModeNormal);

    cg::CGColorSpaceRef space = cg::CGColorSpaceCreateDeviceRGB();
    // A gradient from the colour to itself. The list is built the way a nil-
    // terminated array literal is: a nil colour has no CGColor and leaves it empty.
    std::vector<cg::CGColorRef> colours;
    cg::CGColorRef cgColour = msg::CGColor(colour);
    if (cgColour.present) colours = {cgColour, cgColour};
    cg::CGGradientRef gradient = cg::CGGradientCreateWithColors(space, colours, nullptr);

    const cg::CGRect rect = cg::CGRectMake(0, 0, size.width, size.height);
    cg::CGContextClipToMask(context, rect, msg::CGImage(image));
    cg::CGContextDrawLinearGradient(context, gradient, cg::CGPoint{0, 0}, cg::CGPoint{0, size.height}, 0);

    rt::Id result = cg::UIGraphicsGetImageFromCurrentImageContext();
    cg::UIGraphicsEndImageContext();
    cg::CGGradientRelease(gradient);
    cg::CGColorSpaceRelease(space);
    return result;
}

}  // namespace colour
