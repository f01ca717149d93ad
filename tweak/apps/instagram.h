// Instagram: the comment field's text, the colours of its text styles, and the
// timeline header's underlay views.
#pragma once

#include "platform/runtime/runtime.h"
#include "tweak/core/hooks.h"

namespace tintara {

extern Replacement<void()> IGKeyboardTextViewViewController_viewDidLoad;
extern Replacement<rt::Id()> IGStringStyle_defaultColor;
extern Replacement<void(rt::id)> IGStringStyle_setDefaultColor;
extern Replacement<rt::Id()> IGStringStyle_linkColor;
extern Replacement<void(rt::id)> IGStringStyle_setLinkColor;
extern Replacement<rt::Id()> IGTimelineHeaderView_navbarUnderlayView;
extern Replacement<void(rt::id)> IGTimelineHeaderView_setNavbarUnderlayView;
extern Replacement<rt::Id()> IGTimelineHeaderView_statusBarUnderlayView;
extern Replacement<void(rt::id)> IGTimelineHeaderView_setStatusBarUnderlayView;

}  // namespace tintara
