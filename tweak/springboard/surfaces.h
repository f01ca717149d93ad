// SpringBoard's translucent surfaces in the Palette: Control Center, the lock
// screen, Notification Center and the HUD get the primary colour as their blur's
// colour tint, Control Center's highlight becomes the secondary colour, the
// fake blur views' images and the folder icon backgrounds take the primary
// colour. The classes exist only in SpringBoard.
#pragma once

#include "platform/runtime/runtime.h"
#include "platform/uikit/drawing/geometry.h"
#include "tweak/core/hooks.h"

namespace tintara {

// Alphas of the primary colour over SpringBoard's blurs and folder backgrounds.
inline constexpr double kSurfaceTintAlpha = 0.6;
inline constexpr double kLockScreenTintAlpha = 0.65;
inline constexpr double kFolderBackgroundAlpha = 0.6;

// SpringBoard group
extern Replacement<void()> SBControlCenterContentContainerView_layoutSubviews;
extern Replacement<rt::Id()> SBControlCenterSettings_highlightColor;
extern Replacement<void()> SBLockScreenView_layoutSubviews;
extern Replacement<void()> SBNotificationCenterViewController_viewDidLoad;
extern Replacement<void(bool)> SBNotificationCenterViewController_viewWillAppear;
extern Replacement<void()> SBNotificationCenterViewController_loadContainerView;
extern Replacement<rt::Id()> SBNotificationCenterViewController_backdropView;
extern Replacement<void()> SBNotificationCenterViewController_viewWillLayoutSubviews;
extern Replacement<void()> SBHUDView_didMoveToSuperview;

// UIKit group
extern Replacement<void()> SBDockIconListView_layoutSubviews;
extern Replacement<void()> SBFakeBlurView_didMoveToSuperview;
extern Replacement<void(cg::CGColorRef, double)> SBFolderIconBackgroundView_setWallpaperColor_phase;

}  // namespace tintara
