// Tweetbot's classes ("com.tapbots.Tweetbot3"): the cells of its static
// settings sections, which paint themselves in the app's theme when laid out.
#pragma once

#include "platform/host/process.h"
#include "platform/runtime/runtime.h"

namespace tweetbot {

inline constexpr const char* kBundleIdentifier = "com.tapbots.Tweetbot3";

// The pack of these classes, listed in platform/app_packs.cpp.
platform::ClassPack classPack();

}  // namespace tweetbot
