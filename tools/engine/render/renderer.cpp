/*
 * Draws a tree of views into a cairo context, or into a new bitmap, and can tell a recorder what
 * was drawn. A drawing starts in renderScreen, which makes a black ARGB32 image scaled to points,
 * or directly in drawScreen with the caller's context. drawScreen enters the views' process,
 * resolves the drawer table to that process's classes and walks the tree from the root; the status
 * bar comes last. For each visible view the walk paints backgrounds, content, subviews, overlay
 * and border, in that order, and the drawers paint through a Painter. The Painter works in the
 * view's own points, while its notes to the recorder are in device pixels.
 */
#include "tools/engine/render/renderer.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <cmath>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/foundation/strings.h"
#include "platform/host/process.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/blur.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/images/uiimage.h"
#include "platform/uikit/views/application.h"
#include "platform/uikit/views/view.h"

namespace render {

namespace {

constexpr const char* kFontFamily = "DejaVu Sans";

// Anything that is not finite becomes 0, infinity included, because std::clamp would let NaN
// through to cairo.
double clamp01(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }

void setSource(cairo_t* cr, const RGBA& c) {
    cairo_set_source_rgba(cr, clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a));
}

// Gate for the drawing calls: empty, negative and non-finite rectangles are refused, so code after
// it can divide by the width and height.
bool usableRect(const cg::CGRect& r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height) && r.size.width > 0 && r.size.height > 0;
}

// The bitmap of a UIImage, null for nil or an image without one.
cg::CGImageRef bitmapOf(rt::id image) {
    if (!answers(image, msg::CGImage)) return nullptr;
    cg::CGImageRef bitmap = msg::CGImage(image);
    // An empty bitmap counts as none. A width of 0 would give 0 pixels per point, and cairo cannot
    // invert a pattern matrix scaled by 0.
    if (!bitmap || bitmap->width() <= 0 || bitmap->height() <= 0) return nullptr;
    return bitmap;
}

// Pixels per point of an image: from its bitmap and its size in points.
double pixelsPerPoint(const cg::CGImage& bitmap, rt::id image) {
    // Only the widths are compared: a bitmap 40 pixels wide for an image 20 points wide gives 2.
    // Without a usable width the image's scale is taken, and failing that 1.
    const cg::CGSize size = msg::size(image);
    if (size.width > 0 && std::isfinite(size.width)) return bitmap.width() / size.width;
    const double s = msg::scale(image);
    return s > 0 && std::isfinite(s) ? s : 1.0;
}

// Fills the current path with the image tiled at its scale, from the origin of
// the user space.
void fillPathWithPattern(cairo_t* cr, rt::id image) {
    cg::CGImageRef bitmap = bitmapOf(image);
    if (!bitmap) {
        // The path is used up on this route too; left in place it would join the next shape drawn.
        cairo_new_path(cr);
        return;
    }
    const double ppp = pixelsPerPoint(*bitmap, image);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(bitmap->surface());
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_matrix_t m;
    // A pattern matrix maps user space to the pattern, not the other way round, so it scales up:
    // at 2 pixels per point, user point 10 reads pixel 20.
    cairo_matrix_init_scale(&m, ppp, ppp);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    // Drops only the reference taken at creation; the context holds its own for as long as the
    // pattern is its source.
    cairo_pattern_destroy(pattern);
}

// Fills the current path with a layer colour (a CGColor): its components, or
// its pattern image.
void fillPathWithCG(cairo_t* cr, const cg::CGColorRef& colour) {
    // An absent colour paints nothing but still clears the path, so callers can rely on the path
    // being gone after this call.
    if (!colour.present) {
        cairo_new_path(cr);
        return;
    }
    if (rt::id pattern = cg::CGColorGetPattern(colour)) {
        fillPathWithPattern(cr, pattern);
        return;
    }
    setSource(cr, RGBA{colour.components[0], colour.components[1], colour.components[2], colour.components[3]});
    cairo_fill(cr);
}

// The image of a pattern colour, null for any other.
rt::Id patternImageOf(rt::id colour) {
    // The method is looked up before the message is sent, so an object whose class has no such
    // method gives no image.
    if (!colour || !colour->isa()->findMethod(msg::CGColor.sel())) return {};
    cg::CGColorRef ref = msg::CGColor(colour);
    return ref.pattern;
}

