/*
 * Turns UIKit views and plain text into Painter calls, keeping no state between calls. A view's
 * own drawing reaches the painter as one finished picture, while a button is read through its
 * getters and laid out here as a row. Later calls paint over earlier ones, so a caller such as the
 * App Store text box runs displayDrawRect before paragraph.
 */
#include "tools/engine/render/app_parts.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "platform/runtime/nsobject.h"
#include "platform/uikit/controls/controls.h"
#include "platform/uikit/drawing/cgcontext.h"
#include "platform/uikit/drawing/string_drawing.h"
#include "platform/uikit/images/uiimage.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/views/view.h"
#include "tools/engine/render/draw_kit.h"

namespace render::apps {

void displayDrawRect(Painter& p, rt::id view, const cg::CGRect& bounds) {
    if (!(bounds.size.width > 0 && bounds.size.height > 0)) return;
    // Not opaque, so parts the view leaves undrawn stay transparent; scale 0 takes the screen's
    // scale.
    cg::UIGraphicsBeginImageContextWithOptions(bounds.size, false, 0);
    msg::drawRect(view, bounds);
    // The picture must be taken before the context ends, as it is read from the current one.
    rt::Id picture = cg::UIGraphicsGetImageFromCurrentImageContext();
    cg::UIGraphicsEndImageContext();
    if (picture) p.image(picture.get(), bounds);
}

void drawButtonFromParts(Painter& p, rt::id button, const cg::CGRect& bounds) {
    if (rt::Id background = msg::currentBackgroundImage(button)) p.image(background.get(), bounds);
    rt::Id imageView = msg::imageView(button);
    rt::Id image = msg::image(imageView);
    cg::CGSize size = imageSize(image);
    if (!(size.width > 0 && size.height > 0)) size = {};
    // Images shrink but never grow: 60 by 40 in a 100 by 20 button gives 0.5, so 30 by 20.
    const double f = std::min({1.0, size.width > 0 ? bounds.size.width / size.width : 1.0,
                               size.height > 0 ? bounds.size.height / size.height : 1.0});
    size.width *= f;
    size.height *= f;

    rt::Id label = msg::titleLabel(button);
    const std::string title = label ? kit::labelText(label) : std::string();
    const TextStyle style = kit::labelStyle(label, 15);
    const double titleWidth = title.empty() ? 0 : p.textWidth(title, style);
    const double gap = size.width > 0 && titleWidth > 0 ? 4 : 0;
    // In a width of 100, image 20, gap 4 and title 36 start at 20; content too wide starts at 0.
    double x = std::max(0.0, (bounds.size.width - size.width - gap - titleWidth) / 2);
    if (size.width > 0) {
        const bool templ = imageRenderingMode(image) == static_cast<long>(ui::UIImageRenderingMode::AlwaysTemplate);
        p.image(image.get(), cg::CGRectMake(x, (bounds.size.height - size.height) / 2, size.width, size.height),
                templ ? msg::tintColor(button).get() : nullptr);
        x += size.width + gap;
    }
    if (titleWidth > 0) {
        // x already centres the row, so the label's own alignment would shift the title again.
        TextStyle left = style;
        left.align = TextStyle::Align::Left;
        p.text(title, cg::CGRectMake(x, 0, bounds.size.width - x, bounds.size.height),
               kit::colourOr(msg::textColor(label).get(), kit::kBlack), left);
    }
}

double paragraph(Painter& p, std::string_view text, const cg::CGRect& rect, const RGBA& colour, const TextStyle& style,
                 double lineHeight) {
    std::istringstream words{std::string(text)};
    std::vector<std::string> lines(1);
    for (std::string w; words >> w;) {
        const std::string candidate = lines.back().empty() ? w : lines.back() + " " + w;
        // A word too wide for the rect still gets its own line, uncut.
        if (!lines.back().empty() && p.textWidth(candidate, style) > rect.size.width)
            lines.push_back(w);
        else
            lines.back() = candidate;
    }
    double y = rect.origin.y;
    for (const std::string& line : lines) {
        if (y + lineHeight > rect.origin.y + rect.size.height + 0.5) break;
        p.text(line, cg::CGRectMake(rect.origin.x, y, rect.size.width, lineHeight), colour, style);
        y += lineHeight;
    }
    // Empty text still counts as one line if it fits.
    return y - rect.origin.y;
}

}  // namespace render::apps
