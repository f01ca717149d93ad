// Twitter: the colour methods the app adds to UIColor answer the Palette's
// colours. All are class methods; none asks the app's own.
#pragma once

#include "platform/runtime/runtime.h"
#include "tweak/core/hooks.h"

namespace tintara {

extern Replacement<rt::Id()> UIColor_tfn_cellSeparatorColor;
extern Replacement<rt::Id()> UIColor_twitterColorTextLink;
extern Replacement<rt::Id()> UIColor_twitterColorTextUsername;
extern Replacement<rt::Id()> UIColor_twitterColorTextTimestamp;
extern Replacement<rt::Id()> UIColor_twitterColorTextSocial;
extern Replacement<rt::Id()> UIColor_twitterColorTextLinkSubtle;
extern Replacement<rt::Id()> UIColor_twitterColorActivityTitle;
extern Replacement<rt::Id()> UIColor_twitterColorChangeTrendsLocationText;
extern Replacement<rt::Id()> UIColor_twitterColorTextDetails;
extern Replacement<rt::Id()> UIColor_twitterColorConversationLine;
extern Replacement<rt::Id()> UIColor_twitterColorTextDarkBackground;
extern Replacement<rt::Id()> UIColor_twitterColorDMInboxMessageTextRead;
extern Replacement<rt::Id()> UIColor_twitterColorText;

}  // namespace tintara
