#include "tweak/springboard/surfaces.h"

#include "colour/image_ops.h"
#include "platform/uikit/drawing/messages.h"
#include "platform/uikit/views/messages.h"
#include "tweak/core/derived_colours.h"
#include "tweak/core/state.h"

namespace tintara {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

// The object held in the receiver's instance variable of that name; null when
// its class has no such variable (the replacement then does nothing more).
Id ivar(id self, const char* name) {
    const rt::Ivar* v = rt::class_getInstanceVariable(rt::object_getClass(self), name);
    return v ? rt::ivarObject(self, name) : Id();
}

void tintPrimary(id self, id backdrop, double alpha) {
    applyBackdropColourTint(backdrop, palette(self).primary, alpha);
}

// --- Backdrop surfaces ------------------------------------------------------------------

void controlCenterLayoutSubviews(id self, SEL cmd) {
    SBControlCenterContentContainerView_layoutSubviews.saved(self, cmd);
    if (Id backdrop = ivar(self, "_backdropView")) tintPrimary(self, backdrop, kSurfaceTintAlpha);
}

void lockScreenLayoutSubviews(id self, SEL cmd) {
    SBLockScreenView_layoutSubviews.saved(self, cmd);
    if (Id blur = ivar(self, "_wallpaperBlurView")) tintPrimary(self, blur, kLockScreenTintAlpha);
}

void hudDidMoveToSuperview(id self, SEL cmd) {
    SBHUDView_didMoveToSuperview.saved(self, cmd);
    if (Id backdrop = ivar(self, "_backdropView")) tintPrimary(self, backdrop, kSurfaceTintAlpha);
}

// The controller's backdrop view is asked for anew before each of the three
// sends of the tint; each request passes through the backdropView replacement,
// which tints the view it answers once more.
void tintNotificationCenter(id self) {
    rt::id primary = palette(self).primary;
    msg::setUsesColorTintView(msg::inputSettings(msg::backdropView(self)), true);
    msg::setColorTint(msg::inputSettings(msg::backdropView(self)), primary);
    msg::setColorTintAlpha(msg::inputSettings(msg::backdropView(self)), kSurfaceTintAlpha);
}

void notificationCenterViewDidLoad(id self, SEL cmd) {
    SBNotificationCenterViewController_viewDidLoad.saved(self, cmd);
    tintNotificationCenter(self);
}

void notificationCenterViewWillAppear(id self, SEL cmd, bool animated) {
    SBNotificationCenterViewController_viewWillAppear.saved(self, cmd, animated);
    tintNotificationCenter(self);
}

void notificationCenterLoadContainerView(id self, SEL cmd) {
    SBNotificationCenterViewController_loadContainerView.saved(self, cmd);
    tintNotificationCenter(self);
}

void notificationCenterViewWillLayoutSubviews(id self, SEL cmd) {
    SBNotificationCenterViewController_viewWillLayoutSubviews.saved(self, cmd);
    tintNotificationCenter(self);
}

Id notificationCenterBackdropView(id self, SEL cmd) {
    Id backdrop = SBNotificationCenterViewController_backdropView.saved(self, cmd);
    tintPrimary(self, backdrop, kSurfaceTintAlpha);
    return backdrop;
}

// --- Other surfaces ------------------------------------------------------------------------

// The secondary colour object itself; the platform's highlight is not asked for.
Id controlCenterHighlightColor(id self, SEL) { return palette(self).secondary; }

void dockLayoutSubviews(id self, SEL cmd) { SBDockIconListView_layoutSubviews.saved(self, cmd); }

// The pre-blurred image becomes the primary colour in the image's shape, each
// time the view is placed; an absent image stays absent.
void fakeBlurDidMoveToSuperview(id self, SEL cmd) {
    SBFakeBlurView_didMoveToSuperview.saved(self, cmd);
    Id imageView = ivar(self, "_imageView");
    if (!imageView) return;
    msg::setImage(imageView, colour::colorWithColor(msg::image(imageView), palette(self).primary));
}

// SpringBoard's colour is not used: primary at alpha 0.6, the phase as given.
void folderSetWallpaperColor(id self, SEL cmd, cg::CGColorRef, double phase) {
    Id colour = msg::colorWithAlphaComponent(palette(self).primary, kFolderBackgroundAlpha);
    SBFolderIconBackgroundView_setWallpaperColor_phase.saved(self, cmd, msg::CGColor(colour), phase);
}

}  // namespace

Replacement<void()> SBControlCenterContentContainerView_layoutSubviews{controlCenterLayoutSubviews};
Replacement<Id()> SBControlCenterSettings_highlightColor{controlCenterHighlightColor};
Replacement<void()> SBLockScreenView_layoutSubviews{lockScreenLayoutSubviews};
Replacement<void()> SBNotificationCenterViewController_viewDidLoad{notificationCenterViewDidLoad};
Replacement<void(bool)> SBNotificationCenterViewController_viewWillAppear{notificationCenterViewWillAppear};
Replacement<void()> SBNotificationCenterViewController_loadContainerView{notificationCenterLoadContainerView};
Replacement<Id()> SBNotificationCenterViewController_backdropView{notificationCenterBackdropView};
Replacement<void()> SBNotificationCenterViewController_viewWillLayoutSubviews{notificationCenterViewWillLayoutSubviews};
Replacement<void()> SBHUDView_didMoveToSuperview{hudDidMoveToSuperview};

Replacement<void()> SBDockIconListView_layoutSubviews{dockLayoutSubviews};
Replacement<void()> SBFakeBlurView_didMoveToSuperview{fakeBlurDidMoveToSuperview};
Replacement<void(cg::CGColorRef, double)> SBFolderIconBackgroundView_setWallpaperColor_phase{folderSetWallpaperColor};

}  // namespace tintara
