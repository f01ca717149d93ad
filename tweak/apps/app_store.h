// App Store: product page header labels, item cells and the text box of a
// product's description take the Palette.
#pragma once

#include "platform/runtime/runtime.h"
#include "platform/uikit/drawing/geometry.h"
#include "tweak/core/hooks.h"

namespace tintara {

// The run-time name of StoreKit UI's colour-scheme class, made for a text box
// that has none.
inline constexpr const char* kColorSchemeClassName = "SKUIColorScheme";

// SKUIProductPageHeaderLabel
extern Replacement<void(rt::id)> SKUIProductPageHeaderLabel_setTextColor;
// SKUIItemTableViewCell
extern Replacement<void(rt::id)> SKUIItemTableViewCell_setBackgroundColor;
// SKUITextBoxView
extern Replacement<void(rt::id)> SKUITextBoxView_setBackgroundColor;
extern Replacement<void(cg::CGRect)> SKUITextBoxView_drawRect;

}  // namespace tintara
