/*
 * Supplies fonts and labels as stored values, with no measuring or drawing of text. A font is a
 * name and a size made by class methods; a label starts with a system font and black text obtained
 * by sends to UIFont and the colour class, so replacements of those methods reach new labels. The
 * label holds its text twice, plain and attributed, and whichever setter is used rewrites both so
 * that the getters agree.
 */
#include "platform/uikit/text/label.h"

#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/uicolor.h"

namespace ui {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

// Shared by the three font class methods. It allocates from the class that received the message,
// so a subclass of UIFont yields its own instances. The name is kept as given, without a check
// that such a font exists.
Id makeFont(id fontClass, std::string name, double size) {
    Id font = msg::init(msg::alloc(fontClass));
    auto& f = rt::as<UIFontStorage>(font);
    f.fontName = std::move(name);
    f.pointSize = size;
    return font;
}

UILabelStorage& label(id self) { return rt::as<UILabelStorage>(self); }

// Asked for again at each use rather than kept, so the answer follows a replacement of blackColor
// made later.
Id blackOf(id self) { return msg::blackColor(ui::UIColorClass(self)); }

// The label's own designated initialiser: black 17-point system text, no
// background, not interactive.
Id labelInitWithFrame(id self, SEL, cg::CGRect frame) {
    Id me = callSuper(self, "UILabel", msg::initWithFrame, frame);
    // Defaults go in after the superclass has finished, and just when the object that came back
    // has label storage; otherwise it is handed on untouched.
    if (auto* s = rt::asOrNull<UILabelStorage>(me.get())) {
        s->textColor = blackOf(me);
        s->font = msg::systemFontOfSize(rt::runtimeOf(me).lookUpClass("UIFont"), 17.0);
        s->opaque = false;
        s->userInteractionEnabled = false;
    }
    return me;
}

void setText(id self, SEL, ns::Str text) {
    UILabelStorage& s = label(self);
    // The attributed copy must be built before the move below empties text. Setting "Hi" gives
    // "Hi" in both forms, the attributed one without font or colour attributes; nil clears both.
    s.attributedText = text ? ns::AttrStr(ns::AttributedString(*text)) : std::nullopt;
    s.text = std::move(text);
}

void setAttributedText(id self, SEL, ns::AttrStr text) {
    UILabelStorage& s = label(self);
    // The plain copy keeps the characters and drops the attributes. The label's own font and
    // textColor fields are not changed by attributes in the text.
    s.text = text ? ns::Str(text->string()) : std::nullopt;
    s.attributedText = std::move(text);
}

}  // namespace

void registerLabelClasses(rt::Runtime& rt) {
    rt::ClassBuilder::withStorage<UIFontStorage>(rt, "UIFont", "NSObject")
        .classMethod(msg::systemFontOfSize,
                     [](id cls, SEL, double size) { return makeFont(cls, kSystemFontName, size); })
        .classMethod(msg::boldSystemFontOfSize,
                     [](id cls, SEL, double size) { return makeFont(cls, kBoldSystemFontName, size); })
        .classMethod(msg::fontWithName_size,
                     [](id cls, SEL, ns::Str name, double size) {
                         // A nil name gives nil instead of a font.
                         return name ? makeFont(cls, std::move(*name), size) : Id();
                     })
        .method(msg::fontName, [](id self, SEL) { return ns::Str(rt::as<UIFontStorage>(self).fontName); })
        .method(msg::pointSize, [](id self, SEL) { return rt::as<UIFontStorage>(self).pointSize; });

    rt::ClassBuilder::withStorage<UILabelStorage>(rt, "UILabel", "UIView")
        .method(msg::initWithFrame, labelInitWithFrame)
        // The device's UILabel has its own init and layoutSubviews, so replacements
        // of them save these rather than UIView's.
        .method(msg::init, [](id self, SEL) { return callSuper(self, "UILabel", msg::init); })
        .method(msg::layoutSubviews, [](id self, SEL) { callSuper(self, "UILabel", msg::layoutSubviews); })
        .method(msg::text, [](id self, SEL) { return label(self).text; })
        .method(msg::setText, setText)
        .method(msg::attributedText, [](id self, SEL) { return label(self).attributedText; })
        .method(msg::setAttributedText, setAttributedText)
        .method(msg::textColor, [](id self, SEL) { return label(self).textColor; })
        // nil restores the default black, as on the device.
        .method(msg::setTextColor, [](id self, SEL, id c) { label(self).textColor = c ? Id(c) : blackOf(self); })
        .method(msg::font, [](id self, SEL) { return label(self).font; })
        .method(msg::setFont, [](id self, SEL, id f) { label(self).font = f; })
        .method(msg::textAlignment, [](id self, SEL) { return label(self).textAlignment; })
        .method(msg::setTextAlignment, [](id self, SEL, long a) { label(self).textAlignment = a; });
}

// There is no object here to take a runtime from, unlike in the label's initialiser, so the class
// is looked up in the current process.
rt::Id systemFont(double pointSize) { return msg::systemFontOfSize(rt::objc_getClass("UIFont"), pointSize); }
rt::Id boldSystemFont(double pointSize) { return msg::boldSystemFontOfSize(rt::objc_getClass("UIFont"), pointSize); }

}  // namespace ui
