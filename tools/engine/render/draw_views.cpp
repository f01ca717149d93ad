// Drawers of the basic views and controls: labels, image views, buttons,
// switches, sliders, text fields, blurred backdrops, the keyboard and the media
// vignette. Each reads the view's state through its getters.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/strings.h"
#include "platform/host/process.h"
#include "platform/runtime/nsobject.h"
#include "platform/springboard/surfaces.h"
#include "platform/uikit/controls/controls.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/images/uiimage.h"
#include "platform/uikit/text/keyboard.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/text/text.h"
#include "platform/uikit/text/text_view.h"
#include "platform/uikit/views/view.h"
#include "tools/engine/render/drawers.h"
#include "tools/engine/render/renderer.h"

namespace render {

namespace {

using cg::CGRect;
using cg::CGRectMake;
using rt::id;
using rt::Id;

// NSTextAlignment.
constexpr long kAlignCenter = 1;
constexpr long kAlignRight = 2;

const RGBA kWhite{1, 1, 1, 1};
const RGBA kBlack{0, 0, 0, 1};

RGBA grey(double w, double a = 1) { return RGBA{w, w, w, a}; }

// The platform's class of this name in the object's process (see draw_kit.h).
rt::Class classNamed(id anyObject, std::string_view name) {
    return platform::Process::of(anyObject).platformClass(name);
}

bool isKind(id view, std::string_view className) {
    rt::Class cls = view ? classNamed(view, className) : nullptr;
    return cls && msg::isKindOfClass(view, cls);
}

// The text style of a UIFont: its point size, bold for the bold and medium faces.
TextStyle styleOf(id font, double fallbackSize = 17) {
    TextStyle style;
    style.size = fallbackSize;
    if (!answers(font, msg::pointSize)) return style;
    const double size = msg::pointSize(font);
    if (std::isfinite(size) && size > 0) style.size = size;
    const std::string name = msg::fontName(font).value_or("");
    style.bold = name.find("Bold") != std::string::npos || name.find("Medium") != std::string::npos;
    return style;
}

TextStyle::Align alignmentOf(long nsTextAlignment) {
    if (nsTextAlignment == kAlignCenter) return TextStyle::Align::Centre;
    if (nsTextAlignment == kAlignRight) return TextStyle::Align::Right;
    return TextStyle::Align::Left;
}

// A piece of text in one colour.
struct Run {
    std::string text;
    Id colour;
};

// Byte index moved back to the start of a UTF-8 character.
std::size_t charBoundary(const std::string& s, std::size_t i) {
    while (i > 0 && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    return i;
}

// The lines of an attributed (or plain) text, cut where the foreground colour
// attribute changes; runs without one take the default colour.
std::vector<std::vector<Run>> colouredLines(const ns::AttributedString& text, id defaultColour) {
    const std::string& s = text.string();
    std::vector<std::size_t> cuts{0, s.size()};
    for (const auto& run : text.runs()) {
        if (run.name != ns::NSForegroundColorAttributeName) continue;
        cuts.push_back(charBoundary(s, std::min(run.range.location, s.size())));
        cuts.push_back(charBoundary(s, std::min(run.range.location + run.range.length, s.size())));
    }
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] == '\n') cuts.push_back(i), cuts.push_back(i + 1);
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    std::vector<std::vector<Run>> lines(1);
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
        const std::size_t a = cuts[k], b = cuts[k + 1];
        if (s.compare(a, b - a, "\n") == 0) {
            lines.emplace_back();
            continue;
        }
        Id colour = text.objectAttribute(ns::NSForegroundColorAttributeName, a);
        lines.back().push_back(Run{s.substr(a, b - a), colour ? colour : Id(defaultColour)});
    }
    return lines;
}

// Lines of coloured runs, stacked and centred vertically in rect, each aligned
// in it. Answers where the last line ends (for a caret).
double drawLines(Painter& p, const std::vector<std::vector<Run>>& lines, const CGRect& rect, const TextStyle& style) {
    const double lineHeight = style.size * 1.25;
    const double total = lineHeight * static_cast<double>(lines.size());
    double y = rect.origin.y + (rect.size.height - total) / 2;
    double end = rect.origin.x;
    TextStyle left = style;
    left.align = TextStyle::Align::Left;
    for (const auto& line : lines) {
        double width = 0;
        for (const Run& r : line) width += p.textWidth(r.text, style);
        double x = rect.origin.x;
        if (width < rect.size.width) {
            if (style.align == TextStyle::Align::Centre) x += (rect.size.width - width) / 2;
            if (style.align == TextStyle::Align::Right) x += rect.size.width - width;
        }
        for (const Run& r : line) {
            const double right = rect.origin.x + rect.size.width;
            if (x < right) p.text(r.text, CGRectMake(x, y, right - x, lineHeight), r.colour.get(), left);
            x += p.textWidth(r.text, style);
        }
        end = x;
        y += lineHeight;
    }
    return end;
}

