// Media view recolouring: the vignette behind media controls becomes plain primary.
#pragma once

#include "platform/runtime/runtime.h"
#include "tweak/core/hooks.h"

namespace tintara {

// MPUVignetteBackgroundView
extern Replacement<void()> MPUVignetteBackgroundView_layoutSubviews;

}  // namespace tintara
