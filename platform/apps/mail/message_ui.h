// The mail compose sheet's framework, MessageUI ("com.apple.MessageUI"): the
// compose body field and the simple labels of the sheet's header fields.
//
// It is loaded by Mail and by the apps on the device that offer to send mail
// themselves: Contacts (a contact card's e-mail address, Share Contact).
#pragma once

#include <string>

#include "platform/foundation/strings.h"
#include "platform/host/process.h"
#include "platform/uikit/views/view.h"

namespace message_ui {

inline constexpr const char* kFramework = "com.apple.MessageUI";

// Whether a process of this configuration loads MessageUI.
bool loadsMessageUI(const platform::ProcessConfig& config);

// MFComposeBodyField: the message body, white by default, black text.
struct MFComposeBodyFieldStorage : ui::UIViewStorage {
    ns::Str text;
};

// The pack of these classes, listed in platform/app_packs.cpp.
platform::ClassPack classPack();

}  // namespace message_ui
