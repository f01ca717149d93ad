// The messages of Instagram.
#pragma once

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"
#include "platform/uikit/drawing/geometry.h"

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
