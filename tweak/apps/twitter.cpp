/*
 * Three small functions serve all the replacements, each reading the Palette of the process that
 * self belongs to at the time of the call. A changed Palette therefore shows in the next answer,
 * without installing anything again.
 */
#include "tweak/apps/twitter.h"

#include "tweak/core/derived_colours.h"
#include "tweak/core/state.h"

namespace tintara {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

// The cell separator: primary lightened 40 % when it is dark, else darkened 10 %.
constexpr double kSeparatorLighten = 40, kSeparatorDarken = 10;

Id separator(id self, SEL) { return primaryShifted(state(self), kSeparatorLighten, kSeparatorDarken); }
Id secondary(id self, SEL) { return palette(self).secondary; }
Id text(id self, SEL) { return palette(self).text; }

}  // namespace

// Replacements can share a function here because none of the functions calls a saved
// implementation. One that did would have to name its own Replacement, since each holds a separate
// saved slot.
Replacement<Id()> UIColor_tfn_cellSeparatorColor{separator};
Replacement<Id()> UIColor_twitterColorTextLink{secondary};
Replacement<Id()> UIColor_twitterColorTextUsername{secondary};
Replacement<Id()> UIColor_twitterColorTextTimestamp{secondary};
Replacement<Id()> UIColor_twitterColorTextSocial{secondary};
Replacement<Id()> UIColor_twitterColorTextLinkSubtle{secondary};
Replacement<Id()> UIColor_twitterColorActivityTitle{secondary};
Replacement<Id()> UIColor_twitterColorChangeTrendsLocationText{secondary};
Replacement<Id()> UIColor_twitterColorTextDetails{text};
Replacement<Id()> UIColor_twitterColorConversationLine{text};
Replacement<Id()> UIColor_twitterColorTextDarkBackground{text};
Replacement<Id()> UIColor_twitterColorDMInboxMessageTextRead{text};
Replacement<Id()> UIColor_twitterColorText{text};

}  // namespace tintara
