// The messages of ChatKit.
#pragma once

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"
#include "platform/uikit/drawing/geometry.h"

namespace chatkit {

// CKBalloonOrientation: 0 on the left (received); other values are the app's
// (1: on the right, sent).
inline constexpr long kOrientationLeft = 0;
inline constexpr long kOrientationRight = 1;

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
