// Drawers of what the Settings app shows that no other screen does: the
// navigation bar's right button, a cell's disclosure indicator and checkmark,
// and the colour picker's hue and saturation wheel.
#include <cairo.h>

#include <cmath>

#include "platform/runtime/nsobject.h"
#include "platform/uikit/bars/bars.h"
#include "platform/uikit/images/uiimage.h"
#include "platform/uikit/tables/tables.h"
#include "tools/engine/render/draw_kit.h"
#include "tools/engine/render/drawers.h"
#include "tools/engine/render/renderer.h"

namespace render {

namespace {

using namespace kit;

// The item's image in the button's tint (the bar's, inherited), centred.
void drawNavigationButton(Painter& p, rt::id view, const cg::CGRect& bounds) {
    rt::Id item = rt::ivarObject(view, "_item");
    rt::Id image = msg::image(item);
    if (!image) {
        p.text(msg::title(item).value_or(""), bounds, msg::tintColor(view).get(),
               TextStyle{17, false, TextStyle::Align::Centre});
        return;
    }
    const cg::CGSize size = imageSize(image);
    p.image(image,
            cg::CGRectMake((bounds.size.width - size.width) / 2, (bounds.size.height - size.height) / 2, size.width,
                           size.height),
            msg::tintColor(view).get());
}

// The disclosure chevron (accessory type 1) and the checkmark (3), drawn at
// the right edge of a cell without an accessory view.
void drawAccessory(Painter& p, rt::id cell, const cg::CGRect& bounds) {
    if (msg::accessoryView(cell)) return;
    const long type = msg::accessoryType(cell);
    if (type != 1 && type != 3) return;
    cairo_t* cr = p.cr();
    const double mid = bounds.size.height / 2, x = bounds.size.width - 15;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (type == 1) {
        cairo_set_source_rgb(cr, 199 / 255.0, 199 / 255.0, 204 / 255.0);
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, x - 7, mid - 6.5);
        cairo_line_to(cr, x - 1, mid);
        cairo_line_to(cr, x - 7, mid + 6.5);
    } else {
        const RGBA tint = colourOr(msg::tintColor(cell).get(), rgb8(0, 122, 255));
        cairo_set_source_rgba(cr, tint.r, tint.g, tint.b, tint.a);
        cairo_set_line_width(cr, 2.2);
        cairo_move_to(cr, x - 14, mid);
        cairo_line_to(cr, x - 9, mid + 5);
        cairo_line_to(cr, x, mid - 6);
    }
    cairo_stroke(cr);
}

// Hue around the wheel, saturation from the centre out, at full brightness.
void drawColourWheel(Painter& p, rt::id, const cg::CGRect& bounds) {
    cairo_t* cr = p.cr();
    const double cx = bounds.size.width / 2, cy = bounds.size.height / 2;
    const double radius = std::min(cx, cy);
    const int steps = 180;
    for (int i = 0; i < steps; ++i) {
        const double a0 = 2 * M_PI * i / steps, a1 = 2 * M_PI * (i + 1.5) / steps;
        const double h = static_cast<double>(i) / steps * 6;
        const double x = 1 - std::fabs(std::fmod(h, 2) - 1);
        double r = 0, g = 0, b = 0;
        switch (static_cast<int>(h)) {
            case 0: r = 1, g = x; break;
            case 1: r = x, g = 1; break;
            case 2: g = 1, b = x; break;
            case 3: g = x, b = 1; break;
            case 4: r = x, b = 1; break;
            default: r = 1, b = x; break;
        }
        cairo_pattern_t* fade = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
        cairo_pattern_add_color_stop_rgb(fade, 0, 1, 1, 1);
        cairo_pattern_add_color_stop_rgb(fade, 1, r, g, b);
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, radius, a0, a1);
        cairo_close_path(cr);
        cairo_set_source(cr, fade);
        cairo_fill(cr);
        cairo_pattern_destroy(fade);
    }
}

}  // namespace

std::vector<DrawerRow> prefsDrawers() {
    return {
        {"UINavigationButton", &drawNavigationButton},
        {"PFColorWheelView", &drawColourWheel},
        {"UITableViewCell", &drawAccessory, Layer::Over},
    };
}

}  // namespace render
