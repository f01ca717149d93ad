/*
 * Keeps a text view's contents as one attributed string, from which the plain text is derived on
 * request. The view's font and colour are remembered separately: setting either also applies it to
 * the text already present, and new text from setText: or typing is styled with both. Typing
 * appends to the contents and then informs the delegate, while the setters change the contents
 * silently.
 */
#include "platform/uikit/text/text_view.h"

#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"

namespace ui {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

UITextViewStorage& tv(id self) { return rt::as<UITextViewStorage>(self); }

// Length comes from the attributed string itself, so range and text count in the same units. Empty
// text gives {0, 0}.
ns::NSRange whole(const ns::AttributedString& s) { return ns::NSRange{0, s.length()}; }

// The view's font and text colour over a new piece of text.
ns::AttributedString styled(id self, std::string text) {
    // A font or colour that has not been set adds no attribute, so the piece may come back bare.
    ns::AttributedString s(std::move(text));
    if (tv(self).font) s.addAttribute(ns::NSFontAttributeName, tv(self).font, whole(s));
    if (tv(self).textColor) s.addAttribute(ns::NSForegroundColorAttributeName, tv(self).textColor, whole(s));
    return s;
}

// A nil text empties the view, and attributes of the old contents are dropped with it.
void setText(id self, SEL, ns::Str text) { tv(self).content = styled(self, text.value_or("")); }

// The incoming attributes are kept as they are; the remembered font and colour are neither applied
// nor changed, and still style what is typed next.
void setAttributedText(id self, SEL, ns::AttrStr text) {
    tv(self).content = text ? std::move(*text) : ns::AttributedString();
}

void setTextColor(id self, SEL, id colour) {
    UITextViewStorage& s = tv(self);
    s.textColor = colour;
    s.content.addAttribute(ns::NSForegroundColorAttributeName, Id(colour), whole(s.content));
}

void setFont(id self, SEL, id font) {
    UITextViewStorage& s = tv(self);
    s.font = font;
    s.content.addAttribute(ns::NSFontAttributeName, Id(font), whole(s.content));
}

// The typed text joins the end with the runs it had; then the delegate hears of it.
void insertText(id self, SEL, ns::Str text) {
    // Nil or empty input returns before the delegate is reached, so it hears of no change.
    if (!text || text->empty()) return;
    UITextViewStorage& s = tv(self);
    const ns::AttributedString piece = styled(self, *text);
    // The joined string starts without attributes, so the runs of both parts are copied over. Old
    // runs keep their ranges because the old text stays in front.
    ns::AttributedString joined(s.content.string() + piece.string());
    for (const auto& run : s.content.runs()) joined.addAttribute(run.name, run.value, run.range);
    // Must be read before the contents are replaced below. With 5 units of old text, a run {0, 2}
    // of the typed piece lands at {5, 2}.
    const std::size_t offset = s.content.length();
    for (const auto& run : piece.runs())
        joined.addAttribute(run.name, run.value, ns::NSRange{run.range.location + offset, run.range.length});
    s.content = std::move(joined);
    // The delegate is called last, so it sees the new text and may change the view again. The
    // method is optional, hence the question before the send.
    id delegate = s.delegate;
    if (delegate && msg::respondsToSelector(delegate, msg::textViewDidChange.sel()))
        msg::textViewDidChange(delegate, self);
}

}  // namespace

void registerTextViewClasses(rt::Runtime& rt) {
    rt::ClassBuilder::withStorage<UITextViewStorage>(rt, "UITextView", "UIView")
        .method(msg::text, [](id self, SEL) -> ns::Str { return tv(self).content.string(); })
        .method(msg::setText, setText)
        .method(msg::attributedText, [](id self, SEL) -> ns::AttrStr { return tv(self).content; })
        .method(msg::setAttributedText, setAttributedText)
        .method(msg::textColor, [](id self, SEL) { return tv(self).textColor; })
        .method(msg::setTextColor, setTextColor)
        .method(msg::font, [](id self, SEL) { return tv(self).font; })
        .method(msg::setFont, setFont)
        .method(msg::delegate, [](id self, SEL) { return Id(tv(self).delegate); })
        .method(msg::setDelegate, [](id self, SEL, id d) { tv(self).delegate = d; })
        .method(msg::insertText, insertText);
}

}  // namespace ui
