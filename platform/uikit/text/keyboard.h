// The keyboard and the platform's blurred backdrops: UITextInputTraits,
// UIKBRenderConfig, UIKeyboard, _UIBackdropViewSettings, _UIBackdropView and the
// keyboard's UIKBBackdropView.
#pragma once

#include "platform/uikit/text/messages.h"
#include "platform/uikit/views/view.h"

namespace ui {

struct UITextInputTraitsStorage : rt::Object {
    long keyboardAppearance = UIKeyboardAppearanceDefault;
};

struct UIKBRenderConfigStorage : rt::Object {
    bool lightKeyboard = true;
};

struct UIBackdropViewSettingsStorage : rt::Object {
    long style = 0;
    bool usesColorTintView = false;
    rt::Id colorTint;
    double colorTintAlpha = 0;
    double grayscaleTintAlpha = 0;
};

struct UIBackdropViewStorage : UIViewStorage {
    long style = 0;
    rt::Id inputSettings;  // a _UIBackdropViewSettings
};

}  // namespace ui

namespace ui {

// Registers UITextInputTraits, UIKBRenderConfig, UIKeyboard,
// _UIBackdropViewSettings, _UIBackdropView and UIKBBackdropView.
void registerKeyboardClasses(rt::Runtime& rt);

}  // namespace ui
