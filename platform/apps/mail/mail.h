// Mail's classes ("com.apple.mobilemail"): the message list's cell, which keeps
// its sender, subject and summary as attributed strings that its drawing
// reads, and the mailbox picker's cell.
#pragma once

#include "platform/foundation/strings.h"
#include "platform/host/process.h"
#include "platform/runtime/runtime.h"

namespace mail {

inline constexpr const char* kBundleIdentifier = "com.apple.mobilemail";

// The instance variables of MailboxContentViewCell that hold its three strings
// (NSAttributedString objects, see platform/foundation/attributed_string_object.h).
inline constexpr const char* kAttributedAddress = "_attributedAddress";
inline constexpr const char* kAttributedSubject = "_attributedSubject";
inline constexpr const char* kAttributedSummary = "_attributedSummary";

}  // namespace mail

namespace msg::mail {
using rt::Message;

// MailboxContentViewCell: each setter makes the attributed string the cell draws.
inline const Message<void(ns::Str)> setSender{"setSender:"};
inline const Message<void(ns::Str)> setSubject{"setSubject:"};
inline const Message<void(ns::Str)> setSummary{"setSummary:"};
inline const Message<void(ns::Str)> setMailboxName{"setMailboxName:"};
inline const Message<bool()> isUnread{"isUnread"};
inline const Message<void(bool)> setUnread{"setUnread:"};
}  // namespace msg::mail

namespace mail {

// The pack of these classes, listed in platform/app_packs.cpp.
platform::ClassPack classPack();

}  // namespace mail
