// Messages (wherever ChatKit's balloons exist): the entry field's text and its
// blur, clear transcript cells, flat balloons, no opaque balloon masks, and
// sent balloons tinted with the secondary colour while "colorSMS" is on.
#pragma once

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"
#include "tweak/core/hooks.h"

namespace tintara {

extern Replacement<rt::Id()> CKMessageEntryTextView_backdropView;
extern Replacement<void(ns::AttrStr)> CKMessageEntryTextView_setAttributedText;
extern Replacement<ns::AttrStr()> CKMessageEntryTextView_attributedText;
extern Replacement<void(rt::id)> CKMessageEntryTextView_setTextColor;
extern Replacement<rt::Id()> CKMessageEntryTextView_textColor;
extern Replacement<void()> CKMessageEntryTextView_didMoveToSuperview;
extern Replacement<void(rt::id)> CKMessageEntryTextView_textViewDidChange;
extern Replacement<rt::Id()> CKTranscriptBalloonCell_init;
extern Replacement<void()> CKTranscriptBalloonCell_layoutSubviews;
extern Replacement<bool()> CKColoredBalloonView_wantsGradient;
extern Replacement<void(bool)> CKTextBalloonView_setCanUseOpaqueMask;
extern Replacement<void(bool)> CKImageBalloonView_setCanUseOpaqueMask;
extern Replacement<void(rt::id)> CKTextBalloonView_setImage;

}  // namespace tintara
