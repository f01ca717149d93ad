// Bar recolouring: navigation bars, search bars, toolbars and tab bars with
// their buttons take the Palette's primary colour as their background and the
// secondary or text colour for their items. None of these replacements looks at
// SpringBoard, the process exemptions or the exempt tag.
#pragma once

#include "platform/foundation/strings.h"
#include "platform/runtime/nsobject.h"
#include "platform/runtime/runtime.h"
#include "platform/uikit/drawing/geometry.h"
#include "tweak/core/hooks.h"

namespace tintara {

// Single-precision alphas widened to double, as the bars use them.
inline constexpr double kTabBarTintAlpha = 0.75;
inline constexpr double kTabBarLayoutTintAlpha = static_cast<double>(0.8f);
inline constexpr double kTabBarButtonUnselectedAlpha = static_cast<double>(0.45f);

// UINavigationBar
extern Replacement<void(rt::id)> UINavigationBar_setTintColor;
extern Replacement<void(rt::id)> UINavigationBar_setBarTintColor;
extern Replacement<void()> UINavigationBar_layoutSubviews;
// _UINavigationBarBackground
extern Replacement<void()> UINavigationBarBackground_layoutSubviews;
// UISearchBar
extern Replacement<void()> UISearchBar_didMoveToSuperview;
// UISearchBarBackground
extern Replacement<rt::Id()> UISearchBarBackground_barTintColor;
extern Replacement<void()> UISearchBarBackground_layoutSubviews;
// UIToolbar
extern Replacement<void(rt::id)> UIToolbar_setTintColor;
extern Replacement<void(rt::id, bool)> UIToolbar_setBarTintColor_force;
extern Replacement<void(rt::id)> UIToolbar_setBackgroundColor;
extern Replacement<void()> UIToolbar_didMoveToSuperview;
extern Replacement<void(rt::id)> UIToolbar_setBarTintColor;

// UITabBar
extern Replacement<void(rt::id)> UITabBar_setTintColor;
extern Replacement<rt::Id()> UITabBar_tintColor;
extern Replacement<void(rt::id)> UITabBar_setBarTintColor;
extern Replacement<void(rt::id)> UITabBar_setBackgroundColor;
extern Replacement<rt::Id()> UITabBar_selectedImageTintColor;
extern Replacement<void()> UITabBar_layoutSubviews;
// UITabBarButton
extern Replacement<rt::Id()> UITabBarButton_init;
extern Replacement<rt::Id(rt::id, rt::id, ns::Str, cg::UIEdgeInsets)> UITabBarButton_initWithImage;

}  // namespace tintara
