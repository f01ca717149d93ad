// Drawers of the bars: navigation bars with their title and back button,
// search bars, toolbars with their buttons, and tab bars with their items.
//
// A bar's fill is drawn by the view that sits at the back of it on the device
// (the navigation and tab bars' background views, the search bar's background,
// the toolbar itself), so that the items, which are subviews drawn later, lie
// over it. The navigation and tab bars' backgrounds hold a blur (a backdrop
// view) that the platform colours with the bar tint; the stand-in's backdrop
// knows nothing of the bar, so these backgrounds paint the bar tint over it. Colours come from the bars' getters:
// barTintColor, isTranslucent, titleTextAttributes, tintColor, selectedImageTintColor.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

#include "platform/foundation/strings.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/bars/bars.h"
#include "platform/uikit/controls/controls.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/images/uiimage.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/views/view.h"
#include "tools/engine/render/draw_kit.h"
#include "tools/engine/render/drawers.h"
#include "tools/engine/render/renderer.h"

namespace render {

namespace {

using namespace kit;

// A bar's fill: its bar tint, or the platform's light grey without one; a
// translucent bar lets a little of what lies below show through. A translucent
// bar without a bar tint that holds a blur (a backdrop view) is that blur alone.
void fillBar(Painter& p, const cg::CGRect& bounds, rt::id barTint, bool translucent, bool hasBlur) {
    if (translucent && hasBlur && !rgbaOf(barTint)) return;
    RGBA fill = colourOr(barTint, kBarGrey);
    if (translucent) fill = withAlpha(fill, kTranslucentBarAlpha);
    p.fill(bounds, fill);
}

// A UIColor of the view's process for a fixed colour, for the painter calls
// that take a colour object.
rt::Id colourObject(rt::id anyObject, const RGBA& c) {
    return msg::colorWithRed_green_blue_alpha(classNamed(anyObject, "UIColor"), c.r, c.g, c.b, c.a);
}

// The item that a bar's item view shows. The platform keeps it in the view's
// instance variable _item and gives the view no getter for it.
rt::Id itemOf(rt::id itemView) { return rt::ivarObject(itemView, "_item"); }

// --- navigation bar ----------------------------------------------------------------

void drawNavigationBarBackground(Painter& p, rt::id view, const cg::CGRect& bounds) {
    rt::Id bar = msg::superview(view);
    if (!isKind(bar, "UINavigationBar")) return;
    fillBar(p, bounds, msg::barTintColor(bar).get(), msg::isTranslucent(bar), true);
    hairline(p, 0, bounds.size.width, bounds.size.height - kHairlineWidth, kHairline);
}

// The top item's title as the bar's title attributes draw it: their
// foreground colour (black without one) and font (the bold 17-point system
// font without one).
TextStyle titleStyle(rt::id bar, RGBA& colour) {
    const ui::TextAttributes attributes = msg::titleTextAttributes(bar);
    colour = kBlack;
    TextStyle style{17, true, TextStyle::Align::Left};
    if (auto it = attributes.find(ns::NSForegroundColorAttributeName); it != attributes.end())
        if (const rt::Id* c = std::get_if<rt::Id>(&it->second)) colour = colourOr(c->get(), kBlack);
    if (auto it = attributes.find(ns::NSFontAttributeName); it != attributes.end()) {
        if (const rt::Id* font = std::get_if<rt::Id>(&it->second); font && answers(*font, msg::pointSize)) {
            if (const double size = msg::pointSize(*font); size > 0) style.size = size;
            const std::string name = msg::fontName(*font).value_or("");
            style.bold = name.find("Bold") != std::string::npos || name.find("Medium") != std::string::npos;
        }
    }
    return style;
}

// Where the back button's title and the bar's title go, in the bar's
// coordinates (the item views' frames are not the limit). The title is
// centred on the bar when it fits between the back title and the right
// button, else moved into that space; the back title is cut only where it
// would leave the title less than its width, and never to less than its
// button's frame.
struct NavigationLayout {
    double backX = 0, backWidth = 0;
    double titleX = 0, titleWidth = 0;
};

NavigationLayout navigationLayout(Painter& p, rt::id bar) {
    NavigationLayout out;
    const double barWidth = msg::bounds(bar).size.width;
    double right = barWidth - 8;
    std::string title;
    rt::Id back;
    for (const rt::Id& sub : msg::subviews(bar)) {
        if (isKind(sub, "UINavigationItemButtonView")) back = sub;
        else if (isKind(sub, "UINavigationButton")) right = std::min(right, msg::frame(sub).origin.x - 4);
        else if (isKind(sub, "UINavigationItemView")) title = msg::title(itemOf(sub)).value_or("");
    }
    RGBA colour;
    const double wanted = title.empty() ? 0 : p.textWidth(title, titleStyle(bar, colour)) + 1;
    double left = 8;
    if (back) {
        const cg::CGRect f = msg::frame(back);
        const std::string text = msg::title(itemOf(back)).value_or("");
        out.backX = f.origin.x + 22;
        const double room = std::max(f.size.width - 22, right - wanted - 8 - out.backX);
        out.backWidth = std::min(p.textWidth(text.empty() ? "Back" : text, TextStyle{17, false}) + 1, std::max(room, 0.0));
        left = out.backX + out.backWidth + 8;
    }
    out.titleWidth = std::min(wanted, std::max(right - left, 0.0));
    out.titleX = std::clamp((barWidth - out.titleWidth) / 2, left, std::max(left, right - out.titleWidth));
    return out;
}

void drawNavigationTitle(Painter& p, rt::id view, const cg::CGRect& bounds) {
    rt::Id bar = ancestorOfKind(view, "UINavigationBar");
    const std::string title = msg::title(itemOf(view)).value_or("");
    if (!bar || title.empty()) return;
    RGBA colour;
    const TextStyle style = titleStyle(bar, colour);
    const NavigationLayout at = navigationLayout(p, bar);
    p.text(title, cg::CGRectMake(at.titleX - msg::frame(view).origin.x, 0, at.titleWidth, bounds.size.height), colour,
           style);
}

// The back button: a chevron and the title of the item below the top one, in
// the view's tint (the bar's, inherited).
void drawNavigationBackButton(Painter& p, rt::id view, const cg::CGRect& bounds) {
    const RGBA tint = colourOr(msg::tintColor(view).get(), kBlack);
    const double mid = bounds.size.height / 2;
    cairo_t* cr = p.cr();
    cairo_set_source_rgba(cr, tint.r, tint.g, tint.b, tint.a);
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, 16, mid - 7);
    cairo_line_to(cr, 9, mid);
    cairo_line_to(cr, 16, mid + 7);
    cairo_stroke(cr);
    const std::string title = msg::title(itemOf(view)).value_or("Back");
    rt::Id bar = msg::superview(view);
    const double width = isKind(bar, "UINavigationBar") ? navigationLayout(p, bar).backWidth : bounds.size.width - 22;
    p.text(title.empty() ? "Back" : title, cg::CGRectMake(22, 0, width, bounds.size.height), tint,
           TextStyle{17, false, TextStyle::Align::Left});
}

// --- search bar ----------------------------------------------------------------------

// The bar tint as the background reports it, then the rounded white field with
// a magnifying glass and the grey placeholder.
void drawSearchBarBackground(Painter& p, rt::id view, const cg::CGRect& bounds) {
    p.fill(bounds, colourOr(msg::barTintColor(view).get(), kSearchBarGrey));
    hairline(p, 0, bounds.size.width, bounds.size.height - kHairlineWidth, kHairline);
    const double fieldHeight = std::min(28.0, bounds.size.height - 8);
    if (fieldHeight <= 0 || bounds.size.width <= 16) return;
    const cg::CGRect field =
        cg::CGRectMake(8, (bounds.size.height - fieldHeight) / 2, bounds.size.width - 16, fieldHeight);
    p.fill(field, kWhite, 5);
    const TextStyle style{14, false, TextStyle::Align::Left};
    const double textWidth = p.textWidth("Search", style);
    const double glass = 14;
    const double x = field.origin.x + (field.size.width - textWidth - glass - 4) / 2;
    const double mid = field.origin.y + fieldHeight / 2;
    cairo_t* cr = p.cr();
    const RGBA& g = kPlaceholderGrey;
    cairo_set_source_rgba(cr, g.r, g.g, g.b, g.a);
    cairo_set_line_width(cr, 1.5);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + 5.5, mid - 1.5, 4.5, 0, 2 * M_PI);
    cairo_move_to(cr, x + 9, mid + 2);
    cairo_line_to(cr, x + 12.5, mid + 5.5);
    cairo_stroke(cr);
    p.text("Search", cg::CGRectMake(x + glass + 4, field.origin.y, textWidth + 2, fieldHeight), g, style);
}

