// Drawers of the Phone app's keypad: telephony buttons show their parts, the
// revealing ring is a circle filled with its colour inside the ring, and the
// rounded panel draws in drawRect:.
#include <algorithm>
#include <cmath>

#include "platform/apps/phone/phone.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/uicolor.h"
#include "tools/engine/render/app_parts.h"
#include "tools/engine/render/draw_kit.h"
#include "tools/engine/render/drawers.h"

namespace render {

namespace {

void drawRing(Painter& p, rt::id view, const cg::CGRect& bounds) {
    const double d = std::min(bounds.size.width, bounds.size.height);
    if (!(d > 2)) return;
    const cg::CGRect circle =
        cg::CGRectMake((bounds.size.width - d) / 2 + 1, (bounds.size.height - d) / 2 + 1, d - 2, d - 2);
    p.fill(circle, msg::colorInsideRing(view).get(), d / 2);
    p.stroke(circle, ui::rgba(0.557, 0.557, 0.576).get(), 1.5, d / 2);
}

void drawRoundedRect(Painter& p, rt::id view, const cg::CGRect& bounds) { apps::displayDrawRect(p, view, bounds); }

}  // namespace

std::vector<DrawerRow> phoneDrawers() {
    return {
        {"TPButton", &apps::drawButtonFromParts},
        {"TPRevealingRingView", &drawRing},
        {"TPBackgroundRoundedRectView", &drawRoundedRect},
    };
}

}  // namespace render
