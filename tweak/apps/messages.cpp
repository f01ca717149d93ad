/*
 * Recolours the Messages entry field and the transcript's balloons. For the entry field, text and
 * colours are replaced on the way in and on the way out, and set again after events in which the
 * app may have changed them. Balloon cells are kept clear, and balloon images are tinted only
 * while the state's colorMessages is on; the entry field and the cells do not depend on that
 * switch.
 */
#include "tweak/apps/messages.h"

#include "colour/colour_math.h"
#include "colour/image_ops.h"
#include "platform/apps/messages/messages.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/images/messages.h"
#include "platform/uikit/text/messages.h"
#include "tweak/core/state.h"
#include "tweak/uikit/view_rules.h"

namespace tintara {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

// The blur behind the entry field takes the primary colour as its tint, at
// the alpha it has.
Id entryBackdropView(id self, SEL cmd) {
    Id backdrop = CKMessageEntryTextView_backdropView.saved(self, cmd);
    // The settings belong to the backdrop the saved getter returned and are changed at each read,
    // so a backdrop made later is tinted too when it is asked for.
    msg::setUsesColorTintView(msg::inputSettings(backdrop), true);
    msg::setColorTint(msg::inputSettings(backdrop), palette(self).primary);
    return backdrop;
}

void entrySetAttributedText(id self, SEL cmd, ns::AttrStr text) {
    CKMessageEntryTextView_setAttributedText.saved(self, cmd, recolorAttributedString(text));
}

ns::AttrStr entryAttributedText(id self, SEL cmd) {
    // Recolours on reading as well, so text that reached the field by another way than the setter
    // above still comes out in the Palette's colours.
    return recolorAttributedString(CKMessageEntryTextView_attributedText.saved(self, cmd));
}

void entrySetTextColor(id self, SEL cmd, id) {
    CKMessageEntryTextView_setTextColor.saved(self, cmd, palette(self).text);
}

Id entryTextColor(id self, SEL) { return palette(self).text; }

void entryDidMoveToSuperview(id self, SEL cmd) {
    CKMessageEntryTextView_didMoveToSuperview.saved(self, cmd);
    // The field's present text is read and set back, because text it held before this move may not
    // have passed through the replaced setter.
    msg::setAttributedText(self, recolorAttributedString(msg::attributedText(self)));
    msg::setTextColor(self, palette(self).text);
}

void entryTextViewDidChange(id self, SEL cmd, id textView) {
    CKMessageEntryTextView_textViewDidChange.saved(self, cmd, textView);
    // Set again after each change, once the saved handler is done, so that a colour it applied
    // does not stay.
    msg::setTextColor(self, palette(self).text);
}

Id balloonCellInit(id self, SEL cmd) {
    Id cell = CKTranscriptBalloonCell_init.saved(self, cmd);
    // An Objective-C init may return another object than the one it was sent to, so the result is
    // coloured, not self.
    msg::setBackgroundColor(cell, ui::clearColor());
    return cell;
}

void balloonCellLayoutSubviews(id self, SEL cmd) {
    CKTranscriptBalloonCell_layoutSubviews.saved(self, cmd);
    // Repeated at each layout, after the saved one, so a background set since init is cleared
    // again.
    msg::setBackgroundColor(self, ui::clearColor());
}

// Flat balloons while coloured messages are on; the app decides otherwise.
bool coloredBalloonWantsGradient(id self, SEL cmd) {
    if (state(self).colorMessages) return false;
    return CKColoredBalloonView_wantsGradient.saved(self, cmd);
}

// An opaque mask would fill a balloon's corners with the app's white.
void textBalloonSetCanUseOpaqueMask(id self, SEL cmd, bool) {
    // The app's argument is dropped: even a request for true reaches the saved setter as false.
    CKTextBalloonView_setCanUseOpaqueMask.saved(self, cmd, false);
}

void imageBalloonSetCanUseOpaqueMask(id self, SEL cmd, bool) {
    CKImageBalloonView_setCanUseOpaqueMask.saved(self, cmd, false);
}

// Balloon tint: while coloured messages are on, a balloon not on the left gets
// its image in the secondary colour darkened by 30, with the given image's
// alignment insets, rendering mode and cap insets.
void textBalloonSetImage(id self, SEL cmd, id image) {
    const State& st = state(self);
    // Either condition alone passes the image through untouched: with colorMessages on, a left
    // balloon keeps the app's image, and with it off every balloon does.
    if (!st.colorMessages || msg::chatkit::orientation(self) == chatkit::kOrientationLeft) {
        CKTextBalloonView_setImage.saved(self, cmd, image);
        return;
    }
    const cg::UIEdgeInsets caps = msg::capInsets(image);
    Id tint = colour::darken(st.palette.secondary, 30);
    Id tinted = colour::colorWithColor(image, tint);
    // Each of these calls returns a new image and leaves its argument alone, so the result is
    // carried from one to the next. All three properties are read from the given image, not from
    // the tinted one.
    tinted = msg::imageWithAlignmentRectInsets(tinted, msg::alignmentRectInsets(image));
    tinted = msg::imageWithRenderingMode(tinted, msg::renderingMode(image));
    // Without the cap insets the corners would stretch along with the middle when the balloon
    // grows to fit its text.
    tinted = msg::resizableImageWithCapInsets(tinted, caps);
    CKTextBalloonView_setImage.saved(self, cmd, tinted);
}

}  // namespace

// The template argument is the method's signature without self and the selector, which each
// function takes as its first two parameters.
Replacement<Id()> CKMessageEntryTextView_backdropView{entryBackdropView};
Replacement<void(ns::AttrStr)> CKMessageEntryTextView_setAttributedText{entrySetAttributedText};
Replacement<ns::AttrStr()> CKMessageEntryTextView_attributedText{entryAttributedText};
Replacement<void(id)> CKMessageEntryTextView_setTextColor{entrySetTextColor};
Replacement<Id()> CKMessageEntryTextView_textColor{entryTextColor};
Replacement<void()> CKMessageEntryTextView_didMoveToSuperview{entryDidMoveToSuperview};
Replacement<void(id)> CKMessageEntryTextView_textViewDidChange{entryTextViewDidChange};
Replacement<Id()> CKTranscriptBalloonCell_init{balloonCellInit};
Replacement<void()> CKTranscriptBalloonCell_layoutSubviews{balloonCellLayoutSubviews};
Replacement<bool()> CKColoredBalloonView_wantsGradient{coloredBalloonWantsGradient};
Replacement<void(bool)> CKTextBalloonView_setCanUseOpaqueMask{textBalloonSetCanUseOpaqueMask};
Replacement<void(bool)> CKImageBalloonView_setCanUseOpaqueMask{imageBalloonSetCanUseOpaqueMask};
Replacement<void(id)> CKTextBalloonView_setImage{textBalloonSetImage};

}  // namespace tintara