// Draws the part src (pixels of the bitmap) into dst (points); with a tint,
// the part's alpha filled with the tint.
void drawPart(cairo_t* cr, cairo_surface_t* surface, double sx, double sy, double sw, double sh, const cg::CGRect& dst,
              const std::optional<RGBA>& tint) {
    // Empty parts are normal here: an image without caps has eight of them. Returning also keeps
    // the scale below from dividing by zero.
    if (sw <= 0 || sh <= 0 || dst.size.width <= 0 || dst.size.height <= 0) return;
    cairo_save(cr);
    cairo_rectangle(cr, dst.origin.x, dst.origin.y, dst.size.width, dst.size.height);
    cairo_clip(cr);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    // Padding repeats the edge pixels, so filtering at the border does not mix in transparency;
    // the clip keeps the repeated pixels out of sight.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    // Pattern space is the bitmap's pixels: user point (x, y) maps to pixel
    // sx + (x - dst.x) * sw / dst.w.
    cairo_matrix_t m;
    // Each cairo matrix call takes effect before the ones already made, so the steps read
    // backwards: subtract the destination, scale, add the source offset. With sx 10, sw 20 and a
    // destination at 100 that is 40 wide, point 120 becomes 20, then 10, then pixel 20.
    cairo_matrix_init_identity(&m);
    cairo_matrix_translate(&m, sx, sy);
    cairo_matrix_scale(&m, sw / dst.size.width, sh / dst.size.height);
    cairo_matrix_translate(&m, -dst.origin.x, -dst.origin.y);
    cairo_pattern_set_matrix(pattern, &m);
    if (tint) {
        setSource(cr, *tint);
        // A mask takes only the alpha of the pattern, so the bitmap's own colours do not show.
        cairo_mask(cr, pattern);
    } else {
        cairo_set_source(cr, pattern);
        cairo_paint(cr);
    }
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
}

// ---------------------------------------------------------------------------
// The walk.

// What every view of one drawing is drawn with.
struct Walk {
    // May be null; the Painter then draws without taking notes.
    TextRecorder* recorder;
    // Held by reference: the choice must outlive the walk, as the local one in drawScreen does.
    const DrawerChoice& drawers;
};

// Draws one view and, by recursion, everything in it. The context must be in the superview's
// coordinates, and it is handed back with the state it came with, so siblings do not affect each
// other.
void drawView(cairo_t* cr, rt::id view, const Walk& walk) {
    if (!view || msg::isHidden(view)) return;
    const double alpha = msg::alpha(view);
    if (!(alpha > 0)) return;  // also skips NaN
    // A non-finite offset would put the cairo context into an error state, after which nothing
    // more would be drawn, so such a view is left out with its subviews.
    const cg::CGRect frame = msg::frame(view);
    if (!std::isfinite(frame.origin.x) || !std::isfinite(frame.origin.y) || !std::isfinite(frame.size.width) ||
        !std::isfinite(frame.size.height))
        return;
    // The origin is zero because the context is moved to the frame's origin. A negative size
    // becomes 0; such a view paints no background or border, but its drawers and subviews still
    // run.
    const cg::CGRect bounds{{0, 0}, {std::max(frame.size.width, 0.0), std::max(frame.size.height, 0.0)}};

    cairo_save(cr);
    cairo_translate(cr, frame.origin.x, frame.origin.y);
    // Alpha is the opacity of the view with everything in it, as a group.
    const bool group = alpha < 1;
    // Without the group, two overlapping opaque subviews at alpha 0.5 would show through each
    // other; with it they are flattened first and faded once. An alpha of 1 or more needs no
    // group.
    if (group) cairo_push_group(cr);

    rt::Id layer = msg::layer(view);
    const double radius = layer ? msg::calayer::cornerRadius(layer) : 0;
    const bool masks = layer && msg::calayer::masksToBounds(layer);
    Painter painter(cr, walk.recorder);

    if (usableRect(bounds)) {
        // The layer's own background, then the view's over it (on the device they
        // are one property; the stand-in keeps both).
        if (layer) {
            roundedRectPath(cr, bounds, radius);
            fillPathWithCG(cr, msg::calayer::backgroundColor(layer));
        }
        painter.fill(bounds, msg::backgroundColor(view).get(), radius);
    }

    // This inner state holds the masking clip. It ends before the border is drawn, so the clip
    // covers the content, the subviews and the overlay only.
    cairo_save(cr);
    if (masks) {
        // With empty bounds this clip is empty as well, so a masking view of zero size hides all
        // its subviews.
        roundedRectPath(cr, bounds, radius);
        cairo_clip(cr);
    }
    if (Drawer drawer = walk.drawers.find(view, Layer::Content)) {
        // Whatever clip, matrix or source the drawer sets ends here and does not reach the
        // subviews.
        cairo_save(cr);
        drawer(painter, view, bounds);
        cairo_restore(cr);
    }
    // Later subviews are drawn over earlier ones, and each one's offset adds to the translation
    // already in force.
    for (const rt::Id& sub : msg::subviews(view)) drawView(cr, sub.get(), walk);
    if (Drawer overlay = walk.drawers.find(view, Layer::Over)) {
        cairo_save(cr);
        overlay(painter, view, bounds);
        cairo_restore(cr);
    }
    cairo_restore(cr);

    // The border lies inside the bounds, over the content and the subviews.
    if (layer && usableRect(bounds)) {
        const double width = msg::calayer::borderWidth(layer);
        if (std::isfinite(width) && width > 0) {
            // At most half the shorter side, so the inner rectangle never gets a negative size:
            // bounds of 100 by 10 with a border of 8 give 5, which fills them entirely.
            const double w = std::min(width, std::min(bounds.size.width, bounds.size.height) / 2);
            cairo_save(cr);
            roundedRectPath(cr, bounds, radius);
            cairo_clip(cr);
            // cairo_clip used up the first outline, so it is built again. Together with the inner
            // one it makes a ring under the even-odd rule, where the area inside both outlines
            // stays unpainted.
            roundedRectPath(cr, bounds, radius);
            // Taking the width off the radius keeps the band equally thick round the corners: a
            // radius of 10 and a border of 2 give 8 inside.
            const double innerRadius = std::max(radius - w, 0.0);
            roundedRectPath(cr, cg::CGRectMake(w, w, bounds.size.width - 2 * w, bounds.size.height - 2 * w),
                            innerRadius);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            fillPathWithCG(cr, msg::calayer::borderColor(layer));
            cairo_restore(cr);
        }
    }

    if (group) {
        // The group was pushed after the outer save, so it has to be popped before the matching
        // restore.
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, std::min(alpha, 1.0));
    }
    cairo_restore(cr);
}

