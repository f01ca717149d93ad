#include "tweak/apps/tweetbot.h"

#include "platform/uikit/views/messages.h"
#include "tweak/core/state.h"

namespace tintara {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

Id backgroundColor(id self, SEL) { return palette(self).primary; }

void layoutSubviews(id self, SEL cmd) {
    PTHStaticSectionCell_layoutSubviews.saved(self, cmd);
    // Set after the saved layout, so a background chosen there does not last.
    msg::setBackgroundColor(self, palette(self).primary);
}

}  // namespace

Replacement<Id()> PTHStaticSectionCell_backgroundColor{backgroundColor};
Replacement<void()> PTHStaticSectionCell_layoutSubviews{layoutSubviews};

}  // namespace tintara
