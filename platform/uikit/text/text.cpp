/*
 * Holds the state of text entry: the field with its placeholder and traits, the caret's view, the
 * callout button's title and the rounded background's colours. The field answers some questions
 * from its own storage and passes others on, keyboard appearance to its traits object and an unset
 * caret colour to its tint. Initialisers call the superclass first and then build the helper
 * objects, so those messages have something to reach. Colours and fonts come from sends to their
 * classes, and a replacement there changes the defaults of fields made afterwards.
 */
#include "platform/uikit/text/text.h"

#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/uicolor.h"

namespace ui {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

UITextFieldStorage& field(id self) { return rt::as<UITextFieldStorage>(self); }
UITextFieldRoundedRectBackgroundStorage& rounded(id self) {
    return rt::as<UITextFieldRoundedRectBackgroundStorage>(self);
}

Id blackOf(id self) { return msg::blackColor(ui::UIColorClass(self)); }

// The frame initialiser is where the field gets its defaults: black text, the 17-point system font
// and input traits.
Id fieldInitWithFrame(id self, SEL, cg::CGRect frame) {
    Id me = callSuper(self, "UITextField", msg::initWithFrame, frame);
    // Without field storage on the returned object the defaults are skipped and the object is
    // passed back as it came.
    if (auto* s = rt::asOrNull<UITextFieldStorage>(me.get())) {
        rt::Runtime& rt = rt::runtimeOf(me);
        s->textColor = blackOf(me);
        s->font = msg::systemFontOfSize(rt.lookUpClass("UIFont"), 17.0);
        // A new traits object for this field, not a shared one, so setting the keyboard appearance
        // of one field leaves the others alone. Both keyboardAppearance messages below depend on
        // its being set.
        s->textInputTraits = rt::make(rt.lookUpClass("UITextInputTraits"));
    }
    return me;
}

void setPlaceholder(id self, SEL, ns::Str text) {
    UITextFieldStorage& s = field(self);
    // Built before the move on the next line takes the characters out of text. The attributed form
    // gets no attributes, and nil clears both forms.
    s.attributedPlaceholder = text ? ns::AttrStr(ns::AttributedString(*text)) : std::nullopt;
    s.placeholder = std::move(text);
}

void setAttributedPlaceholder(id self, SEL, ns::AttrStr text) {
    UITextFieldStorage& s = field(self);
    // The reverse of setPlaceholder: the plain form is read off first, since the move below gives
    // the attributed text away. Attributes are lost in the plain form but kept in the other.
    s.placeholder = text ? ns::Str(text->string()) : std::nullopt;
    s.attributedPlaceholder = std::move(text);
}

// The caret takes the field's tint (asked by a send) unless a colour was set.
Id insertionPointColor(id self, SEL) {
    // Setting the colour to nil makes this test fail again, which returns the caret to the tint.
    if (Id own = field(self).insertionPointColor) return own;
    // The tint is not stored in the field, so a later change of tint shows in the next answer.
    return msg::tintColor(self);
}

Id selectionInitWithFrame(id self, SEL, cg::CGRect frame) {
    Id me = callSuper(self, "UITextSelectionView", msg::initWithFrame, frame);
    if (auto* s = rt::asOrNull<UITextSelectionViewStorage>(me.get())) {
        // The caret is 2 points wide, at the left edge and as tall as the frame: a frame 30 high
        // gives a caret of (0, 0, 2, 30). The height is taken once, from the frame passed in, and
        // no method here updates it when the view is resized.
        s->caretView = msg::initWithFrame(msg::alloc(rt::runtimeOf(me).lookUpClass("UIView")),
                                          cg::CGRectMake(0, 0, 2, frame.size.height));
        // The storage keeps one reference for caretView and the hierarchy gets the view by a
        // normal send, so a replacement of addSubview: sees it.
        msg::addSubview(me, s->caretView);
    }
    return me;
}

Id calloutInitWithFrame(id self, SEL, cg::CGRect frame) {
    Id me = callSuper(self, "UICalloutBarButton", msg::initWithFrame, frame);
    // The instance variable is filled once, with the label that titleLabel answers at this moment.
    // Code that reads _titleView directly then finds the button's own label without sending a
    // message.
    rt::setIvarObject(me, "_titleView", msg::titleLabel(me));
    return me;
}

}  // namespace

