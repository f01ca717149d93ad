// Telegram's own classes, in the processes of "ph.telegra.Telegraph" and
// "org.telegram.TelegramHD": the three rows that draw themselves (a dialog in
// the dialog list, a contact, a group member), and the cells and collection
// items that draw their separator with a layer ("_separatorLayer").
#pragma once

#include <array>

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"
#include "platform/uikit/views/view.h"

namespace telegram {

inline constexpr std::array<const char*, 2> kBundleIdentifiers = {"ph.telegra.Telegraph", "org.telegram.TelegramHD"};

// The ten classes whose separator is a layer in "_separatorLayer".
inline constexpr std::array<const char*, 10> kSeparatorClasses = {
    "TGDialogListCell",
    "TGContactCell",
    "TGDialogListSearchCell",
    "TGFlatActionCell",
    "TGUserInfoAddPhoneCollectionItemView",
    "TGUserInfoButtonCollectionItemView",
    "TGUserInfoEditingPhoneCollectionItemView",
    "TGUserInfoEditingVariantCollectionItemView",
    "TGUserInfoPhoneCollectionItemView",
    "TGUserInfoVariantCollectionItemView",
};

struct TGDialogListTextViewStorage : ui::UIViewStorage {
    ns::Str text;
    ns::Str typingText;
    rt::Id titleFont;
    rt::Id textFont;
    rt::Id authorNameFont;
    rt::Id textColor;
    bool isMultichat = false;
    bool showTyping = false;
};

struct TGContactCellContentsStorage : ui::UIViewStorage {
    ns::Str titleFirst;
    ns::Str titleSecond;
    rt::Id titleFont;
    rt::Id dateLabel;
};

struct TGGroupInfoUserContentStorage : ui::UIViewStorage {
    ns::Str firstName;
    ns::Str lastName;
    ns::Str status;
};

}  // namespace telegram

namespace msg::telegram {
using rt::Id;
using rt::id;
using rt::Message;

// TGDialogListTextView: "_title" and "_authorName" hold NSStrings; text,
// textColor and their setters are the toolkit's selectors (msg::text ...).
inline const Message<ns::Str()> title{"title"};
inline const Message<void(ns::Str)> setTitle{"setTitle:"};
inline const Message<ns::Str()> authorName{"authorName"};
inline const Message<void(ns::Str)> setAuthorName{"setAuthorName:"};
inline const Message<ns::Str()> typingText{"typingText"};
inline const Message<void(ns::Str)> setTypingText{"setTypingText:"};
inline const Message<Id()> titleFont{"titleFont"};
inline const Message<void(id)> setTitleFont{"setTitleFont:"};
inline const Message<Id()> textFont{"textFont"};
inline const Message<void(id)> setTextFont{"setTextFont:"};
inline const Message<Id()> authorNameFont{"authorNameFont"};
inline const Message<void(id)> setAuthorNameFont{"setAuthorNameFont:"};
inline const Message<bool()> isMultichat{"isMultichat"};
inline const Message<void(bool)> setIsMultichat{"setIsMultichat:"};
inline const Message<bool()> showTyping{"showTyping"};
inline const Message<void(bool)> setShowTyping{"setShowTyping:"};

// TGContactCellContents ("_titleOffset" holds a point; titleFont as above)
inline const Message<ns::Str()> titleFirst{"titleFirst"};
inline const Message<void(ns::Str)> setTitleFirst{"setTitleFirst:"};
inline const Message<ns::Str()> titleSecond{"titleSecond"};
inline const Message<void(ns::Str)> setTitleSecond{"setTitleSecond:"};
inline const Message<Id()> dateLabel{"dateLabel"};

// TGGroupInfoUserCollectionItemViewContent
inline const Message<ns::Str()> firstName{"firstName"};
inline const Message<void(ns::Str)> setFirstName{"setFirstName:"};
inline const Message<ns::Str()> lastName{"lastName"};
inline const Message<void(ns::Str)> setLastName{"setLastName:"};
inline const Message<ns::Str()> status{"status"};
inline const Message<void(ns::Str)> setStatus{"setStatus:"};
}  // namespace msg::telegram
