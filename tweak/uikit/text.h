// Text recolouring: text fields answer the text colour and draw their caret in
// the secondary colour, their rounded backgrounds take the primary colour,
// callout bar titles are exempted, and every label that passes the ancestry
// filter shows the text colour.
#pragma once

#include "platform/runtime/runtime.h"
#include "tweak/core/hooks.h"
#include "tweak/core/state.h"

namespace tintara {

// The host is the Settings app ("com.apple.Preferences"), compared at each call.
bool isSettingsApp(const State& st);

// UITextField
extern Replacement<rt::Id()> UITextField_insertionPointColor;
extern Replacement<void()> UITextField_layoutSubviews;
extern Replacement<rt::Id()> UITextField_textColor;
// UITextSelectionView
extern Replacement<void()> UITextSelectionView_layoutSubviews;
// UICalloutBarButton
extern Replacement<void()> UICalloutBarButton_layoutSubviews;
// UILabel
extern Replacement<rt::Id()> UILabel_init;
extern Replacement<void()> UILabel_layoutSubviews;
extern Replacement<rt::Id()> UILabel_textColor;
extern Replacement<void(rt::id)> UILabel_setTextColor;
// _UITextFieldRoundedRectBackgroundViewNeue
extern Replacement<rt::Id()> UITextFieldRoundedRectBackgroundViewNeue_fillColor;
extern Replacement<void(rt::id)> UITextFieldRoundedRectBackgroundViewNeue_setFillColor;
extern Replacement<rt::Id()> UITextFieldRoundedRectBackgroundViewNeue_strokeColor;
extern Replacement<void(rt::id)> UITextFieldRoundedRectBackgroundViewNeue_setStrokeColor;

}  // namespace tintara
