// Drawers of Mail's and MessageUI's views: a message list cell's sender,
// subject and summary as its instance variables hold them, and the compose
// body's text.
#include <string>

#include "platform/apps/mail/mail.h"
#include "platform/apps/mail/message_ui.h"
#include "platform/foundation/attributed_string_object.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/text/label.h"
#include "tools/engine/render/draw_kit.h"
#include "tools/engine/render/drawers.h"
#include "tools/engine/render/renderer.h"
#include "tools/engine/render/wrapped_text.h"

namespace render {

namespace {

using namespace kit;

// A kept string's text and its colour at the start (black when it has none).
struct KeptString {
    std::string text;
    rt::Id colour;
};
KeptString kept(rt::id cell, const char* ivar) {
    ns::AttrStr s = ns::attributedStringValue(rt::ivarObject(cell, ivar));
    if (!s) return {};
    rt::Id colour = s->objectAttribute(ns::NSForegroundColorAttributeName, 0);
    return {s->string(), colour ? colour : ui::blackColor()};
}

// Over the cell's static view: the unread dot in the cell's tint, the sender
// in bold, the subject, and two lines of summary.
void drawMessageCell(Painter& p, rt::id cell, const cg::CGRect& bounds) {
    const double left = 28, w = bounds.size.width - left - 12;
    if (msg::mail::isUnread(cell)) p.fill(cg::CGRectMake(9, 14, 10, 10), msg::tintColor(cell).get(), 5);
    const KeptString sender = kept(cell, mail::kAttributedAddress);
    p.text(sender.text, cg::CGRectMake(left, 6, w, 22), sender.colour.get(), TextStyle{16, true});
    const KeptString subject = kept(cell, mail::kAttributedSubject);
    p.text(subject.text, cg::CGRectMake(left, 27, w, 20), subject.colour.get(), TextStyle{15});
    const KeptString summary = kept(cell, mail::kAttributedSummary);
    drawWrapped(p, splitWords(summary.text, [&](std::string_view) { return summary.colour; }),
                cg::CGRectMake(left, 47, w - 60, bounds.size.height - 50), 14, 2);
}

// The message body: black text from the top left, a line per paragraph.
void drawComposeBody(Painter& p, rt::id view, const cg::CGRect& bounds) {
    const std::string text = msg::text(view).value_or("");
    double y = 10;
    std::size_t start = 0;
    while (start <= text.size() && y < bounds.size.height) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string paragraph = text.substr(start, end - start);
        const auto words = splitWords(paragraph, [](std::string_view) { return ui::blackColor(); });
        y += words.empty()
                 ? 20
                 : drawWrapped(p, words, cg::CGRectMake(15, y, bounds.size.width - 30, bounds.size.height - y), 16);
        start = end + 1;
    }
}

}  // namespace

std::vector<DrawerRow> mailDrawers() {
    return {
        {"MailboxContentViewCell", &drawMessageCell, Layer::Over},
        {"MFComposeBodyField", &drawComposeBody},
    };
}

}  // namespace render
