// The messages of the Phone app.
#pragma once

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"
#include "platform/uikit/drawing/geometry.h"

namespace msg {
using rt::Id;
using rt::Message;
// PHHandsetDialerView
inline const Message<Id()> lcdView{"lcdView"};
// Answers the view holding the twelve keys; the dimming view is given the same frame.
inline const Message<Id()> phonePad{"phonePad"};
inline const Message<Id()> dimmingView{"dimmingView"};
inline const Message<Id()> topBlankView{"topBlankView"};
inline const Message<Id()> bottomBlankView{"bottomBlankView"};
inline const Message<Id()> rightBlankView{"rightBlankView"};
inline const Message<Id()> leftBlankView{"leftBlankView"};
inline const Message<Id()> callButton{"callButton"};
inline const Message<Id()> deleteButton{"deleteButton"};
// PHHandsetDialerLCDView, PHHandsetDialerNameLabelView
inline const Message<Id()> numberLabel{"numberLabel"};
// Answers the view that wraps the name label; the label itself is that view's nameAndLabelLabel.
inline const Message<Id()> nameLabelView{"nameLabelView"};
inline const Message<Id()> nameAndLabelLabel{"nameAndLabelLabel"};
// TPNumberPad, TPNumberPadButton (class methods on the button classes)
inline const Message<Id(int)> buttonForCharacter{"buttonForCharacter:"};
// Takes a key code rather than a text character: 0 to 9 for the digits, 10 for * and 11 for #. The
// same code is used by character, buttonForCharacter: and the image messages.
inline const Message<Id(int)> initForCharacter{"initForCharacter:"};
inline const Message<int()> character{"character"};
// The shorter forms below end up here: imageForCharacter: passes highlighted as false, and
// imageForCharacter:highlighted: passes whiteVersion as false.
inline const Message<Id(int, bool, bool)> imageForCharacter_highlighted_whiteVersion{
    "imageForCharacter:highlighted:whiteVersion:"};
inline const Message<Id(int, bool)> imageForCharacter_highlighted{"imageForCharacter:highlighted:"};
inline const Message<Id(int)> imageForCharacter{"imageForCharacter:"};
// TPRevealingRingView
inline const Message<Id()> colorInsideRing{"colorInsideRing"};
inline const Message<void(rt::id)> setColorInsideRing{"setColorInsideRing:"};
// TPBackgroundRoundedRectView
inline const Message<Id()> roundedRectColor{"roundedRectColor"};
// With no colour set, the view's drawRect: draws nothing.
inline const Message<void(rt::id)> setRoundedRectColor{"setRoundedRectColor:"};
}  // namespace msg
