// Mail: the message list's cells and their strings, the mailbox picker's
// cells, the simple labels of the compose sheet, and the compose body field,
// which stays white whatever the Palette.
#pragma once

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"
#include "tweak/core/hooks.h"

namespace tintara {

extern Replacement<void()> MailboxContentViewCell_layoutSubviews;
extern Replacement<rt::Id(long, ns::Str)> MailboxGroupedPickerTableCell_initWithStyle;
extern Replacement<void()> MailboxGroupedPickerTableCell_layoutSubviews;
extern Replacement<void(ns::AttrStr)> MFSimpleLabel_setAttributedText;
extern Replacement<rt::Id()> MFComposeBodyField_backgroundColor;
extern Replacement<void(rt::id)> MFComposeBodyField_setBackgroundColor;
extern Replacement<void()> MFComposeBodyField_layoutSubviews;

}  // namespace tintara