// The title label and image view of a button are drawn by the button, in the
// button's current title colour and with its tint.
bool isButtonPart(id view) {
    Id parent = msg::superview(view);
    if (!isKind(parent, "UIButton")) return false;
    return msg::titleLabel(parent).get() == view || msg::imageView(parent).get() == view;
}

// Text of a label-like view: the attributed text when it has one.
ns::AttributedString textOf(id label) {
    if (ns::AttrStr attributed = msg::attributedText(label)) return *attributed;
    return ns::AttributedString(msg::text(label).value_or(""));
}

// --- UILabel --------------------------------------------------------------------

void drawLabel(Painter& p, id view, const CGRect& bounds) {
    if (isButtonPart(view)) return;
    TextStyle style = styleOf(msg::font(view).get());
    style.align = alignmentOf(msg::textAlignment(view));
    Id colour = msg::textColor(view);
    drawLines(p, colouredLines(textOf(view), colour.get()), bounds, style);
}

// --- UITextView -----------------------------------------------------------------

// The text from the top left, inside the platform's text container insets;
// runs without a colour of their own take the text colour, else black.
void drawTextView(Painter& p, id view, const CGRect& bounds) {
    const TextStyle style = styleOf(msg::font(view).get());
    Id colour = msg::textColor(view);
    if (!colour) colour = ui::blackColor();
    const auto lines = colouredLines(textOf(view), colour.get());
    const double height = style.size * 1.25 * static_cast<double>(lines.size());
    drawLines(p, lines, CGRectMake(5, 8, bounds.size.width - 10, height), style);
}

// --- UIImageView ----------------------------------------------------------------

void drawImageView(Painter& p, id view, const CGRect& bounds) {
    if (isButtonPart(view)) return;
    Id image = msg::image(view);
    if (!image) return;
    const bool isTemplate = imageRenderingMode(image) == static_cast<long>(ui::UIImageRenderingMode::AlwaysTemplate);
    p.image(image.get(), bounds, isTemplate ? msg::tintColor(view).get() : nullptr);
}

// --- UIButton -------------------------------------------------------------------

void drawButton(Painter& p, id view, const CGRect& bounds) {
    const bool system = msg::buttonType(view) == ui::UIButtonTypeSystem;
    if (Id background = msg::currentBackgroundImage(view)) p.image(background.get(), bounds);

    // The image, then the title beside it, centred together.
    Id image = msg::currentImage(view);
    cg::CGSize shown = imageSize(image);
    if (!(shown.width > 0 && shown.height > 0)) shown = {};
    const double scaleDown = std::min({1.0, shown.width > 0 ? bounds.size.width / shown.width : 1.0,
                                       shown.height > 0 ? bounds.size.height / shown.height : 1.0});
    shown.width *= scaleDown;
    shown.height *= scaleDown;

    Id label = msg::titleLabel(view);
    const ns::AttributedString title = label ? textOf(label) : ns::AttributedString();
    TextStyle style = styleOf(label ? msg::font(label).get() : nullptr, 15);
    style.align = TextStyle::Align::Left;
    // Without a title colour a system button shows its title in its tint, a
    // custom one in white, as the platform's defaults are.
    Id titleColour = msg::currentTitleColor(view);
    if (!titleColour) titleColour = system ? msg::tintColor(view) : ui::whiteColor();
    const auto lines = colouredLines(title, titleColour.get());
    double titleWidth = 0;
    for (const auto& line : lines) {
        double w = 0;
        for (const Run& r : line) w += p.textWidth(r.text, style);
        titleWidth = std::max(titleWidth, w);
    }
    const double gap = shown.width > 0 && titleWidth > 0 ? 4 : 0;
    double x = std::max(0.0, (bounds.size.width - shown.width - gap - titleWidth) / 2);

    if (shown.width > 0) {
        const long mode = imageRenderingMode(image);
        const bool tinted = mode == static_cast<long>(ui::UIImageRenderingMode::AlwaysTemplate) ||
                            (system && mode == static_cast<long>(ui::UIImageRenderingMode::Automatic));
        p.image(image.get(), CGRectMake(x, (bounds.size.height - shown.height) / 2, shown.width, shown.height),
                tinted ? msg::tintColor(view).get() : nullptr);
        x += shown.width + gap;
    }
    if (titleWidth > 0) drawLines(p, lines, CGRectMake(x, 0, bounds.size.width - x, bounds.size.height), style);
}

