// UITextView: editable text of several lines with a text colour and font, kept
// as one attributed string, and a delegate told of every change typed.
#pragma once

#include "platform/foundation/strings.h"
#include "platform/uikit/text/messages.h"
#include "platform/uikit/views/view.h"

namespace ui {

struct UITextViewStorage : UIViewStorage {
    ns::AttributedString content;
    rt::Id textColor;
    rt::Id font;
    rt::id delegate = nullptr;  // not owned (assign, as on the device)
};

}  // namespace ui

namespace ui {

// Registers UITextView. Its text is one attributed string: setText: and typing
// give the text the view's font and text colour; setTextColor: colours all of
// it; attributedText answers it (empty, never nil, for a view without text).
void registerTextViewClasses(rt::Runtime& rt);

}  // namespace ui
