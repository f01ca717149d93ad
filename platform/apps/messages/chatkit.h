// ChatKit, the framework of the Messages app's conversation screen: the
// transcript's balloon cells and balloons, and the entry view with its text
// view. It is loaded by the Messages app ("com.apple.MobileSMS") and by the
// message compose service ("com.apple.mobilesms.compose") that shows the
// compose sheet other apps present; those processes report the framework
// "com.apple.ChatKit" as loaded.
#pragma once

#include <array>

#include "platform/apps/messages/messages.h"
#include "platform/foundation/strings.h"
#include "platform/host/process.h"
#include "platform/runtime/runtime.h"
#include "platform/uikit/views/view.h"

namespace chatkit {

inline constexpr const char* kFramework = "com.apple.ChatKit";
inline constexpr std::array<const char*, 2> kProcesses = {"com.apple.MobileSMS", "com.apple.mobilesms.compose"};

// The colour of a coloured balloon.
inline constexpr long kBalloonGrey = 0;   // received
inline constexpr long kBalloonGreen = 1;  // sent as a text message
inline constexpr long kBalloonBlue = 2;   // sent as an iMessage

struct CKBalloonViewStorage : ui::UIImageViewStorage {
    long orientation = kOrientationLeft;
    bool canUseOpaqueMask = false;
    long color = kBalloonGrey;
    ns::AttrStr attributedText;  // text balloons
};

// The balloon image the app makes for a colour and orientation: a rounded
// shape with a tail on the orientation's side, resizable around its middle,
// drawn as it is (rendering mode always original).
rt::Id balloonImage(long color, long orientation);

// The pack of these classes, listed in platform/app_packs.cpp.
platform::ClassPack classPack();

}  // namespace chatkit