// A switch's or slider's round thumb: its thumbTintColor or white, with a faint
// outline of that opacity so that a white thumb shows on white.
void drawThumb(Painter& p, id control, const CGRect& thumb, double outlineAlpha) {
    const double radius = thumb.size.height / 2;
    Id thumbTint = msg::thumbTintColor(control);
    if (thumbTint)
        p.fill(thumb, thumbTint.get(), radius);
    else
        p.fill(thumb, kWhite, radius);
    p.stroke(thumb, ui::white(0, outlineAlpha).get(), 0.5, radius);
}

// --- UISwitch -------------------------------------------------------------------

// The tint a view would inherit from its superview (or the platform's default).
Id inheritedTint(id view) {
    Id parent = msg::superview(view);
    return parent ? msg::tintColor(parent) : ui::defaultTintColor(view);
}

void drawSwitch(Painter& p, id view, const CGRect& bounds) {
    const double h = bounds.size.height, w = bounds.size.width;
    if (!(h > 0 && w > 0)) return;
    const CGRect track = CGRectMake(0, 0, w, h);
    const double radius = h / 2;
    const bool on = msg::isOn(view);
    if (on) {
        Id onTint = msg::onTintColor(view);
        if (onTint) {
            p.fill(track, onTint.get(), radius);
            p.noteShape("switch on-track", track, onTint.get());
        } else {
            p.fill(track, RGBA{0.298, 0.851, 0.392, 1}, radius);  // the platform's green
            p.noteShape("switch on-track", track, RGBA{0.298, 0.851, 0.392, 1});
        }
    } else {
        // Off, the track is clear inside an outline in the switch's own tint;
        // without one (the getter answers the inherited tint) the outline is
        // the platform's grey.
        Id tint = msg::tintColor(view);
        const bool own = tint && tint.get() != inheritedTint(view).get();
        const CGRect outline = CGRectMake(0.75, 0.75, w - 1.5, h - 1.5);
        if (own)
            p.stroke(outline, tint.get(), 1.5, radius);
        else
            p.stroke(outline, ui::white(0.898).get(), 1.5, radius);
    }
    // The thumb, with a faint outline so that a white thumb shows on white.
    const double inset = 1.5, d = h - 2 * inset;
    const CGRect thumb = CGRectMake(on ? w - inset - d : inset, inset, d, d);
    drawThumb(p, view, thumb, 0.15);
}

// --- UISlider -------------------------------------------------------------------

