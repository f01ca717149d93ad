// Safari ("com.apple.mobilesafari"): its bottom toolbar, BrowserToolbar, a
// UIToolbar that lays its own blurred background view ("_backgroundView", a
// _UIBackdropView) over the bar, above UIKit's toolbar background view
// (_UIToolbarBackground). Both fill the bar at each layout.
#pragma once

#include "platform/host/process.h"
#include "platform/runtime/runtime.h"

namespace safari {

inline constexpr const char* kSafariBundleIdentifier = "com.apple.mobilesafari";

// The pack of these classes, listed in platform/app_packs.cpp.
platform::ClassPack classPack();

}  // namespace safari