// The status bar's foreground: what the platform makes of the application's
// style, through the style attributes' initialiser (so replacements of the
// style getter and of the initialiser both take part). Black without UIKit.
RGBA statusBarForeground(rt::id anyObject) {
    const RGBA black{0, 0, 0, 1};
    if (!anyObject) return black;
    const platform::Process& process = platform::Process::of(anyObject);
    rt::Class appClass = process.platformClass("UIApplication");
    rt::Class attributesClass = process.platformClass("UIStatusBarNewUIStyleAttributes");
    rt::Class colourClass = ui::UIColorClass(anyObject);
    // If one of the classes is missing from the process, no message is sent and the bar is black.
    if (!appClass || !attributesClass || !colourClass) return black;
    rt::Id app = msg::sharedApplication(appClass);
    const long style = msg::statusBarStyle(app);
    rt::Id platformForeground =
        style == ui::UIStatusBarStyleLightContent ? msg::whiteColor(colourClass) : msg::blackColor(colourClass);
    rt::Id attributes = msg::initWithRequest_backgroundColor_foregroundColor(msg::alloc(attributesClass), nullptr,
                                                                             nullptr, platformForeground.get());
    // A foreground that has no plain components also falls back to black.
    return rgbaOf(msg::foregroundColor(attributes).get()).value_or(black);
}

// Draws into the top 20 points of the screen, in screen points and clipped to that strip. Its
// texts go through a Painter, so the recorder gets them like the texts of views.
void drawStatusBar(cairo_t* cr, rt::id root, const Screen& screen, TextRecorder* recorder) {
    const RGBA fg = statusBarForeground(root);
    Painter painter(cr, recorder);
    const double w = screen.width;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, 20);
    cairo_clip(cr);

    // Signal dots and the carrier on the left.
    setSource(cr, fg);
    // Five dots with centres at 7, 13.5, 20, 26.5 and 33: the first four are filled, the last is
    // only an outline.
    for (int i = 0; i < 5; ++i) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 7 + i * 6.5, 10, 2.6, 0, 2 * M_PI);
        if (i < 4) {
            cairo_fill(cr);
        } else {
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
        }
    }
    painter.text("Carrier", cg::CGRectMake(40, 0, 80, 20), fg, TextStyle{12, false, TextStyle::Align::Left});

    // The time, centred.
    painter.text("9:41", cg::CGRectMake(0, 0, w, 20), fg, TextStyle{12, true, TextStyle::Align::Centre});

    // The battery on the right: percentage, outline, charge, tip.
    const double bw = 24, bh = 10.5, bx = w - 6 - 2 - bw, by = (20 - bh) / 2;
    // On a screen 320 points wide the battery body starts at 288, so this box runs from 224 to 284
    // and the text ends 4 points before the battery.
    painter.text("100%", cg::CGRectMake(bx - 64, 0, 60, 20), fg, TextStyle{12, false, TextStyle::Align::Right});
    setSource(cr, fg);
    cairo_set_line_width(cr, 1);
    // A stroke lies half on each side of its path, so insetting by half the line width keeps the
    // outline within the body's box.
    roundedRectPath(cr, cg::CGRectMake(bx + 0.5, by + 0.5, bw - 1, bh - 1), 2);
    cairo_stroke(cr);
    // The outline takes the first point of the body, so an inset of 2 leaves a gap of one point
    // round the charge.
    roundedRectPath(cr, cg::CGRectMake(bx + 2, by + 2, bw - 4, bh - 4), 1);
    cairo_fill(cr);
    // On a width of 320 the tip spans 312.5 to 314, which leaves the 6 points of margin that went
    // into the battery's position.
    cairo_rectangle(cr, bx + bw + 0.5, by + 3, 1.5, bh - 6);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