// --- toolbar -----------------------------------------------------------------------------

// The toolbar has no background view: it draws its fill itself, its buttons
// lie over it.
void drawToolbar(Painter& p, rt::id view, const cg::CGRect& bounds) {
    fillBar(p, bounds, msg::barTintColor(view).get(), msg::isTranslucent(view), false);
    hairline(p, 0, bounds.size.width, 0, kHairline);
}

void drawToolbarButton(Painter& p, rt::id view, const cg::CGRect& bounds) {
    const std::string title = msg::title(itemOf(view)).value_or("");
    p.text(title, bounds, colourOr(msg::tintColor(view).get(), kBlack), TextStyle{17, false, TextStyle::Align::Centre});
}

// --- tab bar -------------------------------------------------------------------------------

void drawTabBarBackground(Painter& p, rt::id view, const cg::CGRect& bounds) {
    rt::Id bar = msg::superview(view);
    if (!isKind(bar, "UITabBar")) return;
    fillBar(p, bounds, msg::barTintColor(bar).get(), msg::isTranslucent(bar), true);
    hairline(p, 0, bounds.size.width, 0, kHairline);
}

// The colour of a tab bar button's image and title: the selected button takes
// the bar's selected image tint or else its tint; the others the unselected
// tint given to the button, or the platform's grey.
RGBA tabItemColour(rt::id button) {
    if (msg::isSelected(button)) {
        rt::Id bar = ancestorOfKind(button, "UITabBar");
        if (rt::Id selected = msg::selectedImageTintColor(bar)) return colourOr(selected.get(), kBlack);
        return colourOr(msg::tintColor(bar).get(), kBlack);
    }
    // Set by _setUnselectedTintColor:, which has no getter.
    if (auto* s = rt::asOrNull<ui::UITabBarButtonStorage>(button))
        if (s->unselectedTintColor) return colourOr(s->unselectedTintColor.get(), kUnselectedGrey);
    return kUnselectedGrey;
}

