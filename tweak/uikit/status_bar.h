// Status bar: its style follows the start-up copy of "statusBarStyle" (0 and 1
// force that style), its foreground colour the live setting (2: black or white
// against the primary colour, 3: the secondary colour, 4: the text colour).
#pragma once

#include "platform/runtime/runtime.h"
#include "tweak/core/hooks.h"

namespace tintara {

// UIApplication
extern Replacement<void(long)> UIApplication_setStatusBarStyle;
extern Replacement<long()> UIApplication_statusBarStyle;
extern Replacement<void(long, bool)> UIApplication_setStatusBarStyle_animated;
extern Replacement<void(long, double)> UIApplication_setStatusBarStyle_duration;
extern Replacement<void(long, long)> UIApplication_setStatusBarStyle_animation;
extern Replacement<void(long, long, double, double, long)> UIApplication_setStatusBarStyle_animation_startTime_duration_curve;
extern Replacement<void(long, rt::id)> UIApplication__setStatusBarStyle_animationParameters;
extern Replacement<void(long, rt::id)> UIApplication_setStatusBarStyle_animationParameters;
// UIStatusBarNewUIStyleAttributes
extern Replacement<rt::Id(rt::id, rt::id, rt::id)> UIStatusBarNewUIStyleAttributes_init;

}  // namespace tintara