// The message is sent only to an object that answers CGImage; for others the size is zero.
cg::CGSize imageSize(rt::id image) { return answers(image, msg::CGImage) ? msg::size(image) : cg::CGSize{}; }

long imageRenderingMode(rt::id image) {
    return answers(image, msg::CGImage) ? msg::renderingMode(image)
                                        : static_cast<long>(ui::UIImageRenderingMode::Automatic);
}

// Adds the outline to the current path without starting a new one, which is what lets the border
// combine two of them. The radius is held to half the shorter side: 30 on a rectangle of 100 by 40
// becomes 20, a pill. A negative or non-finite radius gives square corners.
void roundedRectPath(cairo_t* cr, const cg::CGRect& r, double radius) {
    const double x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    radius = std::isfinite(radius) ? std::min(std::max(radius, 0.0), std::min(w, h) / 2) : 0;
    if (radius <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    // Without a new subpath cairo would draw a line from the current point to the first arc. The
    // arcs then run clockwise from the top right corner, and cairo joins them with the straight
    // sides.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// ---------------------------------------------------------------------------

void Painter::fill(const cg::CGRect& rect, rt::id colour, double cornerRadius) {
    // Plain components are tried first, then a pattern image; a colour that yields neither paints
    // nothing.
    if (!colour || !usableRect(rect)) return;
    if (std::optional<RGBA> c = rgbaOf(colour)) {
        fill(rect, *c, cornerRadius);
        return;
    }
    if (rt::Id image = patternImageOf(colour)) {
        roundedRectPath(cr_, rect, cornerRadius);
        fillPathWithPattern(cr_, image.get());
    }
}

void Painter::fill(const cg::CGRect& rect, const RGBA& colour, double cornerRadius) {
    // Written as a negated comparison so that a NaN alpha is refused too.
    if (!usableRect(rect) || !(colour.a > 0)) return;
    setSource(cr_, colour);
    roundedRectPath(cr_, rect, cornerRadius);
    cairo_fill(cr_);
}

// Copies the pixels already drawn under the rectangle, blurs the copy and puts it back in their
// place. It has to run before the content that should stay sharp, and it does nothing unless the
// target is an ARGB32 image.
void Painter::blurBehind(const cg::CGRect& rect, double radius) {
    cairo_surface_t* target = cairo_get_group_target(cr_);
    if (!usableRect(rect) || !(radius > 0) || !std::isfinite(radius) || !target ||
        cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32)
        return;
    // The rect's box in the target's pixels.
    double xs[4] = {rect.origin.x, rect.origin.x + rect.size.width, rect.origin.x, rect.origin.x + rect.size.width};
    double ys[4] = {rect.origin.y, rect.origin.y, rect.origin.y + rect.size.height, rect.origin.y + rect.size.height};
    double ox = 0, oy = 0;
    // User coordinates convert to device space, while the box is needed in the surface's own
    // pixels; the device offset is the difference between the two.
    cairo_surface_get_device_offset(target, &ox, &oy);
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    // All four corners are mapped, so the box still encloses the rectangle when the context is
    // rotated.
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr_, &xs[i], &ys[i]);
        x0 = std::min(x0, xs[i] + ox), x1 = std::max(x1, xs[i] + ox);
        y0 = std::min(y0, ys[i] + oy), y1 = std::max(y1, ys[i] + oy);
    }
    // Rounded outwards to include partly covered pixels, then cut to the surface; a rectangle
    // wholly outside leaves nothing to blur.
    const int px0 = std::max(0, static_cast<int>(std::floor(x0)));
    const int py0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int px1 = std::min(cairo_image_surface_get_width(target), static_cast<int>(std::ceil(x1)));
    const int py1 = std::min(cairo_image_surface_get_height(target), static_cast<int>(std::ceil(y1)));
    if (px1 <= px0 || py1 <= py0) return;
    // The radius is measured as a horizontal distance through the current matrix: 10 points at
    // scale 2 are 20 pixels. It is capped at 200, and one that rounds to 0 is skipped.
    double dx = radius, dy = 0;
    cairo_user_to_device_distance(cr_, &dx, &dy);
    const int pixels = static_cast<int>(std::lround(std::min(std::hypot(dx, dy), 200.0)));
    if (pixels < 1) return;

    cairo_surface_flush(target);
    // The copy holds only the box, so pixels beyond its edge have no part in the blur.
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, px1 - px0, py1 - py0);
    cairo_t* c = cairo_create(copy);
    cairo_set_source_surface(c, target, -px0, -py0);
    cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
    cairo_paint(c);
    cairo_destroy(c);
    cg::boxBlurRemembered(copy, pixels);  // what lies under a blur seldom changes between drawings

    cairo_save(cr_);
    // Without the user matrix one pixel of the copy lands on one pixel of the target. The clip set
    // by the caller still applies, so a blur can be given rounded corners.
    cairo_identity_matrix(cr_);
    cairo_rectangle(cr_, px0 - ox, py0 - oy, px1 - px0, py1 - py0);
    cairo_set_source_surface(cr_, copy, px0 - ox, py0 - oy);
    // Replaces the old pixels; painting over them would let the sharp picture show through where
    // the blurred one is translucent.
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    cairo_fill(cr_);
    cairo_restore(cr_);
    cairo_surface_destroy(copy);
}

