#include "tweak/uikit/bars.h"

#include "platform/uikit/bars/messages.h"
#include "platform/uikit/views/messages.h"
#include "tweak/core/derived_colours.h"
#include "tweak/core/state.h"

namespace tintara {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;


// --- navigation bar --------------------------------------------------------------

void navSetTintColor(id self, SEL cmd, id) {
    // The colour parameter has no name because it is not used: an app that passes null to reset
    // the tint gets the secondary colour as well.
    UINavigationBar_setTintColor.saved(self, cmd, palette(self).secondary);
}

void navSetBarTintColor(id self, SEL cmd, id) {
    UINavigationBar_setBarTintColor.saved(self, cmd, palette(self).primary);
}

// The title attributes are replaced as a whole, so a font the app chose is dropped.
void navLayoutSubviews(id self, SEL cmd) {
    // The platform's layout comes first, so that colours it may set are overwritten by the sends
    // below and not the other way round.
    UINavigationBar_layoutSubviews.saved(self, cmd);
    const Palette& p = palette(self);
    msg::setTintColor(self, p.secondary);
    msg::setBarTintColor(self, p.primary);
    msg::setTitleTextAttributes(self, ui::TextAttributes{{ns::NSForegroundColorAttributeName, Id(p.text)}});
}

void navBackgroundLayoutSubviews(id self, SEL cmd) { UINavigationBarBackground_layoutSubviews.saved(self, cmd); }

// --- search bar -------------------------------------------------------------------

// The tint is sent as the primary colour; where the search bar has no tint
// setter of its own the view tint rule stores the secondary colour instead.
void searchDidMoveToSuperview(id self, SEL cmd) {
    // UIKit calls this on removal from a superview too, so the sends below also run for a search
    // bar that is being taken out.
    UISearchBar_didMoveToSuperview.saved(self, cmd);
    const Palette& p = palette(self);
    msg::setBarTintColor(self, p.primary);
    msg::setTintColor(self, p.primary);
}

Id searchBackgroundBarTintColor(id self, SEL) { return palette(self).primary; }

void searchBackgroundLayoutSubviews(id self, SEL cmd) {
    UISearchBarBackground_layoutSubviews.saved(self, cmd);
    msg::setBarTintColor(self, palette(self).primary);
}

// --- toolbar -----------------------------------------------------------------------

void toolbarSetTintColor(id self, SEL cmd, id) { UIToolbar_setTintColor.saved(self, cmd, palette(self).text); }

// The forced setter stores the text colour, unlike setBarTintColor:.
void toolbarSetBarTintColorForce(id self, SEL cmd, id, bool) {
    // The caller's flag is dropped along with the colour: a call with false still reaches the
    // platform with true.
    UIToolbar_setBarTintColor_force.saved(self, cmd, palette(self).text, true);
}

void toolbarSetBackgroundColor(id self, SEL cmd, id) {
    UIToolbar_setBackgroundColor.saved(self, cmd, palette(self).primary);
}

// The toolbar is the one bar made opaque.
void toolbarDidMoveToSuperview(id self, SEL cmd) {
    UIToolbar_didMoveToSuperview.saved(self, cmd);
    const Palette& p = palette(self);
    msg::setTranslucent(self, false);
    // These three setters are replaced in this file and pick the same colours again, so a change
    // of colour has to be made in both places.
    msg::setBackgroundColor(self, p.primary);
    msg::setBarTintColor(self, p.primary);
    msg::setTintColor(self, p.text);
}

void toolbarSetBarTintColor(id self, SEL cmd, id) {
    UIToolbar_setBarTintColor.saved(self, cmd, palette(self).primary);
}

// --- tab bar -------------------------------------------------------------------------

void tabSetTintColor(id self, SEL cmd, id) {
    // The new alpha replaces the colour's own and is not multiplied with it: a secondary colour at
    // 0.5 is stored at 0.75.
    UITabBar_setTintColor.saved(self, cmd, atAlpha(palette(self).secondary, kTabBarTintAlpha));
}

Id tabTintColor(id self, SEL) { return atAlpha(palette(self).secondary, kTabBarTintAlpha); }

void tabSetBarTintColor(id self, SEL cmd, id) { UITabBar_setBarTintColor.saved(self, cmd, palette(self).primary); }

void tabSetBackgroundColor(id self, SEL cmd, id) {
    UITabBar_setBackgroundColor.saved(self, cmd, palette(self).primary);
}

Id tabSelectedImageTintColor(id self, SEL) { return palette(self).text; }

// The tint sent here at 0.8 goes through setTintColor: above, which stores 0.75.
void tabLayoutSubviews(id self, SEL cmd) {
    UITabBar_layoutSubviews.saved(self, cmd);
    const Palette& p = palette(self);
    msg::setTintColor(self, atAlpha(p.secondary, kTabBarLayoutTintAlpha));
    msg::setBackgroundColor(self, p.primary);
    msg::setBarTintColor(self, p.primary);
}

// --- tab bar button --------------------------------------------------------------------

Id withUnselectedTint(Id button) {
    // The palette is looked up from the button, so a failed initialiser, which gives null, has to
    // be caught first.
    if (button) msg::_setUnselectedTintColor(button, atAlpha(palette(button).secondary, kTabBarButtonUnselectedAlpha));
    return button;
}

// An initialiser may return another object than the one it was sent to, so the tint goes to the
// result and not to self.
Id tabButtonInit(id self, SEL cmd) { return withUnselectedTint(UITabBarButton_init.saved(self, cmd)); }

Id tabButtonInitWithImage(id self, SEL cmd, id image, id selectedImage, ns::Str label, cg::UIEdgeInsets insets) {
    return withUnselectedTint(UITabBarButton_initWithImage.saved(self, cmd, image, selectedImage, std::move(label), insets));
}

}  // namespace

