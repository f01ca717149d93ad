// SpringBoard's classes, present only in the SpringBoard process.
#pragma once

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"

namespace msg {
inline const rt::Message<ns::Str()> displayIdentifier{"displayIdentifier"};
inline const rt::Message<rt::Id(rt::id, long, long)> _defaultPNGForScreen_launchingOrientation_orientation{
    "_defaultPNGForScreen:launchingOrientation:orientation:"};
inline const rt::Message<rt::Id()> sharedInstance{"sharedInstance"};
inline const rt::Message<rt::Id(ns::Str)> applicationWithDisplayIdentifier{"applicationWithDisplayIdentifier:"};
}  // namespace msg

namespace springboard {

inline constexpr const char* kBundleIdentifier = "com.apple.springboard";

struct SBApplicationStorage : rt::Object {
    std::string displayIdentifier;
    std::string bundlePath;  // device path of the app's bundle
    int launchImageLoads = 0;  // how often the platform read the app's own launch image
};

// The SBApplication of an installed app, from SBApplicationController; null
// when no installed app has that identifier.
rt::Id applicationWithDisplayIdentifier(const std::string& displayIdentifier);

void registerSpringBoard(rt::Runtime& rt);

}  // namespace springboard