// The line is centred on the rectangle's edge, so half of its width falls outside, unlike the
// layer border in drawView.
void Painter::stroke(const cg::CGRect& rect, rt::id colour, double width, double cornerRadius) {
    if (!colour || !usableRect(rect) || !std::isfinite(width) || width <= 0) return;
    std::optional<RGBA> c = rgbaOf(colour);
    if (!c) return;  // a pattern border is not worth tiling
    setSource(cr_, *c);
    cairo_set_line_width(cr_, width);
    roundedRectPath(cr_, rect, cornerRadius);
    cairo_stroke(cr_);
}

void Painter::line(cg::CGPoint from, cg::CGPoint to, rt::id colour, double width) {
    std::optional<RGBA> c = rgbaOf(colour);
    if (!c || !std::isfinite(width) || width <= 0) return;
    setSource(cr_, *c);
    cairo_set_line_width(cr_, width);
    cairo_move_to(cr_, from.x, from.y);
    cairo_line_to(cr_, to.x, to.y);
    cairo_stroke(cr_);
}

// Draws the image in nine parts: the corners keep their size, the edges stretch one way and the
// middle both ways. Without caps only the middle part remains, and the whole bitmap is stretched
// to the rectangle.
void Painter::image(rt::id image, const cg::CGRect& rect, rt::id tint) {
    if (!usableRect(rect)) return;
    cg::CGImageRef bitmap = bitmapOf(image);
    if (!bitmap) return;
    // A template image takes the tint; so does an automatic one when the caller
    // gives a tint (as bars and buttons do). An always-original image never does.
    const long mode = msg::renderingMode(image);
    // Stays empty without a tint, and then even a template image is drawn in its own colours.
    std::optional<RGBA> tintRGBA;
    if (mode != static_cast<long>(ui::UIImageRenderingMode::AlwaysOriginal) && tint) {
        tintRGBA = rgbaOf(tint);
        if (!tintRGBA) return;  // a pattern tint: nothing sensible to fill with
    }

    const double pw = bitmap->width(), ph = bitmap->height();
    const double ppp = pixelsPerPoint(*bitmap, image);
    cg::UIEdgeInsets caps = msg::capInsets(image);
    // Negative and non-finite caps count as none.
    auto sane = [](double v) { return std::isfinite(v) && v > 0 ? v : 0.0; };
    double top = sane(caps.top), left = sane(caps.left), bottom = sane(caps.bottom), right = sane(caps.right);
    // Caps in bitmap pixels, limited to the bitmap.
    double sTop = top * ppp, sLeft = left * ppp, sBottom = bottom * ppp, sRight = right * ppp;
    // The points shrink along with the pixels so that both still describe the same part. Caps of
    // 15 and 15 on a bitmap 20 pixels wide, at one pixel per point, become 10 and 10 and leave an
    // empty middle.
    if (sLeft + sRight > pw) {
        const double f = pw / (sLeft + sRight);
        sLeft *= f, sRight *= f, left *= f, right *= f;
    }
    if (sTop + sBottom > ph) {
        const double f = ph / (sTop + sBottom);
        sTop *= f, sBottom *= f, top *= f, bottom *= f;
    }
    // Caps on the screen, shrunk when the rectangle is smaller than them.
    if (left + right > rect.size.width) {
        // Only the points shrink here, so the full caps are squeezed into less room: caps of 20
        // and 20 in a width of 30 become 15 and 15.
        const double f = rect.size.width / (left + right);
        left *= f, right *= f;
    }
    if (top + bottom > rect.size.height) {
        const double f = rect.size.height / (top + bottom);
        top *= f, bottom *= f;
    }

    // A bitmap 40 pixels wide at 2 pixels per point with side caps of 5 points gives source
    // columns at 0, 10 and 30, of widths 10, 20 and 10. In a rectangle 100 points wide they land
    // at 0, 5 and 95, with widths 5, 90 and 5.
    const double sx[3] = {0, sLeft, pw - sRight}, sw[3] = {sLeft, pw - sLeft - sRight, sRight};
    const double sy[3] = {0, sTop, ph - sBottom}, sh[3] = {sTop, ph - sTop - sBottom, sBottom};
    const double x = rect.origin.x, y = rect.origin.y;
    const double dx[3] = {x, x + left, x + rect.size.width - right};
    const double dw[3] = {left, rect.size.width - left - right, right};
    const double dy[3] = {y, y + top, y + rect.size.height - bottom};
    const double dh[3] = {top, rect.size.height - top - bottom, bottom};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            drawPart(cr_, bitmap->surface(), sx[col], sy[row], sw[col], sh[row],
                     cg::CGRectMake(dx[col], dy[row], dw[col], dh[row]), tintRGBA);
}

