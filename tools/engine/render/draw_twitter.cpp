// Drawers of Twitter's timeline views. Every colour is asked of the app's
// colour methods on UIColor at each drawing, as the app's own drawing does.
#include <string>
#include <string_view>

#include "platform/apps/twitter/twitter.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/text/label.h"
#include "tools/engine/render/draw_kit.h"
#include "tools/engine/render/drawers.h"
#include "tools/engine/render/renderer.h"
#include "tools/engine/render/wrapped_text.h"

namespace render {

namespace {

using namespace kit;
namespace tw = msg::twitter;

constexpr double kAvatarSize = 48, kAvatarLeft = 10, kTextLeft = 68;

rt::Class uiColor(rt::id view) { return classNamed(view, "UIColor"); }

// Avatars are the users' pictures: a colour of their own per name.
RGBA avatarColour(const std::string& name) {
    static constexpr RGBA kAvatars[] = {rgb8(0xe0, 0x8e, 0x45), rgb8(0x5b, 0x8c, 0x5a), rgb8(0x8d, 0x6c, 0xab),
                                        rgb8(0xc9, 0x4c, 0x4c), rgb8(0x4a, 0x7f, 0xa8)};
    std::size_t h = 0;
    for (char c : name) h = h * 31 + static_cast<unsigned char>(c);
    return kAvatars[h % std::size(kAvatars)];
}

bool isLinkWord(std::string_view w) {
    return w.starts_with("http") || w.starts_with("#") || w.starts_with("@") ||
           w.find(".com") != std::string_view::npos;
}

// A tweet: social context, avatar, name, @username and time, the text with its
// links, the details line, the conversation line and the separator.
void drawStatus(Painter& p, rt::id view, const cg::CGRect& bounds) {
    rt::Class colours = uiColor(view);
    const double w = bounds.size.width;
    double y = 8;
    if (auto social = tw::socialContext(view); social && !social->empty()) {
        p.text(*social, cg::CGRectMake(kTextLeft, y, w - kTextLeft - 10, 16), tw::twitterColorTextSocial(colours).get(),
               TextStyle{12});
        y += 18;
    }
    const std::string name = tw::name(view).value_or("");
    if (tw::showsConversationLine(view)) {
        const double x = kAvatarLeft + kAvatarSize / 2;
        p.line(cg::CGPoint{x, y + kAvatarSize + 2}, cg::CGPoint{x, bounds.size.height},
               tw::twitterColorConversationLine(colours).get(), 2);
    }
    p.fill(cg::CGRectMake(kAvatarLeft, y, kAvatarSize, kAvatarSize), avatarColour(name), 5);

    const TextStyle nameStyle{15, true};
    p.text(name, cg::CGRectMake(kTextLeft, y, w - kTextLeft, 18), tw::twitterColorText(colours).get(), nameStyle);
    const double after = kTextLeft + p.textWidth(name, nameStyle) + 5;
    p.text("@" + tw::username(view).value_or(""), cg::CGRectMake(after, y, w - after - 40, 18),
           tw::twitterColorTextUsername(colours).get(), TextStyle{13});
    p.text(tw::timestamp(view).value_or(""), cg::CGRectMake(w - 50, y, 40, 18),
           tw::twitterColorTextTimestamp(colours).get(), TextStyle{13, false, TextStyle::Align::Right});
    y += 20;

    rt::Id text = tw::twitterColorText(colours), link = tw::twitterColorTextLink(colours);
    const auto words =
        splitWords(msg::text(view).value_or(""), [&](std::string_view word) { return isLinkWord(word) ? link : text; });
    y += drawWrapped(p, words, cg::CGRectMake(kTextLeft, y, w - kTextLeft - 10, bounds.size.height - y - 4), 15, 3);

    if (auto details = tw::details(view); details && !details->empty())
        p.text(*details, cg::CGRectMake(kTextLeft, y + 2, w - kTextLeft - 10, 16),
               tw::twitterColorTextDetails(colours).get(), TextStyle{12});

    if (std::optional<RGBA> sep = rgbaOf(tw::tfn_cellSeparatorColor(colours).get()))
        hairline(p, kTextLeft, w, bounds.size.height - kHairlineWidth, *sep);
}

// A line of text in the colour its colour method answers.
void drawStyledLabel(Painter& p, rt::id view, const cg::CGRect& bounds) {
    rt::Id colour = twitter::appColour(view, tw::colorName(view).value_or(""));
    p.text(msg::text(view).value_or(""), bounds, colour.get(), labelStyle(view, 15));
}

}  // namespace

std::vector<DrawerRow> twitterDrawers() {
    return {
        {"T1StatusView", &drawStatus},
        {"T1StyledLabel", &drawStyledLabel},
    };
}

}  // namespace render
