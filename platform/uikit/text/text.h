// Text entry: UITextField with its input traits, the selection view that draws
// the caret, the buttons of the text callout bar, and the rounded-rectangle
// background of text fields.
#pragma once

#include "platform/foundation/strings.h"
#include "platform/uikit/controls/controls.h"
#include "platform/uikit/text/keyboard.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/views/view.h"

namespace ui {

struct UITextFieldStorage : UIControlStorage {
    ns::Str text;
    ns::Str placeholder;
    ns::AttrStr attributedPlaceholder;
    rt::Id textColor;
    rt::Id font;
    rt::Id background;           // image
    rt::Id insertionPointColor;  // nil: the caret takes the field's tint
    rt::Id textInputTraits;      // a UITextInputTraits
};

struct UITextSelectionViewStorage : UIViewStorage {
    rt::Id caretView;  // a UIView subview
};

struct UITextFieldRoundedRectBackgroundStorage : UIViewStorage {
    rt::Id fillColor;
    rt::Id strokeColor;
};

}  // namespace ui

namespace msg {
using rt::Id;
using rt::id;
using rt::Message;

// UITextField (text, textColor, font: platform/uikit/text/label.h; keyboardAppearance:
// platform/uikit/text/keyboard.h)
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
}  // namespace msg

namespace ui {

// Registers UITextField, UITextSelectionView, UICalloutBarButton (ivar
// _titleView: its title label) and _UITextFieldRoundedRectBackgroundViewNeue.
void registerTextClasses(rt::Runtime& rt);

}  // namespace ui