void Painter::text(std::string_view text, const cg::CGRect& rect, rt::id colour, const TextStyle& style) {
    // A colour without plain components, such as a pattern, draws no text and records none.
    if (std::optional<RGBA> c = rgbaOf(colour)) this->text(text, rect, *c, style);
}

namespace {

// A one-line Pango layout of text in the style's font; text wider than width
// (when width > 0) ends in an ellipsis, as the platform's labels do.
struct Layout {
    // Owned, and released by the destructor; a copy would release it twice, so copying is deleted.
    PangoLayout* layout;
    Layout(cairo_t* cr, const std::string& text, const TextStyle& style, double width) : layout(pango_cairo_create_layout(cr)) {
        PangoFontDescription* font = pango_font_description_new();
        pango_font_description_set_family_static(font, kFontFamily);
        pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        const double size = std::isfinite(style.size) && style.size > 0 ? style.size : 17;
        // An absolute size is in the units of the drawing, so a size of 12 means 12 points of user
        // space whatever font resolution is set.
        pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        pango_font_description_free(font);
        // Line breaks in the text do not start a new line in this mode.
        pango_layout_set_single_paragraph_mode(layout, TRUE);
        pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
        if (width > 0) {
            pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
            pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        }
    }
    ~Layout() { g_object_unref(layout); }
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;
    // Uses the logical extents, which include the space round the glyphs, converted from Pango
    // units to those of the drawing.
    double width() const {
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        return logical.width / static_cast<double>(PANGO_SCALE);
    }
    double height() const {
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        return logical.height / static_cast<double>(PANGO_SCALE);
    }
};

}  // namespace

namespace {

// The most common colour of the image under a rectangle of device pixels;
// nothing when the rectangle lies outside or the image is not ARGB32.
std::optional<RGBA> commonColourUnder(cairo_surface_t* surface, double x0, double y0, double x1, double y1) {
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
        return std::nullopt;
    // Drawing still pending must reach the memory before the pixels are read directly.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // The corners may come in either order, since a flipped matrix swaps them; the box is then
    // rounded outwards and cut to the image.
    const int left = std::max(0, static_cast<int>(std::floor(std::min(x0, x1))));
    const int right = std::min(w, static_cast<int>(std::ceil(std::max(x0, x1))));
    const int top = std::max(0, static_cast<int>(std::floor(std::min(y0, y1))));
    const int bottom = std::min(h, static_cast<int>(std::ceil(std::max(y0, y1))));
    if (!data || left >= right || top >= bottom) return std::nullopt;
    // Counted a run of equal pixels at a time: the area under a line of text is
    // mostly flat.
    std::map<std::uint32_t, long> counts;
    for (int y = top; y < bottom; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = left; x < right;) {
            // A row of three equal pixels and a different one adds 3 to the first colour and 1 to
            // the second, with two map lookups in place of four.
            int end = x + 1;
            while (end < right && row[end] == row[x]) ++end;
            counts[row[x]] += end - x;
            x = end;
        }
    }
    // On a tie the first entry wins, which in this ordered map is the smallest pixel value, so the
    // answer is the same on each run.
    const auto best = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    const std::uint32_t px = best->first;
    // A fully transparent pixel thus comes out white, and a half transparent black one mid grey.
    const double a = ((px >> 24) & 0xff) / 255.0;
    auto channel = [&](int shift) { return a > 0 ? ((px >> shift) & 0xff) / 255.0 / a : 0.0; };
    // Premultiplied pixels; what shows of a translucent one is over white paper.
    return RGBA{channel(16) * a + (1 - a), channel(8) * a + (1 - a), channel(0) * a + (1 - a), 1};
}

