// The messages of Twitter.
#pragma once

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"
#include "platform/uikit/drawing/geometry.h"

namespace msg::twitter {
using rt::Id;
using rt::Message;

// Class methods on UIColor, added by the app.
inline const Message<Id()> tfn_cellSeparatorColor{"tfn_cellSeparatorColor"};
// The string is the selector itself. appColour looks colours up by such a string, so changing one
// here also changes the name it answers to.
inline const Message<Id()> twitterColorTextLink{"twitterColorTextLink"};
// Usernames, timestamps, social context, subtle links and read inbox messages all return the same
// grey, 0x8899a6, but through separate methods, so one can change without the others.
inline const Message<Id()> twitterColorTextUsername{"twitterColorTextUsername"};
inline const Message<Id()> twitterColorTextTimestamp{"twitterColorTextTimestamp"};
inline const Message<Id()> twitterColorTextSocial{"twitterColorTextSocial"};
inline const Message<Id()> twitterColorTextLinkSubtle{"twitterColorTextLinkSubtle"};
inline const Message<Id()> twitterColorActivityTitle{"twitterColorActivityTitle"};
inline const Message<Id()> twitterColorChangeTrendsLocationText{"twitterColorChangeTrendsLocationText"};
inline const Message<Id()> twitterColorTextDetails{"twitterColorTextDetails"};
inline const Message<Id()> twitterColorConversationLine{"twitterColorConversationLine"};
inline const Message<Id()> twitterColorTextDarkBackground{"twitterColorTextDarkBackground"};
inline const Message<Id()> twitterColorDMInboxMessageTextRead{"twitterColorDMInboxMessageTextRead"};
// Gives the same dark value as twitterColorActivityTitle, 0x292f33.
inline const Message<Id()> twitterColorText{"twitterColorText"};

// T1StatusView (text and setText: are UILabel's)
inline const Message<ns::Str()> name{"name"};
// The string setters of this view only store their value; they ask for no layout or drawing.
inline const Message<void(ns::Str)> setName{"setName:"};
inline const Message<ns::Str()> username{"username"};
inline const Message<void(ns::Str)> setUsername{"setUsername:"};
inline const Message<ns::Str()> timestamp{"timestamp"};
inline const Message<void(ns::Str)> setTimestamp{"setTimestamp:"};
inline const Message<ns::Str()> socialContext{"socialContext"};
inline const Message<void(ns::Str)> setSocialContext{"setSocialContext:"};
inline const Message<ns::Str()> details{"details"};
inline const Message<void(ns::Str)> setDetails{"setDetails:"};
inline const Message<bool()> showsConversationLine{"showsConversationLine"};
// A plain flag in the view's storage; setting it adds no line by itself.
inline const Message<void(bool)> setShowsConversationLine{"setShowsConversationLine:"};

// T1StyledLabel (text, font and alignment are UILabel's)
inline const Message<ns::Str()> colorName{"colorName"};
// Holds a name as text, not a colour object. appColour is the function that takes a colour's name
// and gets the colour from UIColor.
inline const Message<void(ns::Str)> setColorName{"setColorName:"};
}  // namespace msg::twitter
