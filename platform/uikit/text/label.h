// Text in views: UIFont and UILabel. The text, text colour and font messages
// here are shared with the text field (platform/uikit/text/text.h).
#pragma once

#include <string>

#include "platform/foundation/strings.h"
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
}  // namespace msg

namespace ui {

// Registers UIFont and UILabel.
void registerLabelClasses(rt::Runtime& rt);

// The system fonts of the current process.
rt::Id systemFont(double pointSize);
rt::Id boldSystemFont(double pointSize);

}  // namespace ui
