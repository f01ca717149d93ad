// Core Graphics values: points, sizes, rectangles, edge insets, and the colour
// and image references that messages pass.
#pragma once

#include <memory>

#include "platform/runtime/runtime.h"

namespace cg {

using CGFloat = double;

struct CGPoint {
    CGFloat x = 0, y = 0;
    bool operator==(const CGPoint&) const = default;
};
struct CGSize {
    CGFloat width = 0, height = 0;
    bool operator==(const CGSize&) const = default;
};
struct CGRect {
    CGPoint origin;
    CGSize size;
    bool operator==(const CGRect&) const = default;
};
struct UIEdgeInsets {
    CGFloat top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const UIEdgeInsets&) const = default;
};

inline CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat w, CGFloat h) { return CGRect{{x, y}, {w, h}}; }
inline constexpr CGRect CGRectZero{};

// Instance variables of rectangle and point type hold four or two doubles.
inline rt::Rect4 toRect4(const CGRect& r) { return rt::Rect4{{r.origin.x, r.origin.y, r.size.width, r.size.height}}; }
inline CGRect rectFrom(const rt::Rect4& v) { return CGRectMake(v.v[0], v.v[1], v.v[2], v.v[3]); }
inline rt::Rect4 toRect4(const CGPoint& p) { return rt::Rect4{{p.x, p.y, 0, 0}}; }
inline CGPoint pointFrom(const rt::Rect4& v) { return CGPoint{v.v[0], v.v[1]}; }

// A CGColorRef as the rules use it: absent for a nil colour; a pattern colour
// carries its image and no components.
struct CGColorRef {
    bool present = false;
    double components[4] = {0, 0, 0, 0};  // red, green, blue, alpha
    rt::Id pattern;
};
// The pattern of a pattern colour's CGColor, null otherwise.
inline rt::id CGColorGetPattern(const CGColorRef& c) { return c.pattern.get(); }

// A bitmap (platform/uikit/images/uiimage.h), shared by the images derived from one another.
class CGImage;
using CGImageRef = std::shared_ptr<const CGImage>;

}  // namespace cg
