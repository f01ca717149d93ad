// Phone: the keypad's root, dialer, LCD, keys, bottom bar, revealing ring and
// telephony buttons take the Palette; the dialer's dimming view is hidden.
#pragma once

#include "platform/runtime/runtime.h"
#include "platform/uikit/drawing/geometry.h"
#include "tweak/core/hooks.h"

namespace tintara {

// Each type gives the method's result and its arguments without self and the selector. It must
// match the function bound to it in the source file, so a change of signature is made in both.
extern Replacement<void()> TPSuperBottomBarButton_didMoveToSuperview;
extern Replacement<void()> PhoneRootView_layoutSubviews;
// A pair: getter and setter have to use one colour, or the ring would read back something other
// than it was given.
extern Replacement<rt::Id()> TPRevealingRingView_colorInsideRing;
extern Replacement<void(rt::id)> TPRevealingRingView_setColorInsideRing;
extern Replacement<void()> PHHandsetDialerLCDView_layoutSubviews;
extern Replacement<rt::Id()> PHHandsetDialerLCDView_numberLabel;
extern Replacement<rt::Id()> PHHandsetDialerNameLabelView_nameAndLabelLabel;
// Class methods of TPNumberPadLightStyleButton.
extern Replacement<rt::Id(int, bool, bool)> TPNumberPadLightStyleButton_imageForCharacter_highlighted_whiteVersion;
// The argument lists shrink with the selector: character and highlighted here, character alone in
// the next.
extern Replacement<rt::Id(int, bool)> TPNumberPadLightStyleButton_imageForCharacter_highlighted;
extern Replacement<rt::Id(int)> TPNumberPadLightStyleButton_imageForCharacter;
extern Replacement<void()> TPButton_layoutSubviews;
extern Replacement<void(cg::CGRect)> TPBackgroundRoundedRectView_drawRect;
extern Replacement<void()> PHAbstractDialerView_didMoveToSuperview;
// Answers a clear colour; the primary background is set through the abstract dialer view above.
extern Replacement<rt::Id()> PHHandsetDialerView_backgroundColor;
extern Replacement<rt::Id()> PHHandsetDialerView_dimmingView;
extern Replacement<void()> PHHandsetDialerView_didMoveToSuperview;
// These four are also template arguments of the function that implements them, so they must be
// declared before their definitions and remain objects with static storage.
extern Replacement<rt::Id()> PHHandsetDialerView_topBlankView;
extern Replacement<rt::Id()> PHHandsetDialerView_bottomBlankView;
extern Replacement<rt::Id()> PHHandsetDialerView_rightBlankView;
extern Replacement<rt::Id()> PHHandsetDialerView_leftBlankView;

}  // namespace tintara
