// Text in views: UIFont and UILabel. The text, text colour and font messages
// here are shared with the text field (platform/uikit/text/text.h).
#pragma once

#include <string>

#include "platform/foundation/strings.h"
#include "platform/uikit/text/messages.h"
#include "platform/uikit/views/view.h"

namespace ui {

struct UIFontStorage : rt::Object {
    std::string fontName;
    double pointSize = 0;
};

struct UILabelStorage : UIViewStorage {
    ns::Str text;
    ns::AttrStr attributedText;
    rt::Id textColor;
    rt::Id font;
    long textAlignment = 0;  // NSTextAlignmentLeft
};

// Font names the platform gives its system fonts.
inline constexpr const char* kSystemFontName = ".HelveticaNeueInterface-Regular";
inline constexpr const char* kBoldSystemFontName = ".HelveticaNeueInterface-MediumP4";

}  // namespace ui

namespace ui {

// Registers UIFont and UILabel.
void registerLabelClasses(rt::Runtime& rt);

// The system fonts of the current process.
rt::Id systemFont(double pointSize);
rt::Id boldSystemFont(double pointSize);

}  // namespace ui
