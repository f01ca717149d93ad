// Media views: MPUVignetteBackgroundView, whose instance variable _imageView
// holds the image view (a subview) that shows the vignette picture.
#pragma once

#include "platform/runtime/runtime.h"

namespace ui {

// Registers MPUVignetteBackgroundView.
void registerMediaClasses(rt::Runtime& rt);

}  // namespace ui
