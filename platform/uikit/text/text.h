// Text entry: UITextField with its input traits, the selection view that draws
// the caret, the buttons of the text callout bar, and the rounded-rectangle
// background of text fields.
#pragma once

#include "platform/foundation/strings.h"
#include "platform/uikit/controls/controls.h"
#include "platform/uikit/text/messages.h"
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

namespace ui {

// Registers UITextField, UITextSelectionView, UICalloutBarButton (ivar
// _titleView: its title label) and _UITextFieldRoundedRectBackgroundViewNeue.
void registerTextClasses(rt::Runtime& rt);

}  // namespace ui
