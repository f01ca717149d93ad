// The Phone app's keypad ("com.apple.mobilephone") and the telephony views it
// is built from.
//  - PhoneRootView: the app's root view.
//  - PHAbstractDialerView, PHHandsetDialerView: the keypad screen. The handset
//    dialer makes its parts in initWithFrame: the LCD, the number pad, the
//    four blank views that fill the margins around the pad, the dimming view
//    over the pad (clear, shown while a call starts), the call button and the
//    delete button; its layoutSubviews places them through their getters.
//  - PHHandsetDialerLCDView: the number display, with "numberLabel" and a
//    PHHandsetDialerNameLabelView whose "nameAndLabelLabel" names the contact.
//  - TPNumberPad: the twelve keys, TPNumberPadLightStyleButton each, in a grid.
//  - TPNumberPadButton, TPNumberPadLightStyleButton: a key of one character
//    (0 to 9 for the digits, 10 for "*", 11 for "#"); its image view shows
//    +[TPNumberPadLightStyleButton imageForCharacter:] (imageForCharacter:
//    highlighted: while pressed), asked for at each layout. The class methods
//    pass on to the next longer one with NO, as the platform's do.
//  - TPButton, TPSuperBottomBarButton: telephony buttons; the bottom bar's
//    call button is a green TPSuperBottomBarButton with a handset glyph.
//  - TPRevealingRingView: the ring shown around a pressed key, filled with
//    colorInsideRing.
//  - TPBackgroundRoundedRectView: a rounded panel whose drawRect: fills its
//    rectangle with its roundedRectColor.
#pragma once

#include <string>

#include "platform/runtime/runtime.h"
#include "platform/uikit/controls/controls.h"

namespace phone {

inline constexpr const char* kPhoneBundleIdentifier = "com.apple.mobilephone";

struct TPNumberPadButtonStorage : ui::UIControlStorage {
    int character = 0;
};
struct TPRevealingRingViewStorage : ui::UIViewStorage {
    rt::Id colorInsideRing;
};
struct TPBackgroundRoundedRectViewStorage : ui::UIViewStorage {
    rt::Id roundedRectColor;
};

// The digit or sign of a key's character, and the letters under it.
std::string keyDigit(int character);
std::string keyLetters(int character);

}  // namespace phone

namespace msg {
using rt::Id;
using rt::Message;
// PHHandsetDialerView
inline const Message<Id()> lcdView{"lcdView"};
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
inline const Message<Id()> nameLabelView{"nameLabelView"};
inline const Message<Id()> nameAndLabelLabel{"nameAndLabelLabel"};
// TPNumberPad, TPNumberPadButton (class methods on the button classes)
inline const Message<Id(int)> buttonForCharacter{"buttonForCharacter:"};
inline const Message<Id(int)> initForCharacter{"initForCharacter:"};
inline const Message<int()> character{"character"};
inline const Message<Id(int, bool, bool)> imageForCharacter_highlighted_whiteVersion{
    "imageForCharacter:highlighted:whiteVersion:"};
inline const Message<Id(int, bool)> imageForCharacter_highlighted{"imageForCharacter:highlighted:"};
inline const Message<Id(int)> imageForCharacter{"imageForCharacter:"};
// TPRevealingRingView
inline const Message<Id()> colorInsideRing{"colorInsideRing"};
inline const Message<void(rt::id)> setColorInsideRing{"setColorInsideRing:"};
// TPBackgroundRoundedRectView
inline const Message<Id()> roundedRectColor{"roundedRectColor"};
inline const Message<void(rt::id)> setRoundedRectColor{"setRoundedRectColor:"};
}  // namespace msg
