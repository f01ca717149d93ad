// Drawers for SpringBoard's own views: home-screen icons, folder icon
// backgrounds (the wallpaper colour SpringBoard gave them), Control Center's
// toggles (their selected fill is Control Center's highlight colour) and the
// HUD's glyph, title and level. The blurs are the platform's backdrop views,
// drawn with the other backdrops.
#include <algorithm>
#include <cmath>

#include "platform/springboard/springboard.h"
#include "platform/springboard/surfaces.h"
#include "platform/uikit/bars/bars.h"
#include "platform/uikit/controls/controls.h"
#include "tools/engine/render/draw_kit.h"
#include "tools/engine/render/drawers.h"

namespace render {
namespace {

using cg::CGRect;
using rt::id;
using rt::Id;

// The corner radius of an icon's rounded square of side s.
double iconRadius(double side) { return side * 0.225; }

// SBIconView: the icon's picture in a rounded square, the name under it.
void drawIcon(Painter& p, id view, const CGRect& bounds) {
    const double side = std::min(bounds.size.width, bounds.size.height);
    const CGRect square = cg::CGRectMake((bounds.size.width - side) / 2, 0, side, side);
    if (Id image = msg::iconImage(view)) {
        cairo_save(p.cr());
        roundedRectPath(p.cr(), square, iconRadius(side));
        cairo_clip(p.cr());
        p.image(image.get(), square);
        cairo_restore(p.cr());
    }
    if (ns::Str name = msg::displayName(view); name && bounds.size.height > side + 4) {
        TextStyle style{11, false, TextStyle::Align::Centre};
        p.text(*name, cg::CGRectMake(-8, side + 2, bounds.size.width + 16, 14), kit::kWhite, style);
    }
}

// SBFolderIconBackgroundView: a rounded square of the wallpaper colour.
void drawFolderBackground(Painter& p, id view, const CGRect& bounds) {
    const cg::CGColorRef colour = msg::wallpaperColor(view);
    if (!colour.present) return;
    const RGBA c{colour.components[0], colour.components[1], colour.components[2], colour.components[3]};
    const double radius = std::min(iconRadius(std::min(bounds.size.width, bounds.size.height)), 28.0);
    p.fill(bounds, c, radius);
}

// Perceived lightness of a colour, for the glyph over it.
double lightness(const RGBA& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

// SBControlCenterButton: a round toggle; a selected one is filled with
// Control Center's highlight colour, asked for as SpringBoard asks for it.
void drawControlCenterButton(Painter& p, id view, const CGRect& bounds) {
    const double d = std::min(bounds.size.width, bounds.size.height);
    const CGRect circle = cg::CGRectMake((bounds.size.width - d) / 2, (bounds.size.height - d) / 2, d, d);
    RGBA glyph = kit::rgb8(40, 40, 45);
    if (msg::isSelected(view)) {
        Id highlight;
        if (rt::Class settings = kit::classNamed(view, "SBControlCenterSettings"))
            highlight = msg::highlightColor(msg::sharedInstance(settings));
        if (std::optional<RGBA> c = rgbaOf(highlight.get())) {
            p.fill(circle, *c, d / 2);
            p.noteShape("selected Control Center toggle", circle, *c);
            if (c->a > 0.5 && lightness(*c) < 0.55) glyph = kit::kWhite;
        }
    } else {
        p.fill(circle, RGBA{0, 0, 0, 0.12}, d / 2);
    }
    if (ns::Str g = msg::glyph(view)) p.text(*g, circle, glyph, TextStyle{d * 0.42, true, TextStyle::Align::Centre});
}

// SBHUDView, over its blur: the title, a speaker and sixteen level blocks.
void drawHUD(Painter& p, id view, const CGRect& bounds) {
    const RGBA ink = kit::rgb8(50, 50, 55);
    const double w = bounds.size.width, h = bounds.size.height;
    if (ns::Str title = msg::title(view))
        p.text(*title, cg::CGRectMake(0, 10, w, 22), ink, TextStyle{15, true, TextStyle::Align::Centre});
    cairo_t* cr = p.cr();
    const double cx = w / 2, cy = h * 0.47, s = std::min(w, h) * 0.2;
    cairo_set_source_rgba(cr, ink.r, ink.g, ink.b, ink.a);
    cairo_rectangle(cr, cx - s * 0.9, cy - s * 0.28, s * 0.45, s * 0.56);
    cairo_fill(cr);
    cairo_move_to(cr, cx - s * 0.5, cy - s * 0.28);
    cairo_line_to(cr, cx + s * 0.1, cy - s * 0.75);
    cairo_line_to(cr, cx + s * 0.1, cy + s * 0.75);
    cairo_line_to(cr, cx - s * 0.5, cy + s * 0.28);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, s * 0.12);
    for (int i = 1; i <= 2; ++i) {
        cairo_arc(cr, cx + s * 0.15, cy, s * 0.35 * i, -0.8, 0.8);
        cairo_stroke(cr);
    }
    const int blocks = 16;
    const double margin = 14, gap = 1.5, bh = 5;
    const double bw = (w - 2 * margin - gap * (blocks - 1)) / blocks;
    const double level = msg::progress(view);
    for (int i = 0; i < blocks; ++i) {
        const bool on = (i + 0.5) / blocks <= level;
        p.fill(cg::CGRectMake(margin + i * (bw + gap), h - 20, bw, bh), on ? ink : RGBA{1, 1, 1, 0.9});
    }
}

}  // namespace

std::vector<DrawerRow> springBoardDrawers() {
    return {
        {"SBIconView", &drawIcon},
        {"SBFolderIconBackgroundView", &drawFolderBackground},
        {"SBControlCenterButton", &drawControlCenterButton},
        {"SBHUDView", &drawHUD, Layer::Over},
    };
}
}  // namespace render