void registerTextClasses(rt::Runtime& rt) {
    // The text itself has no attributed twin here, unlike the placeholder, so setText: is a single
    // store.
    rt::ClassBuilder::withStorage<UITextFieldStorage>(rt, "UITextField", "UIControl")
        .method(msg::initWithFrame, fieldInitWithFrame)
        // The device's text field lays out its own parts in a layoutSubviews of its
        // own; a replacement of it saves this one.
        .method(msg::layoutSubviews, [](id self, SEL) { callSuper(self, "UITextField", msg::layoutSubviews); })
        .method(msg::text, [](id self, SEL) { return field(self).text; })
        .method(msg::setText, [](id self, SEL, ns::Str t) { field(self).text = std::move(t); })
        .method(msg::textColor, [](id self, SEL) { return field(self).textColor; })
        // nil restores the default black, as on the device.
        .method(msg::setTextColor, [](id self, SEL, id c) { field(self).textColor = c ? Id(c) : blackOf(self); })
        .method(msg::font, [](id self, SEL) { return field(self).font; })
        .method(msg::setFont, [](id self, SEL, id f) { field(self).font = f; })
        .method(msg::placeholder, [](id self, SEL) { return field(self).placeholder; })
        .method(msg::setPlaceholder, setPlaceholder)
        .method(msg::attributedPlaceholder, [](id self, SEL) { return field(self).attributedPlaceholder; })
        .method(msg::setAttributedPlaceholder, setAttributedPlaceholder)
        .method(msg::background, [](id self, SEL) { return field(self).background; })
        .method(msg::setBackground, [](id self, SEL, id image) { field(self).background = image; })
        .method(msg::insertionPointColor, insertionPointColor)
        .method(msg::setInsertionPointColor, [](id self, SEL, id c) { field(self).insertionPointColor = c; })
        .method(msg::textInputTraits, [](id self, SEL) { return field(self).textInputTraits; })
        // The field's keyboard appearance lives in its traits object and is asked of
        // it by a send, so replacements on UITextInputTraits answer for the field.
        .method(msg::keyboardAppearance,
                [](id self, SEL) { return msg::keyboardAppearance(field(self).textInputTraits); })
        .method(msg::setKeyboardAppearance,
                [](id self, SEL, long a) { msg::setKeyboardAppearance(field(self).textInputTraits, a); });

    rt::ClassBuilder::withStorage<UITextSelectionViewStorage>(rt, "UITextSelectionView", "UIView")
        .method(msg::initWithFrame, selectionInitWithFrame)
        .method(msg::caretView, [](id self, SEL) { return rt::as<UITextSelectionViewStorage>(self).caretView; });

    // The _titleView variable is declared by name because the initialiser writes it by that name;
    // the two strings must stay the same.
    rt::ClassBuilder(rt, "UICalloutBarButton", "UIButton")
        .ivar("_titleView")
        .method(msg::initWithFrame, calloutInitWithFrame);

    // Both colours start out nil and setting them just stores them; the view is not marked for
    // redrawing.
    rt::ClassBuilder::withStorage<UITextFieldRoundedRectBackgroundStorage>(
        rt, "_UITextFieldRoundedRectBackgroundViewNeue", "UIView")
        .method(msg::fillColor, [](id self, SEL) { return rounded(self).fillColor; })
        .method(msg::setFillColor, [](id self, SEL, id c) { rounded(self).fillColor = c; })
        .method(msg::strokeColor, [](id self, SEL) { return rounded(self).strokeColor; })
        .method(msg::setStrokeColor, [](id self, SEL, id c) { rounded(self).strokeColor = c; });
}

}  // namespace ui
