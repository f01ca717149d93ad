// Telegram: the dialog list's text view answers and takes the text colour and
// draws its row itself, as do a contact's and a group member's row, in the
// Palette's text colour; the separators of ten cell and item classes take
// the primary colour shifted 40/10.
#pragma once

#include "platform/runtime/runtime.h"
#include "platform/uikit/drawing/geometry.h"
#include "tweak/core/hooks.h"

namespace tintara {

// The alpha of the faded text colour in which dialog rows draw the message.
inline constexpr double kFadedTextAlpha = 0.75;

extern Replacement<rt::Id()> TGDialogListTextView_textColor;
extern Replacement<void(rt::id)> TGDialogListTextView_setTextColor;
extern Replacement<void(cg::CGRect)> TGDialogListTextView_drawRect;
extern Replacement<void(cg::CGRect)> TGContactCellContents_drawRect;
extern Replacement<void(cg::CGRect)> TGGroupInfoUserCollectionItemViewContent_drawRect;

// The separator family, one replacement (and saved implementation) per class.
extern Replacement<void()> TGDialogListCell_layoutSubviews;
extern Replacement<void()> TGContactCell_layoutSubviews;
extern Replacement<void()> TGDialogListSearchCell_layoutSubviews;
extern Replacement<void()> TGFlatActionCell_layoutSubviews;
extern Replacement<void()> TGUserInfoAddPhoneCollectionItemView_layoutSubviews;
extern Replacement<void()> TGUserInfoButtonCollectionItemView_layoutSubviews;
extern Replacement<void()> TGUserInfoEditingPhoneCollectionItemView_layoutSubviews;
extern Replacement<void()> TGUserInfoEditingVariantCollectionItemView_layoutSubviews;
extern Replacement<void()> TGUserInfoPhoneCollectionItemView_layoutSubviews;
extern Replacement<void()> TGUserInfoVariantCollectionItemView_layoutSubviews;

}  // namespace tintara