void drawSlider(Painter& p, id view, const CGRect& bounds) {
    const double w = bounds.size.width, h = bounds.size.height;
    if (!(h > 0 && w > 0)) return;
    const double midY = h / 2;
    double left = 0, right = w;

    // The value images at the ends, at their size (at most the slider's height).
    auto valueImage = [&](id image, bool atLeft) {
        cg::CGSize size = imageSize(image);
        if (!(size.width > 0 && size.height > 0)) return;
        const double f = std::min(1.0, h / size.height);
        size.width *= f, size.height *= f;
        const double x = atLeft ? left : right - size.width;
        p.image(image, CGRectMake(x, midY - size.height / 2, size.width, size.height));
        if (atLeft)
            left += size.width + 8;
        else
            right -= size.width + 8;
    };
    if (Id image = msg::minimumValueImage(view)) valueImage(image.get(), true);
    if (Id image = msg::maximumValueImage(view)) valueImage(image.get(), false);
    if (right - left < 4) return;

    const double thumbD = std::min(28.0, h);
    const float minimum = msg::minimumValue(view), maximum = msg::maximumValue(view), value = msg::value(view);
    double fraction = maximum > minimum ? (static_cast<double>(value) - minimum) / (maximum - minimum) : 0;
    if (!std::isfinite(fraction)) fraction = 0;
    fraction = std::clamp(fraction, 0.0, 1.0);
    const double travel = std::max(0.0, right - left - thumbD);
    const double thumbX = left + travel * fraction;  // left edge of the thumb
    const double split = thumbX + thumbD / 2;

    // Tracks: the images when set, else the tints (the minimum one falling back
    // to the slider's tint, the maximum one to the platform's grey).
    auto track = [&](id image, const CGRect& r, id colour, const RGBA& fallback) {
        if (!(r.size.width > 0)) return;
        if (image) {
            cg::CGSize size = imageSize(image);
            const double th = size.height > 0 ? std::min(size.height, h) : 2;
            p.image(image, CGRectMake(r.origin.x, midY - th / 2, r.size.width, th));
        } else if (colour) {
            p.fill(r, colour, 1);
        } else {
            p.fill(r, fallback, 1);
        }
    };
    auto noteFilled = [&](id image, const CGRect& r, id colour, const RGBA& fallback) {
        if (!(r.size.width > 0) || image) return;
        if (colour)
            p.noteShape("slider track", r, colour);
        else
            p.noteShape("slider track", r, fallback);
    };
    Id minColour = msg::minimumTrackTintColor(view);
    if (!minColour) minColour = msg::tintColor(view);
    track(msg::currentMinimumTrackImage(view).get(), CGRectMake(left, midY - 1, split - left, 2), minColour.get(),
          kBlack);
    noteFilled(msg::currentMinimumTrackImage(view).get(), CGRectMake(left, midY - 1, split - left, 2),
               minColour.get(), kBlack);
    track(msg::currentMaximumTrackImage(view).get(), CGRectMake(split, midY - 1, right - split, 2),
          msg::maximumTrackTintColor(view).get(), grey(0.718));

    const CGRect thumb = CGRectMake(thumbX, midY - thumbD / 2, thumbD, thumbD);
    if (Id thumbImage = msg::currentThumbImage(view)) {
        cg::CGSize size = imageSize(thumbImage);
        if (size.width > 0 && size.height > 0) {
            const double f = std::min(1.0, h / size.height);
            p.image(thumbImage.get(), CGRectMake(split - size.width * f / 2, midY - size.height * f / 2, size.width * f,
                                                 size.height * f));
            return;
        }
    }
    drawThumb(p, view, thumb, 0.2);
}

// --- UITextField ----------------------------------------------------------------

bool hasSelectionView(id view) {
    for (const Id& sub : msg::subviews(view))
        if (isKind(sub.get(), "UITextSelectionView") || hasSelectionView(sub.get())) return true;
    return false;
}

// The background image, under the field's subviews.
void drawTextFieldBackground(Painter& p, id view, const CGRect& bounds) {
    if (Id background = msg::background(view)) p.image(background.get(), bounds);
}

// Text or placeholder, then the caret, over the field's subviews (its rounded
// background view among them). Without a selection view of its own the field
// shows the caret itself, in its insertion point colour.
void drawTextFieldContent(Painter& p, id view, const CGRect& bounds) {
    const CGRect area = CGRectMake(7, 0, std::max(0.0, bounds.size.width - 14), bounds.size.height);
    const TextStyle style = styleOf(msg::font(view).get());
    const std::string text = msg::text(view).value_or("");
    double end = area.origin.x;
    if (!text.empty()) {
        Id colour = msg::textColor(view);
        end = drawLines(p, colouredLines(ns::AttributedString(text), colour.get()), area, style);
    } else if (ns::AttrStr placeholder = msg::attributedPlaceholder(view)) {
        // The platform's placeholder grey where the attributes give no colour.
        drawLines(p, colouredLines(*placeholder, ui::white(0.7).get()), area, style);
    }
    if (hasSelectionView(view)) return;
    if (Id caret = msg::insertionPointColor(view)) {
        const double ch = std::min(bounds.size.height - 4, style.size * 1.2);
        // Before an empty field's placeholder, after the text otherwise.
        const double x = text.empty() ? area.origin.x - 3 : end + 1;
        p.fill(CGRectMake(std::min(x, bounds.size.width - 2), (bounds.size.height - ch) / 2, 2, ch), caret.get(), 1);
    }
}

void drawRoundedTextFieldBackground(Painter& p, id view, const CGRect& bounds) {
    Id fill = msg::fillColor(view), stroke = msg::strokeColor(view);
    if (fill)
        p.fill(bounds, fill.get(), 5);
    else
        p.fill(bounds, kWhite, 5);
    const CGRect outline = CGRectMake(0.5, 0.5, bounds.size.width - 1, bounds.size.height - 1);
    p.stroke(outline, stroke ? stroke.get() : ui::white(0.8).get(), 1, 5);
}