// The template argument is the method's signature without the receiver and selector, which the
// functions take as their first two parameters.
Replacement<void(rt::id)> UINavigationBar_setTintColor{navSetTintColor};
Replacement<void(rt::id)> UINavigationBar_setBarTintColor{navSetBarTintColor};
Replacement<void()> UINavigationBar_layoutSubviews{navLayoutSubviews};
Replacement<void()> UINavigationBarBackground_layoutSubviews{navBackgroundLayoutSubviews};
Replacement<void()> UISearchBar_didMoveToSuperview{searchDidMoveToSuperview};
Replacement<rt::Id()> UISearchBarBackground_barTintColor{searchBackgroundBarTintColor};
Replacement<void()> UISearchBarBackground_layoutSubviews{searchBackgroundLayoutSubviews};
Replacement<void(rt::id)> UIToolbar_setTintColor{toolbarSetTintColor};
Replacement<void(rt::id, bool)> UIToolbar_setBarTintColor_force{toolbarSetBarTintColorForce};
Replacement<void(rt::id)> UIToolbar_setBackgroundColor{toolbarSetBackgroundColor};
Replacement<void()> UIToolbar_didMoveToSuperview{toolbarDidMoveToSuperview};
Replacement<void(rt::id)> UIToolbar_setBarTintColor{toolbarSetBarTintColor};

Replacement<void(rt::id)> UITabBar_setTintColor{tabSetTintColor};
Replacement<rt::Id()> UITabBar_tintColor{tabTintColor};
Replacement<void(rt::id)> UITabBar_setBarTintColor{tabSetBarTintColor};
Replacement<void(rt::id)> UITabBar_setBackgroundColor{tabSetBackgroundColor};
Replacement<rt::Id()> UITabBar_selectedImageTintColor{tabSelectedImageTintColor};
Replacement<void()> UITabBar_layoutSubviews{tabLayoutSubviews};
Replacement<rt::Id()> UITabBarButton_init{tabButtonInit};
Replacement<rt::Id(rt::id, rt::id, ns::Str, cg::UIEdgeInsets)> UITabBarButton_initWithImage{tabButtonInitWithImage};

}  // namespace tintara
