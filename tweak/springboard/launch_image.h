// Launch-image recolouring: with "colorSplashScreens" on, SpringBoard shows an
// app's launch image as one pixel of that app's primary colour.
#pragma once

#include "platform/runtime/runtime.h"
#include "tweak/core/hooks.h"

namespace tintara {

extern Replacement<rt::Id(rt::id, long, long)> SBApplication_defaultPNG;

}  // namespace tintara
