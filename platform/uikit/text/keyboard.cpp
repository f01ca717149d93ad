/*
 * Keeps the state behind the keyboard's look and its blurred backdrops and registers the classes
 * that answer for it; no blur or key is drawn here. Traits, render configuration and backdrop
 * settings are plain value holders read and written by messages. A backdrop carries a style of its
 * own and a settings object with a second copy of it, and the two initialisers keep both copies
 * equal. Making a backdrop with a style goes through the frame initialiser first, which builds the
 * settings, and then writes the style over both.
 */
#include "platform/uikit/text/keyboard.h"

#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"

namespace ui {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

UIBackdropViewSettingsStorage& settings(id self) { return rt::as<UIBackdropViewSettingsStorage>(self); }
UIBackdropViewStorage& backdrop(id self) { return rt::as<UIBackdropViewStorage>(self); }

// The view is needed just to find the runtime whose _UIBackdropViewSettings class is used. The
// style is written straight into the storage because the settings class registers a getter for it
// and no setter.
Id makeSettings(id forView, long style) {
    Id s = rt::make(rt::runtimeOf(forView).lookUpClass("_UIBackdropViewSettings"));
    settings(s).style = style;
    return s;
}

Id backdropInitWithFrame(id self, SEL, cg::CGRect frame) {
    // The superclass is found from the class named here, not from self's class. For a
    // UIKBBackdropView, starting above self's own class would find this same method again and
    // never end.
    Id me = callSuper(self, "_UIBackdropView", msg::initWithFrame, frame);
    // The settings take whatever style the storage holds now. Under initWithStyle: that is still
    // the default 0, which the caller then replaces.
    if (auto* s = rt::asOrNull<UIBackdropViewStorage>(me.get())) s->inputSettings = makeSettings(me, s->style);
    return me;
}

Id backdropInitWithStyle(id self, SEL, long style) {
    // A send rather than a direct call, so a replacement or a subclass's initWithFrame: runs here
    // too. With style 2, the backdrop and its settings both leave this send at 0 and are both set
    // to 2 below.
    Id me = msg::initWithFrame(self, cg::CGRectZero);
    if (auto* s = rt::asOrNull<UIBackdropViewStorage>(me.get())) {
        s->style = style;
        // Settings that already exist are updated in place, so a reference taken during
        // initWithFrame: stays valid. The other branch covers an initWithFrame: that left none.
        if (s->inputSettings)
            settings(s->inputSettings).style = style;
        else
            s->inputSettings = makeSettings(me, style);
    }
    return me;
}

}  // namespace

void registerKeyboardClasses(rt::Runtime& rt) {
    rt::ClassBuilder::withStorage<UITextInputTraitsStorage>(rt, "UITextInputTraits", "NSObject")
        .method(msg::keyboardAppearance,
                [](id self, SEL) { return rt::as<UITextInputTraitsStorage>(self).keyboardAppearance; })
        .method(msg::setKeyboardAppearance,
                [](id self, SEL, long a) { rt::as<UITextInputTraitsStorage>(self).keyboardAppearance = a; });

    // A new configuration, like the platform's default one, renders the light keyboard.
    rt::ClassBuilder::withStorage<UIKBRenderConfigStorage>(rt, "UIKBRenderConfig", "NSObject")
        .classMethod(msg::defaultConfig, [](id cls, SEL) { return rt::make(static_cast<rt::Class>(cls)); })
        .method(msg::lightKeyboard, [](id self, SEL) { return rt::as<UIKBRenderConfigStorage>(self).lightKeyboard; })
        .method(msg::setLightKeyboard,
                [](id self, SEL, bool light) { rt::as<UIKBRenderConfigStorage>(self).lightKeyboard = light; });

    rt::ClassBuilder(rt, "UIKeyboard", "UIView")
        // The device's keyboard has an initWithFrame: of its own; a replacement of
        // it saves this one.
        .method(msg::initWithFrame, [](id self, SEL, cg::CGRect frame) {
            return callSuper(self, "UIKeyboard", msg::initWithFrame, frame);
        });

    // Tint changes are made on this object, reached through the backdrop's inputSettings; the
    // setters store the value and tell no view about it.
    rt::ClassBuilder::withStorage<UIBackdropViewSettingsStorage>(rt, "_UIBackdropViewSettings", "NSObject")
        .method(msg::style, [](id self, SEL) { return settings(self).style; })
        .method(msg::usesColorTintView, [](id self, SEL) { return settings(self).usesColorTintView; })
        .method(msg::setUsesColorTintView, [](id self, SEL, bool u) { settings(self).usesColorTintView = u; })
        .method(msg::colorTint, [](id self, SEL) { return settings(self).colorTint; })
        .method(msg::setColorTint, [](id self, SEL, id c) { settings(self).colorTint = c; })
        .method(msg::colorTintAlpha, [](id self, SEL) { return settings(self).colorTintAlpha; })
        .method(msg::setColorTintAlpha, [](id self, SEL, double a) { settings(self).colorTintAlpha = a; })
        .method(msg::grayscaleTintAlpha, [](id self, SEL) { return settings(self).grayscaleTintAlpha; })
        .method(msg::setGrayscaleTintAlpha, [](id self, SEL, double a) { settings(self).grayscaleTintAlpha = a; });

    rt::ClassBuilder::withStorage<UIBackdropViewStorage>(rt, "_UIBackdropView", "UIView")
        .method(msg::initWithFrame, backdropInitWithFrame)
        .method(msg::initWithStyle, backdropInitWithStyle)
        .method(msg::style, [](id self, SEL) { return backdrop(self).style; })
        .method(msg::inputSettings, [](id self, SEL) { return backdrop(self).inputSettings; })
        // The device's backdrop lays itself out (the blur, which is not drawn here)
        // in a layoutSubviews of its own; a replacement of it saves this one.
        .method(msg::layoutSubviews, [](id self, SEL) { callSuper(self, "_UIBackdropView", msg::layoutSubviews); });

    // Adds no methods, so both initialisers above run for it by inheritance.
    rt::ClassBuilder(rt, "UIKBBackdropView", "_UIBackdropView");
}

}  // namespace ui