// The item's image (the selected image on the selected button) drawn as a
// template in the item colour; an item without an image shows a dot, so that
// the colour still shows.
void drawTabBarImage(Painter& p, rt::id view, const cg::CGRect& bounds) {
    rt::Id button = msg::superview(view);
    if (!isKind(button, "UITabBarButton")) return;
    const RGBA colour = tabItemColour(button);
    rt::Id image = msg::image(view);
    if (msg::isSelected(button))
        if (rt::Id selected = msg::selectedImage(button)) image = selected;
    const double side = std::min({30.0, bounds.size.width, bounds.size.height - 2});
    if (side <= 0) return;
    const cg::CGRect box = cg::CGRectMake((bounds.size.width - side) / 2, bounds.size.height - side - 1, side, side);
    if (image) {
        // Fitted into the box, keeping its proportions, centred at its bottom.
        const cg::CGSize size = imageSize(image);
        if (!(size.width > 0 && size.height > 0)) return;
        const double f = std::min(side / size.width, side / size.height);
        const double w = size.width * f, h = size.height * f;
        p.image(image, cg::CGRectMake(box.origin.x + (side - w) / 2, box.origin.y + side - h, w, h),
                colourObject(view, colour).get());
        return;
    }
    cairo_t* cr = p.cr();
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a);
    cairo_new_sub_path(cr);
    cairo_arc(cr, box.origin.x + side / 2, box.origin.y + side / 2, side * 0.36, 0, 2 * M_PI);
    cairo_fill(cr);
}

// The item's title in the item colour, as the image. The platform's button
// colours its label with its state; the stand-in's button never sends the
// label a colour, so the label's own (UILabel's default black) is not what
// the device would show.
void drawTabBarLabel(Painter& p, rt::id view, const cg::CGRect& bounds) {
    rt::Id button = msg::superview(view);
    const std::string text = labelText(view);
    if (text.empty() || !isKind(button, "UITabBarButton")) return;
    TextStyle style = labelStyle(view, 10);
    style.align = TextStyle::Align::Centre;
    p.text(text, bounds, tabItemColour(button), style);
}

// Drawn by their parts: nothing of their own.
void drawNothing(Painter&, rt::id, const cg::CGRect&) {}

}  // namespace

std::vector<DrawerRow> barDrawers() {
    return {
        {"UINavigationBar", &drawNothing},
        {"_UINavigationBarBackground", &drawNothing},
        {"UINavigationItemView", &drawNavigationTitle},
        {"UINavigationItemButtonView", &drawNavigationBackButton},
        {"UISearchBar", &drawNothing},
        {"UISearchBarBackground", &drawSearchBarBackground},
        {"UIToolbar", &drawToolbar},
        {"UIToolbarButton", &drawToolbarButton},
        {"UITabBar", &drawNothing},
        {"_UITabBarBackgroundView", &drawNothing},
        {"UITabBarButton", &drawNothing},
        {"UITabBarSwappableImageView", &drawTabBarImage},
        {"UITabBarButtonLabel", &drawTabBarLabel},
        {"_UINavigationBarBackground", &drawNavigationBarBackground, Layer::Over},
        {"_UITabBarBackgroundView", &drawTabBarBackground, Layer::Over},
    };
}

}  // namespace render
