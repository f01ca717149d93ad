// WhatsApp: the chat list's names, the input field's text, the theme's
// colours, the chat header's lines, the navigation bar's flat background and
// the contact name label's background follow the Palette.
#pragma once

#include "platform/runtime/runtime.h"
#include "tweak/core/hooks.h"

namespace tintara {

extern Replacement<void()> WAChatSessionCell_layoutSubviews;
extern Replacement<rt::Id()> WAInputTextView_textColor;
extern Replacement<void(rt::id)> WAInputTextView_setTextColor;
extern Replacement<void()> WAInputTextView_layoutSubviews;
extern Replacement<rt::Id()> WATheme_tintColor;
extern Replacement<rt::Id()> WATheme_contactNameColor;
extern Replacement<rt::Id()> WATheme_tableViewTextFieldTextColor;
extern Replacement<rt::Id()> WATheme_tableViewCellTextColor;
extern Replacement<rt::Id()> WATheme_tableViewCellSeparatorColor;
extern Replacement<void()> MultilineHeaderView_layoutSubviews;
extern Replacement<void()> WANoBlurNavigationBar_layoutSubviews;
extern Replacement<rt::Id()> WAContactNameLabel_backgroundColor;
extern Replacement<rt::Id()> WAContactNameLabel_init;

}  // namespace tintara
