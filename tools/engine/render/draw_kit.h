// Small helpers shared by the drawers of bars, tables and modal items: finding
// a view's ancestors by class, reading a label's text style, and the fixed
// colours the platform draws with where a view has no colour of its own.
#pragma once

#include <string>
#include <string_view>

#include "platform/host/process.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/views/view.h"
#include "tools/engine/render/renderer.h"

namespace render::kit {

// The platform's fixed colours (8-bit components as the platform gives them).
inline constexpr RGBA rgb8(int r, int g, int b, double a = 1.0) { return RGBA{r / 255.0, g / 255.0, b / 255.0, a}; }
inline constexpr RGBA kBarGrey = rgb8(247, 247, 247);        // a bar without a bar tint
inline constexpr RGBA kSearchBarGrey = rgb8(201, 201, 206);  // a search bar without one
inline constexpr RGBA kHairline = RGBA{0, 0, 0, 0.3};        // the shadow line of a bar
inline constexpr RGBA kUnselectedGrey = rgb8(146, 146, 146);
inline constexpr RGBA kSeparatorGrey = rgb8(200, 199, 204);
inline constexpr RGBA kPlaceholderGrey = rgb8(142, 142, 147);
inline constexpr RGBA kBlack = RGBA{0, 0, 0, 1};
inline constexpr RGBA kWhite = RGBA{1, 1, 1, 1};
// How opaque a translucent bar's tint is drawn: the blur behind it is not
// drawn, so what shows through is a little of the view below.
inline constexpr double kTranslucentBarAlpha = 0.94;
// Separators start this far in from the left edge of a cell.
inline constexpr double kSeparatorInset = 15;
// Hairlines are one pixel at the device's scale 2.
inline constexpr double kHairlineWidth = 0.5;

inline RGBA withAlpha(RGBA c, double a) {
    c.a *= a;
    return c;
}

// The colour of a UIColor, or the fallback for nil (or a pattern colour).
inline RGBA colourOr(rt::id colour, const RGBA& fallback) { return rgbaOf(colour).value_or(fallback); }

// The platform's class of this name in the object's process; null when the
// process has none (a class of that name that the app defines itself is not
// the one the drawers know).
inline rt::Class classNamed(rt::id anyObject, std::string_view name) {
    return anyObject ? platform::Process::of(anyObject).platformClass(name) : nullptr;
}

inline bool isKind(rt::id object, std::string_view className) {
    rt::Class cls = classNamed(object, className);
    return cls && msg::isKindOfClass(object, cls);
}

// The nearest ancestor (the view itself excluded) of that class, asked by
// superview sends; null when there is none within a reasonable depth.
inline rt::Id ancestorOfKind(rt::id view, std::string_view className) {
    rt::Class cls = classNamed(view, className);
    if (!cls) return {};
    rt::Id v = msg::superview(view);
    for (int depth = 0; v && depth < 64; ++depth, v = msg::superview(v))
        if (msg::isKindOfClass(v, cls)) return v;
    return {};
}

// The style a label's font and alignment ask for (sizes in points), with the
// given size when the label has no font.
inline TextStyle labelStyle(rt::id label, double defaultSize, bool defaultBold = false) {
    TextStyle style{defaultSize, defaultBold, TextStyle::Align::Left};
    if (rt::Id font = msg::font(label); answers(font, msg::pointSize)) {
        const double size = msg::pointSize(font);
        if (size > 0) style.size = size;
        const std::string name = msg::fontName(font).value_or("");
        style.bold = name.find("Bold") != std::string::npos || name.find("Medium") != std::string::npos;
    }
    switch (msg::textAlignment(label)) {
        case 1:
            style.align = TextStyle::Align::Centre;
            break;  // NSTextAlignmentCenter
        case 2:
            style.align = TextStyle::Align::Right;
            break;  // NSTextAlignmentRight
        default:
            break;
    }
    return style;
}

// What a label shows: its attributed text's string when it has one, else its text.
inline std::string labelText(rt::id label) {
    if (ns::AttrStr attributed = msg::attributedText(label)) return attributed->string();
    return msg::text(label).value_or("");
}

// A horizontal hairline across rect's width at y.
inline void hairline(Painter& p, double x0, double x1, double y, const RGBA& colour) {
    p.fill(cg::CGRectMake(x0, y, x1 - x0, kHairlineWidth), colour);
}

}  // namespace render::kit
