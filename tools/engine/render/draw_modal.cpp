// Drawers of the modal items: the alert's rounded background picture and the
// hairlines above its buttons, and a UIAlertView placed in a view tree.
//
// The rest of an alert is drawn by the walk and the other drawers: its labels
// and text fields, the button titles (the buttons' title labels), the
// two-button separator (a view with a background colour) and the text-field
// frames (image views). An action sheet is its content view's backdrop, its
// title label and its button table, whose rows are table cells with their
// separators. Dimming the screen behind an alert is the scene's business.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/runtime/nsobject.h"
#include "platform/uikit/controls/controls.h"
#include "platform/uikit/modal/alert.h"
#include "platform/uikit/modal/modal.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/views/view.h"
#include "tools/engine/render/draw_kit.h"
#include "tools/engine/render/drawers.h"
#include "tools/engine/render/renderer.h"

namespace render {

namespace {

using namespace kit;

constexpr double kAlertCornerRadius = 7;
constexpr RGBA kButtonLine = RGBA{0.8, 0.8, 0.8, 1};  // the platform's grey between an alert's rows

// The background view's image (the gradient the platform made for its size),
// in the alert's rounded shape.
void drawAlertBackground(Painter& p, rt::id view, const cg::CGRect& bounds) {
    rt::Id image = msg::image(view);
    if (!image || bounds.size.width <= 0 || bounds.size.height <= 0) return;
    roundedRectPath(p.cr(), bounds, kAlertCornerRadius);
    cairo_clip(p.cr());
    p.image(image, bounds);
}

// A hairline along the top of each button, and the title: the title label's
// text in the label's colour (which the platform sets to its tint), centred.
// The label is the button's part, so the label drawer leaves it to the button.
void drawAlertButton(Painter& p, rt::id view, const cg::CGRect& bounds) {
    hairline(p, 0, bounds.size.width, 0, kButtonLine);
    rt::Id label = msg::titleLabel(view);
    const std::string title = labelText(label);
    if (title.empty()) return;
    rt::Id colour = msg::textColor(label);
    if (!colour) colour = msg::tintColor(view);
    TextStyle style = labelStyle(label, 17);
    style.align = TextStyle::Align::Centre;
    p.text(title, bounds, colour.get(), style);
}

// A UIAlertView keeps what it shows without getters for it (read here through
// the platform's alertInfo); placed in a tree it shows as an alert centred in
// its bounds: title, message, and the buttons in its tint.
void drawAlertView(Painter& p, rt::id view, const cg::CGRect& bounds) {
    const ui::AlertInfo info = ui::alertInfo(view);
    const double width = std::min(270.0, bounds.size.width);
    const double rows = info.buttons.size() == 2 ? 1 : static_cast<double>(info.buttons.size());
    const double height = 20 + (info.title ? 24 : 0) + (info.message ? 22 : 0) + 8 + rows * 44;
    const cg::CGRect box =
        cg::CGRectMake((bounds.size.width - width) / 2, (bounds.size.height - height) / 2, width, height);
    p.fill(box, RGBA{0.97, 0.97, 0.97, 1}, kAlertCornerRadius);
    double y = box.origin.y + 20;
    if (info.title) {
        p.text(*info.title, cg::CGRectMake(box.origin.x + 16, y, width - 32, 22), kBlack,
               TextStyle{17, true, TextStyle::Align::Centre});
        y += 24;
    }
    if (info.message)
        p.text(*info.message, cg::CGRectMake(box.origin.x + 16, y, width - 32, 20), kBlack,
               TextStyle{13, false, TextStyle::Align::Centre});
    rt::Id tint = msg::tintColor(view);
    const double buttonsTop = box.origin.y + height - rows * 44;
    const std::size_t n = info.buttons.size();
    for (std::size_t i = 0; i < n; ++i) {
        const bool sideBySide = n == 2;
        const cg::CGRect r =
            sideBySide ? cg::CGRectMake(box.origin.x + static_cast<double>(i) * width / 2, buttonsTop, width / 2, 44)
                       : cg::CGRectMake(box.origin.x, buttonsTop + static_cast<double>(i) * 44, width, 44);
        hairline(p, r.origin.x, r.origin.x + r.size.width, r.origin.y, kButtonLine);
        if (sideBySide && i == 1) p.fill(cg::CGRectMake(r.origin.x, r.origin.y, kHairlineWidth, 44), kButtonLine);
        p.text(info.buttons[i], r, tint.get(), TextStyle{17, i == 0 && n > 1, TextStyle::Align::Centre});
    }
}

}  // namespace

std::vector<DrawerRow> modalDrawers() {
    return {
        {"_UIModalItemAlertBackgroundView", &drawAlertBackground},
        {"UIAlertButton", &drawAlertButton},
        {"UIAlertView", &drawAlertView},
    };
}

}  // namespace render
