// Instagram's classes ("com.burbn.instagram"): the text styles its captions
// and comments are drawn with, the timeline header with its two underlay views,
// and the comment composer with its text view.
#pragma once

#include "platform/apps/instagram/messages.h"
#include "platform/foundation/strings.h"
#include "platform/host/process.h"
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

// The pack of these classes, listed in platform/app_packs.cpp.
platform::ClassPack classPack();

}  // namespace instagram
