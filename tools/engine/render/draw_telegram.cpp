// Drawers of Telegram's views: the rows that draw themselves (drawRect: into an
// image context of the view's size, as the platform backs such a view) and the
// separator layer of the cells and collection items that keep one.
#include <cmath>

#include "platform/apps/telegram/telegram.h"
#include "platform/uikit/drawing/cgcontext.h"
#include "platform/uikit/drawing/string_drawing.h"
#include "platform/uikit/views/view.h"
#include "tools/engine/render/draw_kit.h"
#include "tools/engine/render/drawers.h"
#include "tools/engine/render/renderer.h"

namespace render {

namespace {

void drawSelf(Painter& p, rt::id view, const cg::CGRect& bounds) {
    if (!(bounds.size.width > 0) || !(bounds.size.height > 0)) return;
    cg::UIGraphicsBeginImageContextWithOptions(bounds.size, false, 0);
    msg::drawRect(view, bounds);
    rt::Id picture = cg::UIGraphicsGetImageFromCurrentImageContext();
    cg::UIGraphicsEndImageContext();
    p.image(picture, bounds);
}

// The layer's colour as a hairline along the bottom edge, in from the left as
// the app's rows are.
void drawSeparatorLayer(Painter& p, rt::id view, const cg::CGRect& bounds) {
    const cg::CGColorRef c = msg::calayer::backgroundColor(rt::ivarObject(view, "_separatorLayer"));
    if (!c.present || c.pattern) return;
    const RGBA colour{c.components[0], c.components[1], c.components[2], c.components[3]};
    kit::hairline(p, kit::kSeparatorInset, bounds.size.width, bounds.size.height - kit::kHairlineWidth, colour);
}

}  // namespace

std::vector<DrawerRow> telegramDrawers() {
    std::vector<DrawerRow> rows = {
        {"TGDialogListTextView", &drawSelf},
        {"TGContactCellContents", &drawSelf},
        {"TGGroupInfoUserCollectionItemViewContent", &drawSelf},
    };
    for (const char* name : telegram::kSeparatorClasses) rows.push_back({name, &drawSeparatorLayer, Layer::Over});
    return rows;
}

}  // namespace render
