// Safari: the toolbar's own blurred background is hidden so that the
// recoloured bar shows; on an iPad the bar is made clear.
#pragma once

#include "platform/runtime/runtime.h"
#include "tweak/core/hooks.h"

namespace tintara {

extern Replacement<void()> BrowserToolbar_layoutSubviews;

}  // namespace tintara