// The coverage of a layout shown at the current point, clipped as the
// drawing is, in pixels of the final image.
void recordCoverage(cairo_t* cr, PangoLayout* layout, DrawnText& t) {
    cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
    // Opaque, so the alpha left in the group is the coverage of the glyphs alone, whatever the
    // text's own colour and opacity.
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    pango_cairo_show_layout(cr, layout);
    cairo_pattern_t* group = cairo_pop_group(cr);
    cairo_surface_t* surface = nullptr;
    // If the group is not backed by an A8 image, the note simply keeps no coverage.
    if (cairo_pattern_get_surface(group, &surface) == CAIRO_STATUS_SUCCESS && surface &&
        cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE &&
        cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8) {
        cairo_surface_flush(surface);
        // The group's pixel (0, 0) lies at minus its device offset in the
        // device space the groups and the final image share.
        double ox = 0, oy = 0;
        cairo_surface_get_device_offset(surface, &ox, &oy);
        const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        if (data && w > 0 && h > 0) {
            // A device offset of -30 means that the group's first column is column 30 of the
            // device.
            t.inkX = static_cast<int>(std::lround(-ox));
            t.inkY = static_cast<int>(std::lround(-oy));
            t.inkWidth = w;
            t.inkHeight = h;
            // Packed without gaps, unlike cairo's rows, which are padded: 5 pixels take 8 bytes
            // there. Hence the copy row by row.
            t.coverage.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
            for (int y = 0; y < h; ++y)
                std::copy(data + static_cast<std::ptrdiff_t>(y) * stride, data + static_cast<std::ptrdiff_t>(y) * stride + w,
                          t.coverage.begin() + static_cast<std::ptrdiff_t>(y) * w);
        }
    }
    // The surface belongs to the group and goes with it, so its pixels have to be copied before
    // this.
    cairo_pattern_destroy(group);
}

}  // namespace

