#include "tweak/apps/whatsapp.h"

#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/text/messages.h"
#include "tweak/core/derived_colours.h"
#include "tweak/core/state.h"
#include "tweak/uikit/view_rules.h"

namespace tintara {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

// The sender's and the chat's names keep their fonts and links, in the text colour.
void chatSessionCellLayoutSubviews(id self, SEL cmd) {
    // Layout comes first because it may fill the labels; text it set afterwards would lose the
    // recolouring.
    WAChatSessionCell_layoutSubviews.saved(self, cmd);
    for (const char* name : {"_senderLabel", "_nameLabel"}) {
        Id label = rt::ivarObject(self, name);
        msg::setAttributedText(label, recolorAttributedString(msg::attributedText(label)));
    }
}

Id inputTextColor(id self, SEL) { return palette(self).text; }

// The colour passed in is dropped and the Palette's is stored instead, so the saved setter agrees
// with what the getter answers.
void inputSetTextColor(id self, SEL cmd, id) { WAInputTextView_setTextColor.saved(self, cmd, palette(self).text); }

void inputLayoutSubviews(id self, SEL cmd) {
    WAInputTextView_layoutSubviews.saved(self, cmd);
    // This send reaches the replaced setter as well, which puts in the same colour again.
    msg::setTextColor(self, palette(self).text);
}

Id themeText(id self, SEL) { return palette(self).text; }

// Both shifts are 12 percent, so a dark primary is lightened as much as a light one is darkened.
Id themeSeparatorColor(id self, SEL) { return primaryShifted(state(self), 12, 12); }

void headerLayoutSubviews(id self, SEL cmd) {
    MultilineHeaderView_layoutSubviews.saved(self, cmd);
    for (const char* name : {"_labelFirstLine", "_labelSecondLine", "_labelActivity"})
        msg::setTextColor(rt::ivarObject(self, name), palette(self).text);
}

void noBlurBarLayoutSubviews(id self, SEL cmd) {
    WANoBlurNavigationBar_layoutSubviews.saved(self, cmd);
    msg::setBackgroundColor(rt::ivarObject(self, "_grayBackgroundView"), palette(self).primary);
}

Id contactNameBackgroundColor(id, SEL) { return ui::clearColor(); }

Id contactNameInit(id self, SEL cmd) {
    // An init method may return another object than self, or nil, so the colour goes to the
    // returned label and that label is handed back.
    Id label = WAContactNameLabel_init.saved(self, cmd);
    msg::setBackgroundColor(label, ui::clearColor());
    return label;
}

}  // namespace

Replacement<void()> WAChatSessionCell_layoutSubviews{chatSessionCellLayoutSubviews};
Replacement<Id()> WAInputTextView_textColor{inputTextColor};
Replacement<void(id)> WAInputTextView_setTextColor{inputSetTextColor};
Replacement<void()> WAInputTextView_layoutSubviews{inputLayoutSubviews};
// The theme's text colours share one function, as no saved answer is needed.
Replacement<Id()> WATheme_tintColor{themeText};
Replacement<Id()> WATheme_contactNameColor{themeText};
Replacement<Id()> WATheme_tableViewTextFieldTextColor{themeText};
Replacement<Id()> WATheme_tableViewCellTextColor{themeText};
Replacement<Id()> WATheme_tableViewCellSeparatorColor{themeSeparatorColor};
Replacement<void()> MultilineHeaderView_layoutSubviews{headerLayoutSubviews};
Replacement<void()> WANoBlurNavigationBar_layoutSubviews{noBlurBarLayoutSubviews};
Replacement<Id()> WAContactNameLabel_backgroundColor{contactNameBackgroundColor};
Replacement<Id()> WAContactNameLabel_init{contactNameInit};

}  // namespace tintara
