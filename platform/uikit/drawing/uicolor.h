// The platform colour class UIColor: RGB, HSB, greyscale and pattern forms,
// immutable, components kept as built (not clamped). A class of the runtime, so
// that later code can send it messages and replace its class methods.
//
// Conversions between the forms compute with the stored components as they are,
// in or out of 0..1, and clamp nothing:
//  - getRed:green:blue:alpha: answers YES for RGB (as stored), HSB (the standard
//    HSV-to-RGB conversion; the hue is taken modulo 1, a hue that is not a finite
//    number reads as 0; saturation above 1 or brightness above 1 give components
//    below 0 or above 1) and greyscale (red = green = blue = white).
//  - getHue:saturation:brightness:alpha: answers YES for RGB (the standard
//    RGB-to-HSV conversion, hue in 0..1, hue and saturation 0 for a grey), HSB (as
//    stored) and greyscale (hue 0, saturation 0, brightness = white).
//  - getWhite:alpha: answers YES for greyscale only.
//  - A pattern colour answers NO to all three and leaves the outputs untouched.
// colorWithAlphaComponent: keeps the form. The class colours (clearColor,
// whiteColor, ...) are one shared object each per process, so identity tests work.
// isEqual: holds for the same form with equal components (and, for patterns,
// the same image object). colorWithPatternImage: answers nil for a nil image.
// CGColor answers the RGBA components, or for a pattern colour its image and no
// components.
#pragma once

#include "platform/runtime/runtime.h"
#include "platform/uikit/drawing/geometry.h"
#include "platform/uikit/drawing/messages.h"

namespace ui {

enum class ColorSpace { RGB, HSB, White, Pattern };

struct UIColorStorage : rt::Object {
    ColorSpace space = ColorSpace::RGB;
    double c[4] = {0, 0, 0, 0};  // RGB: r g b a; HSB: h s b a; White: w a - -; Pattern: - - - a
    rt::Id patternImage;
};

}  // namespace ui

namespace ui {

// Registers UIColor in a runtime (part of every UI process's classes).
void registerUIColor(rt::Runtime& rt);

// Shorthands that send the class messages to UIColor of the current process.
rt::Id rgba(double r, double g, double b, double a = 1.0);
rt::Id hsba(double h, double s, double b, double a = 1.0);
rt::Id white(double w, double a = 1.0);
rt::Id clearColor();
rt::Id whiteColor();
rt::Id blackColor();
rt::Id grayColor();
rt::Id lightGrayColor();
rt::Id darkGrayColor();
// A pattern colour over an image object; null for a null image.
rt::Id patternColor(rt::id image);
// UIColor of the process an object belongs to (the current process for null),
// resolved once per process; null in a process without UIKit. The one way code
// reaches the class.
rt::Class UIColorClass(rt::id of = nullptr);

}  // namespace ui
