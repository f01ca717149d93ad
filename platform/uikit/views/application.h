// The application object and its status bar: UIApplication (one per process)
// with its status bar style setters, and the status bar's style attributes.
#pragma once

#include <string>
#include <vector>

#include "platform/foundation/strings.h"
#include "platform/uikit/views/messages.h"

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
