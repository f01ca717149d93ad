// The messages of text: UIFont, UILabel, UITextField, UITextView, the text
// input traits and the keyboard's render configuration.
#pragma once

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"
#include "platform/uikit/drawing/geometry.h"

namespace ui {

// UIKeyboardAppearance.
inline constexpr long UIKeyboardAppearanceDefault = 0;
inline constexpr long UIKeyboardAppearanceDark = 1;
inline constexpr long UIKeyboardAppearanceLight = 2;

}  // namespace ui

namespace msg {
using rt::Id;
using rt::id;
using rt::Message;

// UIFont class methods, then instance methods.
inline const Message<Id(double)> systemFontOfSize{"systemFontOfSize:"};
inline const Message<Id(double)> boldSystemFontOfSize{"boldSystemFontOfSize:"};
inline const Message<Id(ns::Str, double)> fontWithName_size{"fontWithName:size:"};
inline const Message<ns::Str()> fontName{"fontName"};
inline const Message<double()> pointSize{"pointSize"};

// UILabel (and the text field)
inline const Message<ns::Str()> text{"text"};
inline const Message<void(ns::Str)> setText{"setText:"};
inline const Message<ns::AttrStr()> attributedText{"attributedText"};
inline const Message<void(ns::AttrStr)> setAttributedText{"setAttributedText:"};
inline const Message<Id()> textColor{"textColor"};
inline const Message<void(id)> setTextColor{"setTextColor:"};
inline const Message<Id()> font{"font"};
inline const Message<void(id)> setFont{"setFont:"};
inline const Message<long()> textAlignment{"textAlignment"};
inline const Message<void(long)> setTextAlignment{"setTextAlignment:"};

// UITextField (text, textColor and font are the label's; keyboardAppearance is
// the input traits')
inline const Message<ns::Str()> placeholder{"placeholder"};
inline const Message<void(ns::Str)> setPlaceholder{"setPlaceholder:"};
inline const Message<ns::AttrStr()> attributedPlaceholder{"attributedPlaceholder"};
inline const Message<void(ns::AttrStr)> setAttributedPlaceholder{"setAttributedPlaceholder:"};
inline const Message<Id()> background{"background"};
inline const Message<void(id)> setBackground{"setBackground:"};
inline const Message<Id()> insertionPointColor{"insertionPointColor"};
inline const Message<void(id)> setInsertionPointColor{"setInsertionPointColor:"};
inline const Message<Id()> textInputTraits{"textInputTraits"};

// UITextSelectionView
inline const Message<Id()> caretView{"caretView"};

// _UITextFieldRoundedRectBackgroundViewNeue
inline const Message<Id()> fillColor{"fillColor"};
inline const Message<void(id)> setFillColor{"setFillColor:"};
inline const Message<Id()> strokeColor{"strokeColor"};
inline const Message<void(id)> setStrokeColor{"setStrokeColor:"};

// UITextView (text, attributedText, textColor and font are the label's;
// delegate and setDelegate: are shared, platform/uikit/views/messages.h)
// Typing: the text is added at the end in the view's font and text colour,
// then the delegate is sent textViewDidChange: when it answers it.
inline const Message<void(ns::Str)> insertText{"insertText:"};
// UITextViewDelegate
inline const Message<void(id)> textViewDidChange{"textViewDidChange:"};

// UITextInputTraits (and the text field, which answers through its traits)
inline const Message<long()> keyboardAppearance{"keyboardAppearance"};
inline const Message<void(long)> setKeyboardAppearance{"setKeyboardAppearance:"};

// UIKBRenderConfig
inline const Message<Id()> defaultConfig{"defaultConfig"};  // class method
inline const Message<bool()> lightKeyboard{"lightKeyboard"};
inline const Message<void(bool)> setLightKeyboard{"setLightKeyboard:"};



}  // namespace msg
