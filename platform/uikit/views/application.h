// The application object and its status bar: UIApplication (one per process)
// with its status bar style setters, and the status bar's style attributes.
#pragma once

#include <string>
#include <vector>

#include "platform/foundation/strings.h"
#include "platform/uikit/views/view.h"

namespace ui {

// UIStatusBarStyle.
inline constexpr long UIStatusBarStyleDefault = 0;
inline constexpr long UIStatusBarStyleLightContent = 1;

// The arguments of the latest status bar style change, whichever setter made it.
struct StatusBarStyleChange {
    std::string selector = {};  // empty before the first change
    long style = 0;
    bool animated = false;
    double duration = 0;
    long animation = 0;
    double startTime = 0;
    long curve = 0;
    rt::Id animationParameters = {};
};

struct UIApplicationStorage : rt::Object {
    long statusBarStyle = UIStatusBarStyleDefault;
    StatusBarStyleChange lastStyleChange;
};

struct UIStatusBarNewUIStyleAttributesStorage : rt::Object {
    rt::Id request;
    rt::Id backgroundColor;
    rt::Id foregroundColor;
};

}  // namespace ui

namespace msg {
using rt::Id;
using rt::id;
using rt::Message;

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

// UIStatusBarNewUIStyleAttributes (backgroundColor: platform/uikit/views/view.h)
inline const Message<Id(id, id, id)> initWithRequest_backgroundColor_foregroundColor{
    "initWithRequest:backgroundColor:foregroundColor:"};
inline const Message<Id()> foregroundColor{"foregroundColor"};
}  // namespace msg

namespace ui {

// Registers UIApplication and UIStatusBarNewUIStyleAttributes.
void registerApplicationClasses(rt::Runtime& rt);

// +[UIApplication sharedApplication] of the current process.
rt::Id sharedApplication();

// openURL:, canOpenURL: and windows (platform/uikit/application_services.cpp).
// A URL opens when an installed app handles its scheme: the schemes an app's
// Info.plist declares (CFBundleURLTypes), and those the default apps handle.
void addApplicationServices(rt::Runtime& rt);
// The URLs opened in the current process, oldest first.
std::vector<std::string> openedURLs();

}  // namespace ui
