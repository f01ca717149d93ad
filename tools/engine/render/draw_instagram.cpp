// Drawers of Instagram's views: the timeline header's title, captions and
// comments in their string style's colours, and the comment field.
#include <string_view>

#include "platform/apps/instagram/instagram.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/text/text.h"
#include "tools/engine/render/draw_kit.h"
#include "tools/engine/render/drawers.h"
#include "tools/engine/render/renderer.h"
#include "tools/engine/render/wrapped_text.h"

namespace render {

namespace {

using namespace kit;

// The app's white title over the bar part of the header.
void drawHeaderTitle(Painter& p, rt::id, const cg::CGRect& bounds) {
    p.text("Instagram", cg::CGRectMake(0, 20, bounds.size.width, bounds.size.height - 20), kWhite,
           TextStyle{22, true, TextStyle::Align::Centre});
}

bool isLinkWord(std::string_view w) { return !w.empty() && (w.front() == '#' || w.front() == '@'); }

// The first word is the author's name, bold in the link colour; @names and
// #tags take the link colour, the rest the default colour, both asked of the
// view's string style at each drawing.
void drawCoreText(Painter& p, rt::id view, const cg::CGRect& bounds) {
    rt::Id style = msg::ig::stringStyle(view);
    rt::Id plain = style ? msg::ig::defaultColor(style) : ui::blackColor();
    rt::Id link = style ? msg::ig::linkColor(style) : ui::blackColor();
    bool first = true;
    std::vector<Word> words = splitWords(msg::text(view).value_or(""), [&](std::string_view w) {
        const bool isAuthor = first;
        first = false;
        return isAuthor || isLinkWord(w) ? link : plain;
    });
    if (!words.empty()) words.front().bold = true;
    drawWrapped(p, words, bounds, 14);
}

// The typed text in the view's text colour, else the placeholder in grey.
void drawCommentField(Painter& p, rt::id view, const cg::CGRect& bounds) {
    const cg::CGRect inset = cg::CGRectMake(8, 0, bounds.size.width - 16, bounds.size.height);
    const std::string text = msg::text(view).value_or("");
    if (!text.empty()) {
        p.text(text, inset, msg::textColor(view).get(), TextStyle{15});
        return;
    }
    p.text(msg::placeholder(view).value_or(""), inset, kPlaceholderGrey, TextStyle{15});
}

}  // namespace

std::vector<DrawerRow> instagramDrawers() {
    return {
        {"IGTimelineHeaderView", &drawHeaderTitle, Layer::Over},
        {"IGCoreTextView", &drawCoreText},
        {"IGTextView", &drawCommentField},
    };
}

}  // namespace render