// The caret view takes its colour from its layer (the platform sets it); one
// still without a colour is shown in the selection view's tint.
void drawSelectionCaret(Painter& p, id view, const CGRect&) {
    Id caret = msg::caretView(view);
    if (!caret || msg::isHidden(caret) || msg::backgroundColor(caret)) return;
    Id layer = msg::layer(caret);
    if (layer && msg::calayer::backgroundColor(layer).present) return;
    p.fill(msg::frame(caret), msg::tintColor(view).get());
}

// --- Backdrops and the keyboard ---------------------------------------------------

// The platform's dark backdrop styles; the others are light.
bool darkBackdropStyle(long style) {
    switch (style) {
        case 1:
        case 2:
        case 2030:
        case 2039:
        case 2040:
        case 2050:
        case 2060:
        case 11050:
            return true;
        default:
            return false;
    }
}

// The blur of what lies behind, under the style's grey; over it the settings'
// greyscale tint, then the colour tint at its alpha when the settings use one.
void drawBackdropLayers(Painter& p, id view, const CGRect& bounds, bool dark, const RGBA& base) {
    p.blurBehind(bounds, 10);
    p.fill(bounds, base);
    Id settings = msg::inputSettings(view);
    if (!settings) return;
    const double greyAlpha = msg::grayscaleTintAlpha(settings);
    if (std::isfinite(greyAlpha) && greyAlpha > 0) p.fill(bounds, dark ? grey(0, greyAlpha) : grey(1, greyAlpha));
    if (!msg::usesColorTintView(settings)) return;
    Id tint = msg::colorTint(settings);
    const double alpha = msg::colorTintAlpha(settings);
    if (std::optional<RGBA> c = rgbaOf(tint.get()); c && std::isfinite(alpha)) {
        c->a *= std::clamp(alpha, 0.0, 1.0);
        p.fill(bounds, *c);
    }
}

// The grey over the blur: SpringBoard's own styles let more of it through.
RGBA backdropBase(long style, bool dark) {
    if (style == springboard::kLightSurfaceStyle) return grey(0.97, 0.45);
    if (style == springboard::kDarkSurfaceStyle) return grey(0.08, 0.45);
    return dark ? grey(0.11, 0.8) : grey(0.97, 0.8);
}

void drawBackdrop(Painter& p, id view, const CGRect& bounds) {
    const long style = msg::style(view);
    const bool dark = darkBackdropStyle(style);
    drawBackdropLayers(p, view, bounds, dark, backdropBase(style, dark));
}

// The first text field of the window, whose keyboard is up.
Id firstTextField(id view) {
    if (isKind(view, "UITextField")) return Id(view);
    for (const Id& sub : msg::subviews(view))
        if (Id found = firstTextField(sub.get())) return found;
    return {};
}

// The keyboard is dark when the platform's render configuration is not the
// light one, or the text field asks for the dark appearance.
bool darkKeyboard(id view) {
    bool dark = false;
    if (rt::Class config = classNamed(view, "UIKBRenderConfig")) dark = !msg::lightKeyboard(msg::defaultConfig(config));
    Id top(view);
    while (Id parent = msg::superview(top)) top = parent;
    if (Id field = firstTextField(top.get()))
        dark = dark || msg::keyboardAppearance(field) == ui::UIKeyboardAppearanceDark;
    return dark;
}

// The keyboard's own blur: the light keyboard's grey or the dark one's.
RGBA keyboardBase(bool dark) { return dark ? grey(0.11, 0.8) : grey(0.82, 0.85); }

void drawKeyboardBackdrop(Painter& p, id view, const CGRect& bounds) {
    const bool dark = darkKeyboard(view);
    drawBackdropLayers(p, view, bounds, dark, keyboardBase(dark));
}

bool hasKeyboardBackdrop(id view) {
    for (const Id& sub : msg::subviews(view))
        if (isKind(sub.get(), "UIKBBackdropView")) return true;
    return false;
}

// A keyboard without a backdrop view of its own still shows the blur's grey.
void drawKeyboard(Painter& p, id view, const CGRect& bounds) {
    if (!hasKeyboardBackdrop(view)) p.fill(bounds, keyboardBase(darkKeyboard(view)));
}

