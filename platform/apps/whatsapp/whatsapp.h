// WhatsApp's own classes, in the process of "net.whatsapp.WhatsApp": the chat
// list cell, the input text view of a chat, the theme, the chat header with its
// lines, the navigation bar without blur and the contact name label.
#pragma once

#include "platform/host/process.h"
#include "platform/runtime/runtime.h"

namespace whatsapp {
inline constexpr const char* kBundleIdentifier = "net.whatsapp.WhatsApp";
}  // namespace whatsapp

namespace msg::whatsapp {
using rt::Id;
using rt::Message;

// +[WATheme sharedTheme] and the theme's colours.
inline const Message<Id()> sharedTheme{"sharedTheme"};
inline const Message<Id()> contactNameColor{"contactNameColor"};
inline const Message<Id()> tableViewTextFieldTextColor{"tableViewTextFieldTextColor"};
inline const Message<Id()> tableViewCellTextColor{"tableViewCellTextColor"};
inline const Message<Id()> tableViewCellSeparatorColor{"tableViewCellSeparatorColor"};
// (WATheme's tintColor is UIView's selector of the same signature, msg::tintColor.)

// WAChatSessionCell's labels ("_nameLabel", "_senderLabel", "_messageLabel", "_dateLabel").
inline const Message<Id()> nameLabel{"nameLabel"};
inline const Message<Id()> senderLabel{"senderLabel"};
inline const Message<Id()> messageLabel{"messageLabel"};
inline const Message<Id()> dateLabel{"dateLabel"};

// MultilineHeaderView's labels ("_labelFirstLine", "_labelSecondLine", "_labelActivity").
inline const Message<Id()> labelFirstLine{"labelFirstLine"};
inline const Message<Id()> labelSecondLine{"labelSecondLine"};
inline const Message<Id()> labelActivity{"labelActivity"};
}  // namespace msg::whatsapp

namespace whatsapp {

// The pack of these classes, listed in platform/app_packs.cpp.
platform::ClassPack classPack();

}  // namespace whatsapp
