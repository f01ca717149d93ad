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

#include "platform/apps/phone/messages.h"
#include "platform/host/process.h"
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

// The pack of these classes, listed in platform/app_packs.cpp.
platform::ClassPack classPack();

}  // namespace phone
