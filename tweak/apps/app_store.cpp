/*
 * Paints App Store views in the Palette by replacing four of their methods. The three setters drop
 * the colour the app passes and give the saved implementation a Palette colour instead. The draw
 * replacement recolours the text box's scheme first and then lets the saved drawing run.
 */
#include "tweak/apps/app_store.h"

#include "platform/apps/app_store/store_kit_ui.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/views/messages.h"
#include "tweak/core/state.h"

namespace tintara {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

const ClassRef kColorScheme{kColorSchemeClassName};

void headerLabelSetTextColor(id self, SEL cmd, id) {
    SKUIProductPageHeaderLabel_setTextColor.saved(self, cmd, palette(self).text);
}

void itemCellSetBackgroundColor(id self, SEL cmd, id) {
    SKUIItemTableViewCell_setBackgroundColor.saved(self, cmd, palette(self).primary);
}

void textBoxSetBackgroundColor(id self, SEL cmd, id) {
    SKUITextBoxView_setBackgroundColor.saved(self, cmd, palette(self).primary);
}

// The box's colour scheme (a new one when it has none) takes the Palette
// before the box draws; without the scheme class the box gets nil.
void textBoxDrawRect(id self, SEL cmd, cg::CGRect rect) {
    Id scheme = rt::ivarObject(self, "_colorScheme");
    // A scheme the box already holds is recoloured in place; only a missing one is made.
    if (!scheme) scheme = msg::init(msg::alloc(kColorScheme.get(state(self))));
    const Palette& p = palette(self);
    msg::setBackgroundColor(scheme, p.primary);
    msg::setPrimaryTextColor(scheme, p.text);
    msg::setSecondaryTextColor(scheme, p.text);
    // A newly made scheme is known only to this function until the box receives it, so this must
    // come before the saved drawing.
    msg::setColorScheme(self, scheme);
    SKUITextBoxView_drawRect.saved(self, cmd, rect);
}

}  // namespace

Replacement<void(rt::id)> SKUIProductPageHeaderLabel_setTextColor{headerLabelSetTextColor};
Replacement<void(rt::id)> SKUIItemTableViewCell_setBackgroundColor{itemCellSetBackgroundColor};
Replacement<void(rt::id)> SKUITextBoxView_setBackgroundColor{textBoxSetBackgroundColor};
Replacement<void(cg::CGRect)> SKUITextBoxView_drawRect{textBoxDrawRect};

}  // namespace tintara
