// The messages of Telegram.
#pragma once

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"
#include "platform/uikit/drawing/geometry.h"

namespace msg::telegram {
using rt::Id;
using rt::id;
using rt::Message;

// TGDialogListTextView: "_title" and "_authorName" hold NSStrings; text,
// textColor and their setters are the toolkit's selectors (msg::text ...).
inline const Message<ns::Str()> title{"title"};
// The colon belongs to the selector and marks its one argument; "setTitle" without it would be
// another message.
inline const Message<void(ns::Str)> setTitle{"setTitle:"};
inline const Message<ns::Str()> authorName{"authorName"};
inline const Message<void(ns::Str)> setAuthorName{"setAuthorName:"};
inline const Message<ns::Str()> typingText{"typingText"};
// The typing text takes the place of the message text only while showTyping is on.
inline const Message<void(ns::Str)> setTypingText{"setTypingText:"};
inline const Message<Id()> titleFont{"titleFont"};
// TGDialogListTextView and TGContactCellContents both answer this pair, each with its own field
// behind it.
inline const Message<void(id)> setTitleFont{"setTitleFont:"};
inline const Message<Id()> textFont{"textFont"};
inline const Message<void(id)> setTextFont{"setTextFont:"};
inline const Message<Id()> authorNameFont{"authorNameFont"};
inline const Message<void(id)> setAuthorNameFont{"setAuthorNameFont:"};
inline const Message<bool()> isMultichat{"isMultichat"};
// Besides storing the flag, the setter asks for a layout, because the rows below the title move
// with it.
inline const Message<void(bool)> setIsMultichat{"setIsMultichat:"};
inline const Message<bool()> showTyping{"showTyping"};
inline const Message<void(bool)> setShowTyping{"setShowTyping:"};

// TGContactCellContents ("_titleOffset" holds a point; titleFont as above)
inline const Message<ns::Str()> titleFirst{"titleFirst"};
inline const Message<void(ns::Str)> setTitleFirst{"setTitleFirst:"};
inline const Message<ns::Str()> titleSecond{"titleSecond"};
// With no second part, the first is drawn alone in the regular font.
inline const Message<void(ns::Str)> setTitleSecond{"setTitleSecond:"};
// There is no setter: the view makes this label in its initialiser.
inline const Message<Id()> dateLabel{"dateLabel"};

// TGGroupInfoUserCollectionItemViewContent
inline const Message<ns::Str()> firstName{"firstName"};
inline const Message<void(ns::Str)> setFirstName{"setFirstName:"};
inline const Message<ns::Str()> lastName{"lastName"};
inline const Message<void(ns::Str)> setLastName{"setLastName:"};
inline const Message<ns::Str()> status{"status"};
// The exact text "online" is drawn in blue, any other status in grey.
inline const Message<void(ns::Str)> setStatus{"setStatus:"};
}  // namespace msg::telegram
