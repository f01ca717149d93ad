// Drawers of ChatKit's balloons: the corners an opaque mask fills with the
// transcript's white, the balloon image, the gradient a coloured balloon
// wants, and a text balloon's text.
#include <algorithm>

#include "platform/apps/messages/chatkit.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/views/view.h"
#include "tools/engine/render/draw_kit.h"
#include "tools/engine/render/drawers.h"
#include "tools/engine/render/renderer.h"

namespace render {

namespace {

constexpr double kBalloonRadius = 17;
constexpr double kTailWidth = 6;
constexpr double kPhotoRadius = 16;

void drawBalloon(Painter& p, rt::id view, const cg::CGRect& bounds) {
    if (msg::chatkit::canUseOpaqueMask(view)) p.fill(bounds, kit::kWhite);
    if (kit::isKind(view, "CKImageBalloonView")) {
        // A photo shows with rounded corners, masked by the balloon's shape.
        cairo_save(p.cr());
        roundedRectPath(p.cr(), bounds, std::min(kPhotoRadius, bounds.size.height / 2));
        cairo_clip(p.cr());
        p.image(msg::image(view), bounds);
        cairo_restore(p.cr());
        return;
    }
    p.image(msg::image(view), bounds);
    // A sent balloon (the ones the tweak tints): its colour is its image's,
    // measured from the pixels it covers.
    if (kit::isKind(view, "CKColoredBalloonView") && msg::chatkit::orientation(view) != chatkit::kOrientationLeft)
        p.noteShape("sent message balloon", bounds, RGBA{0, 0, 0, 0});
    if (!kit::isKind(view, "CKColoredBalloonView") || !msg::chatkit::wantsGradient(view)) return;
    // A light sheen from the top, fading out at the bottom.
    cairo_t* cr = p.cr();
    const bool right = msg::chatkit::orientation(view) != chatkit::kOrientationLeft;
    const cg::CGRect body =
        cg::CGRectMake(right ? 0 : kTailWidth, 0, std::max(0.0, bounds.size.width - kTailWidth), bounds.size.height);
    cairo_save(cr);
    roundedRectPath(cr, body, std::min(kBalloonRadius, body.size.height / 2));
    cairo_pattern_t* sheen = cairo_pattern_create_linear(0, 0, 0, bounds.size.height);
    cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(sheen, 1, 0, 0, 0, 0.12);
    cairo_set_source(cr, sheen);
    cairo_fill(cr);
    cairo_pattern_destroy(sheen);
    cairo_restore(cr);
}

void drawBalloonText(Painter& p, rt::id view, const cg::CGRect& bounds) {
    const ns::AttrStr text = msg::attributedText(view);
    if (!text || text->length() == 0) return;
    rt::Id colour = text->objectAttribute(ns::NSForegroundColorAttributeName, 0);
    const bool right = msg::chatkit::orientation(view) != chatkit::kOrientationLeft;
    const cg::CGRect inside =
        cg::CGRectMake(right ? 12 : 12 + kTailWidth, 0, bounds.size.width - 24 - kTailWidth, bounds.size.height);
    p.text(text->string(), inside, kit::colourOr(colour, kit::kBlack), TextStyle{16});
}

}  // namespace

std::vector<DrawerRow> messagesDrawers() {
    return {
        {"CKBalloonView", &drawBalloon},
        {"CKTextBalloonView", &drawBalloonText, Layer::Over},
    };
}

}  // namespace render
