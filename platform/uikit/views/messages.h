// The messages of views and their owners: UIView, UIImageView, CALayer,
// UIViewController, UIApplication and its status bar, UIDevice, the blurred
// backdrop, and the messages that classes of several areas answer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"
#include "platform/uikit/drawing/geometry.h"

namespace msg {
using rt::Id;
using rt::id;
using rt::Message;

// UIView
inline const Message<Id(cg::CGRect)> initWithFrame{"initWithFrame:"};
inline const Message<cg::CGRect()> frame{"frame"};
inline const Message<void(cg::CGRect)> setFrame{"setFrame:"};
inline const Message<cg::CGRect()> bounds{"bounds"};
inline const Message<long()> tag{"tag"};
inline const Message<void(long)> setTag{"setTag:"};
inline const Message<Id()> superview{"superview"};
inline const Message<std::vector<Id>()> subviews{"subviews"};
inline const Message<void(id)> addSubview{"addSubview:"};
inline const Message<void(id, long)> insertSubview_atIndex{"insertSubview:atIndex:"};
inline const Message<void()> removeFromSuperview{"removeFromSuperview"};
inline const Message<void()> didMoveToSuperview{"didMoveToSuperview"};
inline const Message<void()> layoutSubviews{"layoutSubviews"};
inline const Message<void()> setNeedsLayout{"setNeedsLayout"};
inline const Message<void()> layoutIfNeeded{"layoutIfNeeded"};
inline const Message<Id()> backgroundColor{"backgroundColor"};
inline const Message<void(id)> setBackgroundColor{"setBackgroundColor:"};
inline const Message<Id()> tintColor{"tintColor"};
inline const Message<void(id)> setTintColor{"setTintColor:"};
inline const Message<double()> alpha{"alpha"};
inline const Message<void(double)> setAlpha{"setAlpha:"};
inline const Message<bool()> isHidden{"isHidden"};
inline const Message<void(bool)> setHidden{"setHidden:"};
inline const Message<bool()> isOpaque{"isOpaque"};
inline const Message<void(bool)> setOpaque{"setOpaque:"};
inline const Message<bool()> isUserInteractionEnabled{"isUserInteractionEnabled"};
inline const Message<void(bool)> setUserInteractionEnabled{"setUserInteractionEnabled:"};
inline const Message<Id()> layer{"layer"};

// UIImageView
inline const Message<Id(id)> initWithImage{"initWithImage:"};
inline const Message<Id()> image{"image"};
inline const Message<void(id)> setImage{"setImage:"};
inline const Message<Id()> highlightedImage{"highlightedImage"};
inline const Message<void(id)> setHighlightedImage{"setHighlightedImage:"};

// CALayer. Its background and border colours are CGColors, so these selectors
// have other signatures than UIView's of the same name.
namespace calayer {
inline const Message<cg::CGColorRef()> backgroundColor{"backgroundColor"};
inline const Message<void(cg::CGColorRef)> setBackgroundColor{"setBackgroundColor:"};
inline const Message<cg::CGColorRef()> borderColor{"borderColor"};
inline const Message<void(cg::CGColorRef)> setBorderColor{"setBorderColor:"};
inline const Message<double()> cornerRadius{"cornerRadius"};
inline const Message<void(double)> setCornerRadius{"setCornerRadius:"};
inline const Message<double()> borderWidth{"borderWidth"};
inline const Message<void(double)> setBorderWidth{"setBorderWidth:"};
inline const Message<bool()> masksToBounds{"masksToBounds"};
inline const Message<void(bool)> setMasksToBounds{"setMasksToBounds:"};
}  // namespace calayer

// UIViewController
inline const Message<Id()> view{"view"};
inline const Message<void(id)> setView{"setView:"};
inline const Message<bool()> isViewLoaded{"isViewLoaded"};
inline const Message<void()> loadView{"loadView"};
inline const Message<void()> viewDidLoad{"viewDidLoad"};
inline const Message<void(bool)> viewWillAppear{"viewWillAppear:"};
inline const Message<void()> viewWillLayoutSubviews{"viewWillLayoutSubviews"};
inline const Message<void()> viewDidLayoutSubviews{"viewDidLayoutSubviews"};
// The title is the navigation item's (title and setTitle: below).
inline const Message<Id(ns::Str, id)> initWithNibName_bundle{"initWithNibName:bundle:"};
inline const Message<Id()> navigationItem{"navigationItem"};
inline const Message<void(id, bool, std::function<void()>)> presentViewController_animated_completion{
    "presentViewController:animated:completion:"};
inline const Message<Id()> presentedViewController{"presentedViewController"};

// UIApplication
inline const Message<Id()> sharedApplication{"sharedApplication"};  // class method
inline const Message<long()> statusBarStyle{"statusBarStyle"};
inline const Message<void(long)> setStatusBarStyle{"setStatusBarStyle:"};
inline const Message<void(long, bool)> setStatusBarStyle_animated{"setStatusBarStyle:animated:"};
inline const Message<void(long, double)> setStatusBarStyle_duration{"setStatusBarStyle:duration:"};
inline const Message<void(long, long)> setStatusBarStyle_animation{"setStatusBarStyle:animation:"};
inline const Message<void(long, long, double, double, long)> setStatusBarStyle_animation_startTime_duration_curve{
    "setStatusBarStyle:animation:startTime:duration:curve:"};
inline const Message<void(long, id)> _setStatusBarStyle_animationParameters{"_setStatusBarStyle:animationParameters:"};
inline const Message<void(long, id)> setStatusBarStyle_animationParameters{"setStatusBarStyle:animationParameters:"};

// UIApplication's URLs (an NSURL stands as its string) and windows
inline const Message<bool(ns::Str)> openURL{"openURL:"};
inline const Message<bool(ns::Str)> canOpenURL{"canOpenURL:"};
inline const Message<std::vector<Id>()> windows{"windows"};

// UIStatusBarNewUIStyleAttributes (backgroundColor is UIView's)
inline const Message<Id(id, id, id)> initWithRequest_backgroundColor_foregroundColor{
    "initWithRequest:backgroundColor:foregroundColor:"};
inline const Message<Id()> foregroundColor{"foregroundColor"};

// UIDevice
inline const rt::Message<rt::Id()> currentDevice{"currentDevice"};  // class method
inline const rt::Message<ns::Str()> model{"model"};

// -[UIView drawRect:]: a view that draws itself draws its content for the rectangle
// into the current graphics context. Sent by the platform only to views that implement it.
inline const rt::Message<void(cg::CGRect)> drawRect{"drawRect:"};

// _UIBackdropViewSettings
inline const Message<bool()> usesColorTintView{"usesColorTintView"};
inline const Message<void(bool)> setUsesColorTintView{"setUsesColorTintView:"};
inline const Message<Id()> colorTint{"colorTint"};
inline const Message<void(id)> setColorTint{"setColorTint:"};
inline const Message<double()> colorTintAlpha{"colorTintAlpha"};
inline const Message<void(double)> setColorTintAlpha{"setColorTintAlpha:"};
inline const Message<double()> grayscaleTintAlpha{"grayscaleTintAlpha"};
inline const Message<void(double)> setGrayscaleTintAlpha{"setGrayscaleTintAlpha:"};

// _UIBackdropView, the platform's blurred backdrop held by bars, sheets, the
// keyboard and SpringBoard (style is also the settings' style), and the
// backdropView of those that hold one (the share sheet's
// UIActivityGroupListViewController among them)
inline const Message<Id(long)> initWithStyle{"initWithStyle:"};
inline const Message<long()> style{"style"};
inline const Message<Id()> inputSettings{"inputSettings"};
inline const Message<Id()> backdropView{"backdropView"};

// Answered by classes of several areas: title and setTitle: (view controllers,
// navigation and bar items, action sheets), titleLabel (buttons, alert and sheet
// contents), imageView (buttons, cells), isSelected and setSelected: (controls,
// cells), delegate and setDelegate: (tables, text views).
inline const Message<ns::Str()> title{"title"};
inline const Message<void(ns::Str)> setTitle{"setTitle:"};
inline const Message<Id()> titleLabel{"titleLabel"};
inline const Message<Id()> imageView{"imageView"};
inline const Message<bool()> isSelected{"isSelected"};
inline const Message<void(bool)> setSelected{"setSelected:"};
inline const Message<Id()> delegate{"delegate"};
inline const Message<void(id)> setDelegate{"setDelegate:"};

}  // namespace msg
