// Instagram's classes ("com.burbn.instagram"): the text styles its captions
// and comments are drawn with, the timeline header with its two underlay views,
// and the comment composer with its text view.
#pragma once

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"
#include "platform/uikit/views/view.h"
#include "platform/uikit/views/view_controller.h"

namespace instagram {

inline constexpr const char* kBundleIdentifier = "com.burbn.instagram";

// IGStringStyle: the colours of plain text and of links (@names, #tags).
struct IGStringStyleStorage : rt::Object {
    rt::Id defaultColor;
    rt::Id linkColor;
};

// IGCoreTextView: a caption or comment, drawn in its string style's colours.
struct IGCoreTextViewStorage : ui::UIViewStorage {
    ns::Str text;
    rt::Id stringStyle;
};

// IGTextView: the comment field's text view.
struct IGTextViewStorage : ui::UIViewStorage {
    ns::Str text;
    ns::Str placeholder;
    rt::Id textColor;
};

struct IGKeyboardTextViewViewControllerStorage : ui::UIViewControllerStorage {
    rt::Id textView;
};

}  // namespace instagram

namespace msg::ig {
using rt::Id;
using rt::id;
using rt::Message;

// IGStringStyle
inline const Message<Id()> defaultColor{"defaultColor"};
inline const Message<void(id)> setDefaultColor{"setDefaultColor:"};
inline const Message<Id()> linkColor{"linkColor"};
inline const Message<void(id)> setLinkColor{"setLinkColor:"};

// IGTimelineHeaderView
inline const Message<Id()> navbarUnderlayView{"navbarUnderlayView"};
inline const Message<void(id)> setNavbarUnderlayView{"setNavbarUnderlayView:"};
inline const Message<Id()> statusBarUnderlayView{"statusBarUnderlayView"};
inline const Message<void(id)> setStatusBarUnderlayView{"setStatusBarUnderlayView:"};

// IGCoreTextView (text and setText: are UILabel's)
inline const Message<Id()> stringStyle{"stringStyle"};
inline const Message<void(id)> setStringStyle{"setStringStyle:"};

// IGKeyboardTextViewViewController
inline const Message<Id()> textView{"textView"};
}  // namespace msg::ig
