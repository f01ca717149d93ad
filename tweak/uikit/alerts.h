// Alerts, action sheets and the share sheet: alert backgrounds become a flat
// primary fill without the text-field frame pictures, sheets and their blur take
// primary, button titles and separators secondary, and the labels and fields of
// a modal item's content view are sent the text colour (its title label
// secondary) whenever they are set or asked for. None of these looks at
// SpringBoard or the exempt tag; the colours sent still pass through the label
// and view rules.
#pragma once

#include "platform/runtime/runtime.h"
#include "platform/uikit/drawing/geometry.h"
#include "tweak/core/hooks.h"

namespace tintara {

// The blur alphas of the action sheet and of the share sheet's group list.
inline constexpr double kActionSheetBlurTintAlpha = 0.6;
inline constexpr double kActivityGroupListBlurTintAlpha = 0.9;
// How much darker than secondary the alert button titles are sent.
inline constexpr double kAlertButtonTitleDarken = 30;

// UIActionSheet
extern Replacement<void(rt::id)> UIActionSheet_setTintColor;
extern Replacement<void()> UIActionSheet_layoutSubviews;
// _UIModalItemActionSheetContentView
extern Replacement<void()> UIModalItemActionSheetContentView_layoutSubviews;
extern Replacement<void(rt::id, rt::id, rt::id)> UIModalItemActionSheetContentView_tableView_willDisplayCell;
// _UIModalItemAlertContentView
extern Replacement<void()> UIModalItemAlertContentView_layoutSubviews;
// UIAlertButton
extern Replacement<void()> UIAlertButton_layoutSubviews;
// _UIModalItemContentView
extern Replacement<rt::Id()> UIModalItemContentView_messageLabel;
extern Replacement<void(rt::id)> UIModalItemContentView_setMessageLabel;
extern Replacement<rt::Id()> UIModalItemContentView_subtitleLabel;
extern Replacement<void(rt::id)> UIModalItemContentView_setSubtitleLabel;
extern Replacement<rt::Id()> UIModalItemContentView_titleLabel;
extern Replacement<void(rt::id)> UIModalItemContentView_setTitleLabel;
extern Replacement<rt::Id()> UIModalItemContentView_passwordTextField;
extern Replacement<void(rt::id)> UIModalItemContentView_setPasswordTextField;
extern Replacement<rt::Id()> UIModalItemContentView_loginTextField;
extern Replacement<void(rt::id)> UIModalItemContentView_setLoginTextField;
// _UIModalItemAlertBackgroundView
extern Replacement<rt::Id(cg::CGSize, rt::id, rt::id)> UIModalItemAlertBackgroundView_gradientImage;
// _UIModalItemTextFiledBGView
extern Replacement<rt::Id()> UIModalItemTextFiledBGView_image;
extern Replacement<void(rt::id)> UIModalItemTextFiledBGView_setImage;
extern Replacement<void()> UIModalItemTextFiledBGView_didMoveToSuperview;
// UIActivityGroupListViewController
extern Replacement<void()> UIActivityGroupListViewController_viewDidLayoutSubviews;

}  // namespace tintara
