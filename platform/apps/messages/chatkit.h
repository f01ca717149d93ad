// ChatKit, the framework of the Messages app's conversation screen: the
// transcript's balloon cells and balloons, and the entry view with its text
// view. It is loaded by the Messages app ("com.apple.MobileSMS") and by the
// message compose service ("com.apple.mobilesms.compose") that shows the
// compose sheet other apps present; those processes report the framework
// "com.apple.ChatKit" as loaded.
#pragma once

#include <array>

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"
#include "platform/uikit/views/view.h"

namespace chatkit {

inline constexpr const char* kFramework = "com.apple.ChatKit";
inline constexpr std::array<const char*, 2> kProcesses = {"com.apple.MobileSMS", "com.apple.mobilesms.compose"};

// CKBalloonOrientation: 0 on the left (received); other values are the app's
// (1: on the right, sent).
inline constexpr long kOrientationLeft = 0;
inline constexpr long kOrientationRight = 1;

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

}  // namespace chatkit

namespace msg::chatkit {
using rt::Id;
using rt::id;
using rt::Message;

// CKBalloonView and its subclasses
inline const Message<long()> orientation{"orientation"};
inline const Message<void(long)> setOrientation{"setOrientation:"};
inline const Message<bool()> canUseOpaqueMask{"canUseOpaqueMask"};
inline const Message<void(bool)> setCanUseOpaqueMask{"setCanUseOpaqueMask:"};
// Readies the balloon for the screen: an opaque mask where it may, and for a
// coloured balloon its image (setImage:).
inline const Message<void()> prepareForDisplay{"prepareForDisplay"};
// CKColoredBalloonView
inline const Message<long()> color{"color"};
inline const Message<void(long)> setColor{"setColor:"};
inline const Message<bool()> wantsGradient{"wantsGradient"};
// (CKTextBalloonView's text: msg::text, msg::setText, msg::attributedText.)

// CKMessageEntryTextView
inline const Message<Id()> backdropView{"backdropView"};
inline const Message<Id()> placeholderLabel{"placeholderLabel"};
// CKMessageEntryView
inline const Message<Id()> textView{"textView"};
// CKTranscriptBalloonCell
inline const Message<Id()> balloonView{"balloonView"};
inline const Message<void(id)> setBalloonView{"setBalloonView:"};
}  // namespace msg::chatkit
