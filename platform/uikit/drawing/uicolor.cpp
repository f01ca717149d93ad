/*
 * Implements colour objects that keep their components in the form they were built in and convert
 * only when asked. The functions in the unnamed namespace are the method bodies, which
 * registerUIColor binds to their selectors. The shorthands at the end send those class messages
 * instead of building objects directly, so a replaced class method takes effect for them too.
 * Registration therefore has to come before their use. The class greys live in per-process slots
 * and are shared by all callers.
 */
#include "platform/uikit/drawing/uicolor.h"

#include <cmath>
#include <string>

#include "platform/host/process.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"

namespace ui {

namespace {

using rt::Class;
using rt::Id;
using rt::id;
using rt::SEL;

// The one place where colours are created. The meaning of c0 to c3 depends on the form, and
// callers pass 0 for unused slots, which isEqualColor relies on because it compares all four.
Id makeColor(id cls, ColorSpace space, double c0, double c1, double c2, double c3) {
    Id obj = static_cast<Class>(cls)->createInstance();
    auto& s = rt::as<UIColorStorage>(obj);
    s.space = space;
    s.c[0] = c0;
    s.c[1] = c1;
    s.c[2] = c2;
    s.c[3] = c3;
    return obj;
}

// Greyscale keeps its alpha in slot 1, the other forms in slot 3.
double alphaOf(const UIColorStorage& s) { return s.space == ColorSpace::White ? s.c[1] : s.c[3]; }

// Standard HSV to RGB (hexcone model), hue in turns.
void hsvToRgb(double h, double sat, double v, double& r, double& g, double& b) {
    // Subtracting the floor wraps in both directions: 1.25 and -0.75 both become 0.25. An infinite
    // or NaN hue must not reach the cast to int below, which would be undefined.
    double turn = std::isfinite(h) ? h - std::floor(h) : 0.0;
    double h6 = turn * 6.0;
    int sector = static_cast<int>(h6);
    if (sector >= 6) {  // a hue a hair below a whole turn rounds up to 6
        sector = 0;
        h6 = 0.0;
    }
    // f is the position within the sector, p the lowest component, q the falling and t the rising
    // one. Hue 0.25 with saturation and brightness 1 gives h6 1.5, sector 1, f 0.5, and so red
    // 0.5, green 1, blue 0.
    double f = h6 - sector;
    double p = v * (1.0 - sat);
    double q = v * (1.0 - sat * f);
    double t = v * (1.0 - sat * (1.0 - f));
    switch (sector) {
        case 0: r = v, g = t, b = p; break;
        case 1: r = q, g = v, b = p; break;
        case 2: r = p, g = v, b = t; break;
        case 3: r = p, g = q, b = v; break;
        case 4: r = t, g = p, b = v; break;
        default: r = v, g = p, b = q; break;
    }
}

// Standard RGB to HSV, hue in turns (0..1), hue and saturation 0 for a grey.
void rgbToHsv(double r, double g, double b, double& h, double& sat, double& v) {
    double mx = std::fmax(r, std::fmax(g, b));
    double mn = std::fmin(r, std::fmin(g, b));
    double delta = mx - mn;
    v = mx;
    // Guards the division for black, whose largest component is 0.
    sat = mx != 0.0 ? delta / mx : 0.0;
    // A grey has no hue, and the divisions below would be 0 by 0.
    if (delta == 0.0) {
        h = 0.0;
        return;
    }
    double h6;
    // The exact comparison works because mx is a copy of one of the components. The largest one
    // picks the third of the colour circle: 0.5, 1, 0 has green largest, so h6 is 2 - 0.5 = 1.5
    // and the hue 0.25.
    if (mx == r)
        h6 = (g - b) / delta;
    else if (mx == g)
        h6 = 2.0 + (b - r) / delta;
    else
        h6 = 4.0 + (r - g) / delta;
    h = h6 / 6.0;
    // Negative when red is largest and blue exceeds green: 1, 0, 0.5 gives h6 -0.5, a hue of about
    // -0.083, which wraps to 0.917.
    if (h < 0.0) h += 1.0;
}

bool getRGBA(id self, SEL, double* r, double* g, double* b, double* a) {
    const auto& s = rt::as<UIColorStorage>(self);
    // Results are gathered here first, so a pattern colour can return before any output is
    // touched.
    double out[4] = {0, 0, 0, 0};
    switch (s.space) {
        case ColorSpace::RGB: out[0] = s.c[0], out[1] = s.c[1], out[2] = s.c[2]; break;
        case ColorSpace::HSB: hsvToRgb(s.c[0], s.c[1], s.c[2], out[0], out[1], out[2]); break;
        case ColorSpace::White: out[0] = out[1] = out[2] = s.c[0]; break;
        case ColorSpace::Pattern: return false;
    }
    out[3] = alphaOf(s);
    if (r) *r = out[0];
    if (g) *g = out[1];
    if (b) *b = out[2];
    if (a) *a = out[3];
    return true;
}

// An HSB colour answers its stored hue without wrapping it, so 1.25 comes back as 1.25, while a
// hue computed from ordinary RGB components lies in 0..1.
bool getHSBA(id self, SEL, double* h, double* sat, double* bri, double* a) {
    const auto& s = rt::as<UIColorStorage>(self);
    double out[4] = {0, 0, 0, 0};
    switch (s.space) {
        case ColorSpace::RGB: rgbToHsv(s.c[0], s.c[1], s.c[2], out[0], out[1], out[2]); break;
        case ColorSpace::HSB: out[0] = s.c[0], out[1] = s.c[1], out[2] = s.c[2]; break;
        case ColorSpace::White: out[0] = 0.0, out[1] = 0.0, out[2] = s.c[0]; break;
        case ColorSpace::Pattern: return false;
    }
    out[3] = alphaOf(s);
    if (h) *h = out[0];
    if (sat) *sat = out[1];
    if (bri) *bri = out[2];
    if (a) *a = out[3];
    return true;
}

bool getWA(id self, SEL, double* w, double* a) {
    const auto& s = rt::as<UIColorStorage>(self);
    if (s.space != ColorSpace::White) return false;
    if (w) *w = s.c[0];
    if (a) *a = s.c[1];
    return true;
}

// Works on a copy because colours are shared: changing the receiver would alter, say, the
// process's one whiteColor for everybody. The copy gets the receiver's own class.
Id withAlpha(id self, SEL, double alpha) {
    const auto& s = rt::as<UIColorStorage>(self);
    Id copy = makeColor(self->isa(), s.space, s.c[0], s.c[1], s.c[2], s.c[3]);
    auto& c = rt::as<UIColorStorage>(copy);
    (s.space == ColorSpace::White ? c.c[1] : c.c[3]) = alpha;
    // makeColor does not take an image, so a pattern has to be carried over separately.
    c.patternImage = s.patternImage;
    return copy;
}

cg::CGColorRef cgColor(id self, SEL) {
    const auto& s = rt::as<UIColorStorage>(self);
    cg::CGColorRef ref;
    ref.present = true;
    if (s.space == ColorSpace::Pattern)
        ref.pattern = s.patternImage;
    else
        getRGBA(self, nullptr, &ref.components[0], &ref.components[1], &ref.components[2], &ref.components[3]);
    return ref;
}

// The form counts, not the look: white 1 and RGB 1, 1, 1 are unequal. Components are compared
// exactly, without tolerance, and a NaN makes two separate objects unequal.
bool isEqualColor(id self, SEL, id other) {
    if (self == other) return true;
    const auto* o = rt::asOrNull<UIColorStorage>(other);
    if (!o) return false;
    const auto& s = rt::as<UIColorStorage>(self);
    if (s.space != o->space || s.patternImage.get() != o->patternImage.get()) return false;
    for (int i = 0; i < 4; ++i)
        if (s.c[i] != o->c[i]) return false;
    return true;
}

// A class colour: one greyscale object per process, made on first use.
template <int WhiteNum, int WhiteDen, int Alpha>
Id sharedGrey(id cls, SEL cmd) {
    // The slot belongs to the process whose runtime holds the class, and only a runtime without an
    // owner falls back to the current process. The owner must be a Process, as the cast does not
    // check.
    auto* owner = static_cast<platform::Process*>(rt::runtimeOf(cls).owner());
    platform::Process& process = owner ? *owner : platform::Process::current();
    // The selector is part of the key, which keeps clearColor and blackColor apart although both
    // have white 0. slot is a reference, so the assignment below stores the object for later
    // calls.
    Id& slot = process.singleton(std::string("UIColor.") + rt::sel_getName(cmd));
    // The conversion to double comes before the division: 2 and 3 give 0.667, where integer
    // division would give 0.
    if (!slot) slot = makeColor(cls, ColorSpace::White, double(WhiteNum) / WhiteDen, Alpha, 0, 0);
    return slot;
}

const rt::CachedClass kUIColor{"UIColor"};

}  // namespace

void registerUIColor(rt::Runtime& rt) {
    rt::ClassBuilder::withStorage<UIColorStorage>(rt, "UIColor", "NSObject")
        .classMethod(msg::colorWithRed_green_blue_alpha,
                     [](id cls, SEL, double r, double g, double b, double a) {
                         return makeColor(cls, ColorSpace::RGB, r, g, b, a);
                     })
        .classMethod(msg::colorWithHue_saturation_brightness_alpha,
                     [](id cls, SEL, double h, double s, double b, double a) {
                         return makeColor(cls, ColorSpace::HSB, h, s, b, a);
                     })
        .classMethod(msg::colorWithWhite_alpha,
                     [](id cls, SEL, double w, double a) { return makeColor(cls, ColorSpace::White, w, a, 0, 0); })
        .classMethod(msg::colorWithPatternImage,
                     [](id cls, SEL, id image) -> Id {
                         if (!image) return nullptr;
                         // Alpha 1 goes into slot 3, where alphaOf and withAlpha expect it for
                         // this form.
                         Id colour = makeColor(cls, ColorSpace::Pattern, 0, 0, 0, 1.0);
                         rt::as<UIColorStorage>(colour).patternImage = image;
                         return colour;
                     })
        .classMethod(msg::clearColor, sharedGrey<0, 1, 0>)
        .classMethod(msg::whiteColor, sharedGrey<1, 1, 1>)
        .classMethod(msg::blackColor, sharedGrey<0, 1, 1>)
        .classMethod(msg::grayColor, sharedGrey<1, 2, 1>)
        .classMethod(msg::lightGrayColor, sharedGrey<2, 3, 1>)
        .classMethod(msg::darkGrayColor, sharedGrey<1, 3, 1>)
        .method(msg::colorWithAlphaComponent, withAlpha)
        .method(msg::getRed_green_blue_alpha, getRGBA)
        .method(msg::getHue_saturation_brightness_alpha, getHSBA)
        .method(msg::getWhite_alpha, getWA)
        .method(msg::CGColor, cgColor)
        .method(msg::isEqual, isEqualColor);
}

// An object from another process leads to that process's class, not the current one's.
Class UIColorClass(id of) { return of ? kUIColor.in(rt::runtimeOf(of)) : kUIColor.get(); }

Id rgba(double r, double g, double b, double a) { return msg::colorWithRed_green_blue_alpha(UIColorClass(), r, g, b, a); }
Id hsba(double h, double s, double b, double a) {
    return msg::colorWithHue_saturation_brightness_alpha(UIColorClass(), h, s, b, a);
}
Id white(double w, double a) { return msg::colorWithWhite_alpha(UIColorClass(), w, a); }
// These take no components and answer the shared object, so repeated calls in one process give the
// same pointer, unlike rgba, hsba and white, which build a new colour each time.
Id clearColor() { return msg::clearColor(UIColorClass()); }
Id whiteColor() { return msg::whiteColor(UIColorClass()); }
Id blackColor() { return msg::blackColor(UIColorClass()); }
Id grayColor() { return msg::grayColor(UIColorClass()); }
Id lightGrayColor() { return msg::lightGrayColor(UIColorClass()); }
Id darkGrayColor() { return msg::darkGrayColor(UIColorClass()); }
Id patternColor(id image) { return msg::colorWithPatternImage(UIColorClass(), image); }

}  // namespace ui
