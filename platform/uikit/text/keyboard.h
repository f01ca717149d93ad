// The keyboard and the platform's blurred backdrops: UITextInputTraits,
// UIKBRenderConfig, UIKeyboard, _UIBackdropViewSettings, _UIBackdropView and the
// keyboard's UIKBBackdropView.
#pragma once

#include "platform/uikit/views/view.h"

namespace ui {

// UIKeyboardAppearance.
inline constexpr long UIKeyboardAppearanceDefault = 0;
inline constexpr long UIKeyboardAppearanceDark = 1;
inline constexpr long UIKeyboardAppearanceLight = 2;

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

namespace msg {
using rt::Id;
using rt::id;
using rt::Message;

// UITextInputTraits (and the text field, which answers through its traits)
inline const Message<long()> keyboardAppearance{"keyboardAppearance"};
inline const Message<void(long)> setKeyboardAppearance{"setKeyboardAppearance:"};

// UIKBRenderConfig
inline const Message<Id()> defaultConfig{"defaultConfig"};  // class method
inline const Message<bool()> lightKeyboard{"lightKeyboard"};
inline const Message<void(bool)> setLightKeyboard{"setLightKeyboard:"};

// _UIBackdropViewSettings
inline const Message<bool()> usesColorTintView{"usesColorTintView"};
inline const Message<void(bool)> setUsesColorTintView{"setUsesColorTintView:"};
inline const Message<Id()> colorTint{"colorTint"};
inline const Message<void(id)> setColorTint{"setColorTint:"};
inline const Message<double()> colorTintAlpha{"colorTintAlpha"};
inline const Message<void(double)> setColorTintAlpha{"setColorTintAlpha:"};
inline const Message<double()> grayscaleTintAlpha{"grayscaleTintAlpha"};
inline const Message<void(double)> setGrayscaleTintAlpha{"setGrayscaleTintAlpha:"};

// _UIBackdropView (style is also the settings' style)
inline const Message<Id(long)> initWithStyle{"initWithStyle:"};
inline const Message<long()> style{"style"};
inline const Message<Id()> inputSettings{"inputSettings"};
}  // namespace msg

namespace ui {

// Registers UITextInputTraits, UIKBRenderConfig, UIKeyboard,
// _UIBackdropViewSettings, _UIBackdropView and UIKBBackdropView.
void registerKeyboardClasses(rt::Runtime& rt);

}  // namespace ui
