#include "tweak/apps/mail.h"

#include "platform/apps/mail/mail.h"
#include "platform/foundation/attributed_string_object.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/text/messages.h"
#include "tweak/core/state.h"
#include "tweak/uikit/view_rules.h"

namespace tintara {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

// The cell's three strings are recoloured in place: the cell draws what its
// instance variables hold, so the recoloured copies are what the user reads on
// the primary background (the app's black and grey would not be).
void recolourKeptString(id cell, const char* ivar) {
    Id kept = rt::ivarObject(cell, ivar);
    if (!kept) return;
    rt::setIvarObject(cell, ivar, ns::attributedStringObject(recolorAttributedString(ns::attributedStringValue(kept))));
}

void contentCellLayoutSubviews(id self, SEL cmd) {
    MailboxContentViewCell_layoutSubviews.saved(self, cmd);
    const Palette& p = palette(self);
    msg::setBackgroundColor(rt::ivarObject(self, "_staticView"), p.primary);
    Id nameLabel = rt::ivarObject(self, "_mailboxNameLabel");
    msg::setTextColor(nameLabel, p.text);
    msg::setAttributedText(nameLabel, recolorAttributedString(msg::attributedText(nameLabel)));
    for (const char* ivar : {mail::kAttributedSubject, mail::kAttributedAddress, mail::kAttributedSummary})
        recolourKeptString(self, ivar);
    msg::setBackgroundColor(self, p.primary);
}

Id pickerCellInit(id self, SEL cmd, long style, ns::Str reuseIdentifier) {
    Id cell = MailboxGroupedPickerTableCell_initWithStyle.saved(self, cmd, style, std::move(reuseIdentifier));
    if (!cell) return cell;
    msg::setTextColor(rt::ivarObject(cell, "_mailboxText"), palette(cell).text);
    msg::setBackgroundColor(cell, palette(cell).primary);
    return cell;
}

// The label's text colour, then its attributed text with the text colour over
// the range of its plain text (no background attribute, unlike
// recolorAttributedString); an empty text adds nothing.
void recolourMailboxLabel(id label, id textColour) {
    msg::setTextColor(label, textColour);
    // A label without attributed text has nothing to copy and keeps none.
    ns::AttrStr copy = msg::attributedText(label);
    if (copy) {
        const std::string text = msg::text(label).value_or("");
        const ns::NSRange whole = ns::rangeOfString(text, text);
        if (whole.location != ns::NSNotFound)
            copy->addAttribute(ns::NSForegroundColorAttributeName, Id(textColour), whole);
    }
    msg::setAttributedText(label, copy);
}

void pickerCellLayoutSubviews(id self, SEL cmd) {
    MailboxGroupedPickerTableCell_layoutSubviews.saved(self, cmd);
    const Palette& p = palette(self);
    recolourMailboxLabel(rt::ivarObject(self, "_mailboxText"), p.text);
    msg::setBackgroundColor(self, p.primary);
}

void simpleLabelSetAttributedText(id self, SEL cmd, ns::AttrStr s) {
    MFSimpleLabel_setAttributedText.saved(self, cmd, recolorAttributedString(s));
}

Id white(id self) { return msg::whiteColor(ui::UIColorClass(self)); }

Id bodyBackgroundColor(id self, SEL) { return white(self); }
void bodySetBackgroundColor(id self, SEL cmd, id) {
    MFComposeBodyField_setBackgroundColor.saved(self, cmd, white(self));
}
void bodyLayoutSubviews(id self, SEL cmd) {
    MFComposeBodyField_layoutSubviews.saved(self, cmd);
    msg::setBackgroundColor(self, white(self));
}

}  // namespace

Replacement<void()> MailboxContentViewCell_layoutSubviews{contentCellLayoutSubviews};
Replacement<Id(long, ns::Str)> MailboxGroupedPickerTableCell_initWithStyle{pickerCellInit};
Replacement<void()> MailboxGroupedPickerTableCell_layoutSubviews{pickerCellLayoutSubviews};
Replacement<void(ns::AttrStr)> MFSimpleLabel_setAttributedText{simpleLabelSetAttributedText};
Replacement<Id()> MFComposeBodyField_backgroundColor{bodyBackgroundColor};
Replacement<void(id)> MFComposeBodyField_setBackgroundColor{bodySetBackgroundColor};
Replacement<void()> MFComposeBodyField_layoutSubviews{bodyLayoutSubviews};

}  // namespace tintara
