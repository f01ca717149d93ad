// Tweetbot: the cells of its settings sections take the primary colour.
#pragma once

#include "platform/runtime/runtime.h"
#include "tweak/core/hooks.h"

namespace tintara {

extern Replacement<rt::Id()> PTHStaticSectionCell_backgroundColor;
extern Replacement<void()> PTHStaticSectionCell_layoutSubviews;

}  // namespace tintara
