// Drawers of the App Store's product page: the text box draws its background
// in drawRect: and its title and text in its colour scheme's text colours.
#include "platform/apps/app_store/store_kit_ui.h"
#include "platform/runtime/nsobject.h"
#include "tools/engine/render/app_parts.h"
#include "tools/engine/render/draw_kit.h"
#include "tools/engine/render/drawers.h"

namespace render {

namespace {

void drawTextBox(Painter& p, rt::id view, const cg::CGRect& bounds) {
    apps::displayDrawRect(p, view, bounds);
    rt::Id scheme = msg::colorScheme(view);
    const RGBA titleColour = kit::colourOr(msg::primaryTextColor(scheme).get(), kit::kBlack);
    const RGBA textColour = kit::colourOr(msg::secondaryTextColor(scheme).get(), kit::rgb8(110, 110, 115));
    const double inset = 15;
    const cg::CGRect inner = cg::CGRectMake(inset, 10, bounds.size.width - 2 * inset, bounds.size.height - 20);
    double y = inner.origin.y;
    if (ns::Str title = msg::textBoxTitle(view); title && !title->empty()) {
        p.text(*title, cg::CGRectMake(inner.origin.x, y, inner.size.width, 22), titleColour, TextStyle{15, true});
        y += 26;
    }
    if (ns::Str text = msg::text(view))
        apps::paragraph(p, *text, cg::CGRectMake(inner.origin.x, y, inner.size.width, inner.size.height - (y - 10)),
                        textColour, TextStyle{13}, 17);
}

}  // namespace

std::vector<DrawerRow> appStoreDrawers() {
    return {
        {"SKUITextBoxView", &drawTextBox},
    };
}

}  // namespace render
