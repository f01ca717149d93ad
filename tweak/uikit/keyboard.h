// Keyboard and backdrop recolouring. With "colorKeyboard" on (read at every
// call) the keyboard is dark, translucent primary, and its backdrop is tinted
// primary; every other platform blur view is tinted primary unless it belongs
// to a navigation or tab bar.
#pragma once

#include "platform/runtime/runtime.h"
#include "platform/uikit/drawing/geometry.h"
#include "tweak/core/hooks.h"
#include "tweak/core/state.h"

namespace tintara {

inline constexpr double kKeyboardBackgroundAlpha = static_cast<double>(0.7f);
inline constexpr double kKeyboardBackdropTintAlpha = 0.4;
inline constexpr double kBackdropTintAlpha = 0.65;

// The "colorKeyboard" switch as the SettingsStore holds it now.
bool colourKeyboard(const State& st);

// UIKeyboard
extern Replacement<rt::Id(cg::CGRect)> UIKeyboard_initWithFrame;
// UIKBRenderConfig
extern Replacement<bool()> UIKBRenderConfig_lightKeyboard;
// UITextInputTraits
extern Replacement<long()> UITextInputTraits_keyboardAppearance;
// UIKBBackdropView
extern Replacement<void()> UIKBBackdropView_layoutSubviews;
// _UIBackdropView
extern Replacement<void()> UIBackdropView_layoutSubviews;

}  // namespace tintara
