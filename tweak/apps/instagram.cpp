/*
 * Gives Instagram's comment field, text styles and timeline header the Palette's colours. The
 * style getters answer straight from the Palette, while the other replacements also call the saved
 * method, either before or after colouring. Nothing is cached here: each call looks the Palette up
 * again for its object.
 */
#include "tweak/apps/instagram.h"

#include "platform/apps/instagram/messages.h"
#include "platform/uikit/text/messages.h"
#include "platform/uikit/views/messages.h"
#include "tweak/core/state.h"

namespace tintara {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

void viewDidLoad(id self, SEL cmd) {
    // The saved method goes first, so that its own setup cannot overwrite the text colour set
    // below.
    IGKeyboardTextViewViewController_viewDidLoad.saved(self, cmd);
    msg::setTextColor(msg::ig::textView(self), palette(self).text);
}

// The saved getter is not asked, so a colour the style got earlier does not show; the setter still
// passes the Palette's colour on in place of the app's.
Id defaultColor(id self, SEL) { return palette(self).text; }
void setDefaultColor(id self, SEL cmd, id) { IGStringStyle_setDefaultColor.saved(self, cmd, palette(self).text); }
Id linkColor(id self, SEL) { return palette(self).secondary; }
void setLinkColor(id self, SEL cmd, id) { IGStringStyle_setLinkColor.saved(self, cmd, palette(self).secondary); }

// The underlay getters colour what they hand out; the setters colour what they are given.
Id navbarUnderlayView(id self, SEL cmd) {
    Id view = IGTimelineHeaderView_navbarUnderlayView.saved(self, cmd);
    // Colouring at every read also covers a view that never came through the setter.
    msg::setBackgroundColor(view, palette(self).primary);
    return view;
}
void setNavbarUnderlayView(id self, SEL cmd, id view) {
    // The view is coloured before the header receives it, so it arrives already in the primary
    // colour.
    msg::setBackgroundColor(view, palette(self).primary);
    IGTimelineHeaderView_setNavbarUnderlayView.saved(self, cmd, view);
}
Id statusBarUnderlayView(id self, SEL cmd) {
    Id view = IGTimelineHeaderView_statusBarUnderlayView.saved(self, cmd);
    msg::setBackgroundColor(view, palette(self).primary);
    return view;
}
void setStatusBarUnderlayView(id self, SEL cmd, id view) {
    msg::setBackgroundColor(view, palette(self).primary);
    IGTimelineHeaderView_setStatusBarUnderlayView.saved(self, cmd, view);
}

}  // namespace

Replacement<void()> IGKeyboardTextViewViewController_viewDidLoad{viewDidLoad};
Replacement<Id()> IGStringStyle_defaultColor{defaultColor};
Replacement<void(id)> IGStringStyle_setDefaultColor{setDefaultColor};
Replacement<Id()> IGStringStyle_linkColor{linkColor};
Replacement<void(id)> IGStringStyle_setLinkColor{setLinkColor};
Replacement<Id()> IGTimelineHeaderView_navbarUnderlayView{navbarUnderlayView};
Replacement<void(id)> IGTimelineHeaderView_setNavbarUnderlayView{setNavbarUnderlayView};
Replacement<Id()> IGTimelineHeaderView_statusBarUnderlayView{statusBarUnderlayView};
Replacement<void(id)> IGTimelineHeaderView_setStatusBarUnderlayView{setStatusBarUnderlayView};

}  // namespace tintara