// The key caps, over the keyboard's backdrop.
void drawKeys(Painter& p, id view, const CGRect& bounds) {
    const bool dark = darkKeyboard(view);
    const RGBA letterKey = dark ? grey(0.35) : kWhite;
    const RGBA functionKey = dark ? grey(0.2) : grey(0.67);
    const RGBA label = dark ? kWhite : kBlack;
    const RGBA shadow = dark ? grey(0, 0.5) : grey(0.53);

    const double w = bounds.size.width, h = bounds.size.height;
    if (!(w > 0 && h > 0)) return;
    const double unit = w / 10;  // a letter key with its gap
    const double gap = std::min(6.0, unit * 0.2), rowH = h / 4, keyH = rowH * 0.78;
    auto key = [&](double x, int row, double width, std::string_view text, const RGBA& colour, double size) {
        const double y = row * rowH + (rowH - keyH) / 2 + 2;
        const CGRect cap = CGRectMake(x + gap / 2, y, width - gap, keyH);
        p.fill(CGRectMake(cap.origin.x, cap.origin.y + 1, cap.size.width, cap.size.height), shadow, 5);
        p.fill(cap, colour, 5);
        p.text(text, cap, label, TextStyle{size, false, TextStyle::Align::Centre});
    };
    const std::string_view rows[3] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    for (int r = 0; r < 3; ++r) {
        const double count = static_cast<double>(rows[r].size());
        const double start = (w - count * unit) / 2;
        for (std::size_t i = 0; i < rows[r].size(); ++i)
            key(start + static_cast<double>(i) * unit, r, unit, rows[r].substr(i, 1), letterKey,
                std::min(22.0, keyH * 0.55));
    }
    const double side = (w - 7 * unit) / 2;
    key(0, 2, side - 6, "\u21e7", functionKey, std::min(16.0, keyH * 0.45));
    key(w - side + 6, 2, side - 6, "\u232b", functionKey, std::min(16.0, keyH * 0.45));
    const double small = std::min(16.0, keyH * 0.4);
    key(0, 3, unit * 1.25, "123", functionKey, small);
    key(unit * 1.25, 3, unit * 1.25, "\u2318", functionKey, small);
    key(unit * 2.5, 3, w - unit * 5, "space", letterKey, small);
    key(w - unit * 2.5, 3, unit * 2.5, "return", functionKey, small);
}

// --- Media ------------------------------------------------------------------------

// The vignette picture (an empty image in the stand-in) drawn as a dark radial
// shade while the picture view still shows an image. The picture view has no
// getter; it is the instance variable the platform keeps.
void drawVignette(Painter& p, id view, const CGRect& bounds) {
    Id imageView = rt::ivarObject(view, "_imageView");
    if (!imageView || !msg::image(imageView) || msg::isHidden(imageView)) return;
    cairo_t* cr = p.cr();
    const double cx = bounds.size.width / 2, cy = bounds.size.height / 2;
    const double r = std::hypot(cx, cy);
    if (!(r > 0)) return;
    cairo_pattern_t* shade = cairo_pattern_create_radial(cx, cy * 0.8, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(shade, 0, 0.32, 0.32, 0.34);
    cairo_pattern_add_color_stop_rgb(shade, 1, 0.06, 0.06, 0.07);
    cairo_rectangle(cr, 0, 0, bounds.size.width, bounds.size.height);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
}

}  // namespace

std::vector<DrawerRow> viewDrawers() {
    return {
        {"UILabel", &drawLabel},
        {"UIImageView", &drawImageView},
        {"UITextView", &drawTextView},
        {"UIButton", &drawButton},
        {"UISwitch", &drawSwitch},
        {"UISlider", &drawSlider},
        {"UITextField", &drawTextFieldBackground},
        {"UITextField", &drawTextFieldContent, Layer::Over},
        {"_UITextFieldRoundedRectBackgroundViewNeue", &drawRoundedTextFieldBackground},
        {"_UIBackdropView", &drawBackdrop},
        {"UIKBBackdropView", &drawKeyboardBackdrop},
        {"UIKeyboard", &drawKeyboard},
        {"UIKeyboard", &drawKeys, Layer::Over},
        {"UITextSelectionView", &drawSelectionCaret, Layer::Over},
        {"MPUVignetteBackgroundView", &drawVignette},
    };
}

}  // namespace render
