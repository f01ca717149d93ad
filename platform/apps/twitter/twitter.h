// Twitter's classes ("com.atebits.Tweetie2"): the colour methods the app adds
// to UIColor in its own process, and the timeline views that draw with them.
#pragma once

#include "platform/apps/twitter/messages.h"
#include "platform/foundation/strings.h"
#include "platform/host/process.h"
#include "platform/runtime/runtime.h"
#include "platform/uikit/views/view.h"

namespace twitter {

inline constexpr const char* kBundleIdentifier = "com.atebits.Tweetie2";

// T1StatusView: one tweet of the timeline.
struct T1StatusViewStorage : ui::UIViewStorage {
    ns::Str name, username, text, timestamp, socialContext, details;
    bool showsConversationLine = false;
};

// T1StyledLabel: a line of text in the colour of one of the app's UIColor
// class methods, named by its selector.
struct T1StyledLabelStorage : ui::UIViewStorage {
    ns::Str text;
    ns::Str colorName;
    rt::Id font;
    long textAlignment = 0;
};

// The colour that +[UIColor colorName] answers in the current process; null
// when UIColor has no such class method (any process but Twitter's).
rt::Id appColour(rt::id anyObject, const std::string& colorName);

// The pack of these classes, listed in platform/app_packs.cpp.
platform::ClassPack classPack();

}  // namespace twitter