void Painter::text(std::string_view text, const cg::CGRect& rect, const RGBA& colour, const TextStyle& style) {
    if (text.empty() || !usableRect(rect) || !(colour.a > 0)) return;
    // Pango expects valid UTF-8. The note keeps this whole string, even when the drawn line ends
    // in an ellipsis.
    const std::string s = ns::wellFormedUtf8(text);
    std::optional<DrawnText> noted;
    if (recorder_) {
        // The note is filled in before the text is drawn, because the background has to be sampled
        // while the glyphs are not yet there. Its box is the given rectangle in device pixels, not
        // the extent of the glyphs.
        double x0 = rect.origin.x, y0 = rect.origin.y;
        double x1 = rect.origin.x + rect.size.width, y1 = rect.origin.y + rect.size.height;
        cairo_user_to_device(cr_, &x0, &y0);
        cairo_user_to_device(cr_, &x1, &y1);
        noted.emplace();
        noted->text = s;
        noted->x = std::min(x0, x1), noted->y = std::min(y0, y1);
        noted->width = std::fabs(x1 - x0), noted->height = std::fabs(y1 - y0);
        noted->colour = colour;
        noted->size = std::isfinite(style.size) && style.size > 0 ? style.size : 17;
        noted->bold = style.bold;
        // Inside a group the final image does not yet hold what the group has drawn, so no
        // background is sampled there.
        if (cairo_get_group_target(cr_) == cairo_get_target(cr_))
            if (std::optional<RGBA> under = commonColourUnder(cairo_get_target(cr_), x0, y0, x1, y1))
                noted->background = *under;
    }
    cairo_save(cr_);
    cairo_rectangle(cr_, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_clip(cr_);
    Layout layout(cr_, s, style, rect.size.width);
    // Text that fits is placed by the alignment; longer text is cut with an
    // ellipsis at the end and starts at the left edge.
    const double w = layout.width();
    double x = rect.origin.x;
    // A text 40 wide in a rectangle of 100 moves 30 to the right when centred and 60 when aligned
    // right.
    if (w < rect.size.width) {
        if (style.align == TextStyle::Align::Centre) x += (rect.size.width - w) / 2;
        if (style.align == TextStyle::Align::Right) x += rect.size.width - w;
    }
    // Centred vertically for each alignment; a line taller than the rectangle starts above it and
    // is clipped at both ends.
    cairo_move_to(cr_, x, rect.origin.y + (rect.size.height - layout.height()) / 2);
    if (noted) {
        recordCoverage(cr_, layout.layout, *noted);
        // Cairo does not keep the path in the state that a group saves and restores, so the
        // starting point is set again for the visible pass.
        cairo_move_to(cr_, x, rect.origin.y + (rect.size.height - layout.height()) / 2);
    }
    setSource(cr_, colour);
    pango_cairo_show_layout(cr_, layout.layout);
    // Showing text leaves a current point behind, which the next path would otherwise start from.
    cairo_new_path(cr_);
    cairo_restore(cr_);
    if (noted) recorder_->record(std::move(*noted));
}

void Painter::noteShape(std::string_view what, const cg::CGRect& rect, const RGBA& colour) {
    // Only takes a note and paints nothing. An alpha of 0 is accepted, unlike in fill, but NaN is
    // not.
    if (!recorder_ || !usableRect(rect) || !(colour.a >= 0)) return;
    double xs[2] = {rect.origin.x, rect.origin.x + rect.size.width};
    double ys[2] = {rect.origin.y, rect.origin.y + rect.size.height};
    cairo_user_to_device(cr_, &xs[0], &ys[0]);
    cairo_user_to_device(cr_, &xs[1], &ys[1]);
    DrawnShape shape;
    shape.what = std::string(what);
    shape.x = std::min(xs[0], xs[1]), shape.y = std::min(ys[0], ys[1]);
    shape.width = std::fabs(xs[1] - xs[0]), shape.height = std::fabs(ys[1] - ys[0]);
    shape.colour = colour;
    recorder_->record(std::move(shape));
}

void Painter::noteShape(std::string_view what, const cg::CGRect& rect, rt::id colour) {
    if (std::optional<RGBA> c = rgbaOf(colour)) noteShape(what, rect, *c);
}

double Painter::textWidth(std::string_view text, const TextStyle& style) const {
    if (text.empty()) return 0;
    // A width of 0 sets no limit, so this is the full width without an ellipsis, measured with the
    // same font setup that text draws with.
    return Layout(cr_, ns::wellFormedUtf8(text), style, 0).width();
}

DrawerChoice::DrawerChoice(const platform::Process& process, const std::vector<DrawerRow>& rows) {
    // Class names are resolved to this process's classes, and rows whose class it lacks are
    // skipped. The maps are keyed by those classes, so a choice serves only the process it was
    // built for. A later row for the same class and layer would replace an earlier one.
    for (const DrawerRow& row : rows)
        if (rt::Class cls = process.platformClass(row.className))
            (row.layer == Layer::Content ? content_ : over_)[cls] = row.drawer;
}

// Walks up from the view's class and takes the nearest one with a drawer, so a subclass's row
// replaces its superclass's and does not add to it. The layers are searched separately: a class
// with only a content row still gets an overlay from a superclass.
Drawer DrawerChoice::find(rt::id view, Layer layer) const {
    const auto& drawers = layer == Layer::Content ? content_ : over_;
    if (drawers.empty()) return nullptr;
    for (rt::Class cls = rt::object_getClass(view); cls; cls = cls->superclass()) {
        auto it = drawers.find(cls);
        if (it != drawers.end()) return it->second;
    }
    return nullptr;
}

void drawScreen(const DrawContext& context, cairo_t* cr, rt::id root, const Screen& screen) {
    if (!cr) return;
    // Checked before anything is drawn, since the drawers are chosen by the classes of the
    // context's process. A null root is allowed and leaves only the status bar.
    if (root && &rt::runtimeOf(root) != &context.process.runtime())
        throw std::invalid_argument("render: the view to draw belongs to another process");
    // The drawers send messages whose replacements expect their own process to
    // be the running one.
    platform::Process::Scope scope(context.process);
    // Built once per drawing and shared by the whole walk, so names are not resolved again for
    // each view.
    const DrawerChoice drawers(context.process, drawerTable());
    cairo_save(cr);
    drawView(cr, root, Walk{context.recorder, drawers});
    cairo_restore(cr);
    // Drawn after the walk and outside it, so it lies over the views and none of their clips or
    // opacities affect it.
    if (screen.statusBar) drawStatusBar(cr, root, screen, context.recorder);
}

Surface renderScreen(const DrawContext& context, rt::id root, const Screen& screen) {
    // NaN, infinity, zero and negative values all fail this test.
    auto valid = [](double v, double max) { return std::isfinite(v) && v > 0 && v <= max; };
    if (!valid(screen.width, 10000) || !valid(screen.height, 10000) || !valid(screen.scale, 8))
        throw std::invalid_argument("render: screen size " + std::to_string(screen.width) + "x" +
                                    std::to_string(screen.height) + " at scale " + std::to_string(screen.scale) +
                                    " is out of range");
    // Rounded up so that a fraction of a pixel still gets room: 320.3 points at scale 2 are 640.6
    // pixels and give 641.
    const int pw = static_cast<int>(std::ceil(screen.width * screen.scale));
    const int ph = static_cast<int>(std::ceil(screen.height * screen.scale));
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph));
    // Sizes that pass the range check can still be too big for cairo: 10000 points at scale 8
    // would be 80000 pixels.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("render: cannot make a " + std::to_string(pw) + "x" + std::to_string(ph) + " image");
    cairo_t* cr = cairo_create(surface.get());
    // Frees the context even when drawScreen throws. It is declared after the surface, so on that
    // path the context goes first.
    struct Release {
        cairo_t* cr;
        ~Release() { cairo_destroy(cr); }
    } release{cr};
    // The screen is black where no view covers it.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    // From here on one unit is a point, which is what the views' frames and the status bar are
    // measured in.
    cairo_scale(cr, screen.scale, screen.scale);
    drawScreen(context, cr, root, screen);
    // Finishes pending drawing, so the caller can read the pixels directly.
    cairo_surface_flush(surface.get());
    return surface;
}

}  // namespace render
