#include "tweak/uikit/media.h"

#include "platform/uikit/views/messages.h"
#include "tweak/core/state.h"

namespace tintara {

namespace {

// The vignette picture is removed so that the primary background shows.
void vignetteLayoutSubviews(rt::id self, rt::SEL cmd) {
    MPUVignetteBackgroundView_layoutSubviews.saved(self, cmd);
    msg::setBackgroundColor(self, palette(self).primary);
    msg::setImage(rt::ivarObject(self, "_imageView"), nullptr);
}

}  // namespace

Replacement<void()> MPUVignetteBackgroundView_layoutSubviews{vignetteLayoutSubviews};

}  // namespace tintara
