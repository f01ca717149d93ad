// The messages of controls: UIControl, UIButton, UISwitch and UISlider, with
// the control states and button types they take.
#pragma once

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"
#include "platform/uikit/drawing/geometry.h"

namespace ui {

// UIControlState bits.
inline constexpr long UIControlStateNormal = 0;
// The non-zero states are single bits that combine with |, so highlighted and selected together
// are 1 | 4 = 5. Normal is the absence of all of them and has to be tested with ==, not with &.
inline constexpr long UIControlStateHighlighted = 1;
inline constexpr long UIControlStateDisabled = 2;
inline constexpr long UIControlStateSelected = 4;

// UIButtonType.
inline constexpr long UIButtonTypeCustom = 0;
// UIButton keeps the type and answers it back; its image and colour lookups do not depend on it.
inline constexpr long UIButtonTypeSystem = 1;

}  // namespace ui

namespace msg {
using rt::Id;
using rt::id;
using rt::Message;

// UIControl
inline const Message<long()> state{"state"};
inline const Message<bool()> isEnabled{"isEnabled"};
// UIButton's registration passes this object and the two other flag setters as template arguments
// by reference, which requires them to have static storage duration, as these namespace-scope
// constants do.
inline const Message<void(bool)> setEnabled{"setEnabled:"};
inline const Message<bool()> isHighlighted{"isHighlighted"};
inline const Message<void(bool)> setHighlighted{"setHighlighted:"};

// UIButton
inline const Message<Id(long)> buttonWithType{"buttonWithType:"};  // class method
inline const Message<long()> buttonType{"buttonType"};
// The value comes first and the state second; a nil value removes what was set for that state.
inline const Message<void(id, long)> setImage_forState{"setImage:forState:"};
inline const Message<Id(long)> imageForState{"imageForState:"};
// A different message from setBackgroundImage:forState:barMetrics:, which bar button items take
// with a third argument.
inline const Message<void(id, long)> setBackgroundImage_forState{"setBackgroundImage:forState:"};
inline const Message<Id(long)> backgroundImageForState{"backgroundImageForState:"};
inline const Message<void(id, long)> setTitleColor_forState{"setTitleColor:forState:"};
inline const Message<Id(long)> titleColorForState{"titleColorForState:"};
// The current getters take no state: they use the one the control is in, with Normal as the
// fallback.
inline const Message<Id()> currentImage{"currentImage"};
inline const Message<Id()> currentBackgroundImage{"currentBackgroundImage"};
inline const Message<Id()> currentTitleColor{"currentTitleColor"};

// UISwitch (thumbTintColor is shared with UISlider)
inline const Message<bool()> isOn{"isOn"};
inline const Message<void(bool)> setOn{"setOn:"};
inline const Message<Id()> onTintColor{"onTintColor"};
inline const Message<void(id)> setOnTintColor{"setOnTintColor:"};
inline const Message<Id()> thumbTintColor{"thumbTintColor"};
inline const Message<void(id)> setThumbTintColor{"setThumbTintColor:"};

// UISlider
inline const Message<float()> value{"value"};
// The slider limits the value to its range when this is sent, so a wider range has to be set
// first.
inline const Message<void(float)> setValue{"setValue:"};
inline const Message<float()> minimumValue{"minimumValue"};
inline const Message<void(float)> setMinimumValue{"setMinimumValue:"};
inline const Message<float()> maximumValue{"maximumValue"};
inline const Message<void(float)> setMaximumValue{"setMaximumValue:"};
inline const Message<Id()> minimumTrackTintColor{"minimumTrackTintColor"};
inline const Message<void(id)> setMinimumTrackTintColor{"setMinimumTrackTintColor:"};
inline const Message<Id()> maximumTrackTintColor{"maximumTrackTintColor"};
inline const Message<void(id)> setMaximumTrackTintColor{"setMaximumTrackTintColor:"};
inline const Message<Id()> minimumValueImage{"minimumValueImage"};
inline const Message<void(id)> setMinimumValueImage{"setMinimumValueImage:"};
inline const Message<Id()> maximumValueImage{"maximumValueImage"};
inline const Message<void(id)> setMaximumValueImage{"setMaximumValueImage:"};
inline const Message<void(id, long)> setMinimumTrackImage_forState{"setMinimumTrackImage:forState:"};
// Unlike the button's getters, the slider's per-state getters do not fall back to Normal.
inline const Message<Id(long)> minimumTrackImageForState{"minimumTrackImageForState:"};
inline const Message<void(id, long)> setMaximumTrackImage_forState{"setMaximumTrackImage:forState:"};
inline const Message<Id(long)> maximumTrackImageForState{"maximumTrackImageForState:"};
inline const Message<void(id, long)> setThumbImage_forState{"setThumbImage:forState:"};
inline const Message<Id(long)> thumbImageForState{"thumbImageForState:"};
// With a thumb image set for Normal only, a highlighted slider answers that image here, while
// thumbImageForState: with 1 answers nil.
inline const Message<Id()> currentThumbImage{"currentThumbImage"};
inline const Message<Id()> currentMinimumTrackImage{"currentMinimumTrackImage"};
inline const Message<Id()> currentMaximumTrackImage{"currentMaximumTrackImage"};

}  // namespace msg
