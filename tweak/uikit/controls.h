// Control recolouring: switches take the shifted primary colour as their tint
// and the secondary colour when on; slider tracks and images take the secondary
// colour (outside SpringBoard); button images are tinted per control state.
#pragma once

#include "platform/runtime/runtime.h"
#include "tweak/core/hooks.h"
#include "tweak/core/state.h"

namespace tintara {

// Single-precision factors widened to double.
inline constexpr double kSliderMaximumTrackAlpha = static_cast<double>(0.7f);
inline constexpr double kDisabledSaturationFactor = static_cast<double>(0.8f);

// UISwitch
extern Replacement<void()> UISwitch_didMoveToSuperview;
extern Replacement<void(rt::id)> UISwitch_setOnTintColor;
extern Replacement<void(rt::id)> UISwitch_setTintColor;
// UISlider
extern Replacement<void()> UISlider_didMoveToSuperview;
extern Replacement<void(rt::id)> UISlider_setMinimumTrackTintColor;
extern Replacement<void(rt::id)> UISlider_setMaximumTrackTintColor;
extern Replacement<rt::Id()> UISlider_minimumValueImage;
extern Replacement<void(rt::id)> UISlider_setMinimumValueImage;
extern Replacement<void(rt::id, long)> UISlider_setMinimumTrackImage_forState;
// UIButton
extern Replacement<void(rt::id, long)> UIButton_setImage_forState;

// The slider image tint: the image filled with the secondary colour, keeping
// its alignment insets, rendering mode and cap insets; the image itself in
// SpringBoard; nothing for nothing.
rt::Id sliderImageTint(const State& st, rt::id image);
// The colour a button image of that exact state value is tinted with.
rt::Id buttonStateColour(const State& st, long controlState);

}  // namespace tintara
