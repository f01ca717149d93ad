// SpringBoard's own surfaces: the wallpaper, home-screen icons, the dock and
// its fake blur, folder icon backgrounds, Control Center, the lock screen,
// Notification Center and the HUD. Present only in SpringBoard's process.
//
// The translucent surfaces hold the platform's blurred backdrop view
// (_UIBackdropView) in an instance variable, as the device's classes do, and
// SpringBoard itself sets the colours it owns (a folder background's wallpaper
// colour, a fake blur view's pre-blurred image) through ordinary sends, so a
// replaced method takes part exactly as on the device.
#pragma once

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"
#include "platform/springboard/messages.h"
#include "platform/uikit/views/messages.h"
#include "platform/uikit/views/view.h"
#include "platform/uikit/views/view_controller.h"

namespace springboard {

// Backdrop styles of SpringBoard's blurs: the light one of Control Center and
// the HUD, the dark one of the lock screen and Notification Center.
inline constexpr long kLightSurfaceStyle = 2020;
inline constexpr long kDarkSurfaceStyle = 2030;

// The screen the wallpaper covers, in points, and the image's scale.
inline constexpr double kWallpaperWidth = 320;
inline constexpr double kWallpaperHeight = 568;
inline constexpr double kWallpaperScale = 2;

struct SBControlCenterSettingsStorage : rt::Object {
    rt::Id highlightColor;  // made on first use: the platform's white highlight
};

struct SBNotificationCenterViewControllerStorage : ui::UIViewControllerStorage {
    rt::Id backdropView;   // a _UIBackdropView, made with the view
    rt::Id containerView;  // the content over it, made by _loadContainerView
};

struct SBHUDViewStorage : ui::UIViewStorage {
    double progress = 0;  // the level shown, 0...1
    ns::Str title;
};

struct SBFolderIconBackgroundViewStorage : ui::UIViewStorage {
    cg::CGColorRef wallpaperColor;  // as last given to setWallpaperColor:phase:
    double phase = 0;
    int colourSets = 0;  // how often setWallpaperColor:phase: ran
};

struct SBIconViewStorage : ui::UIViewStorage {
    rt::Id iconImage;
    ns::Str displayName;
};

struct SBControlCenterButtonStorage : ui::UIViewStorage {
    bool selected = false;
    ns::Str glyph;
};

// The device's wallpaper picture (the whole screen), made once per process.
rt::Id wallpaperImage();
// The part of the wallpaper under rect (screen points), blurred as SpringBoard
// blurs it in advance for its fake blur views; null for a rect without area.
rt::Id blurredWallpaper(cg::CGRect rect);

void registerSurfaces(rt::Runtime& rt);

}  // namespace springboard
