#include "tweak/apps/phone.h"

#include "colour/colour_math.h"
#include "colour/image_ops.h"
#include "platform/apps/phone/messages.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/text/messages.h"
#include "platform/uikit/views/messages.h"
#include "tweak/core/state.h"

namespace tintara {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

// Holds only the name; the class is resolved through the state when a button is laid out.
const ClassRef kUIImageView{"UIImageView"};

void bottomBarButtonDidMoveToSuperview(id self, SEL cmd) {
    TPSuperBottomBarButton_didMoveToSuperview.saved(self, cmd);
    // Darkened from the secondary colour at each move, so a button added later follows the Palette
    // in force then.
    msg::setBackgroundColor(self, colour::darken(palette(self).secondary, 20));
}

void rootViewLayoutSubviews(id self, SEL cmd) {
    PhoneRootView_layoutSubviews.saved(self, cmd);
    msg::setBackgroundColor(self, palette(self).primary);
}

// The ring colour, made anew at each call.
Id ringColour(id obj) { return colour::darken(palette(obj).primary, 40); }

// Getter and setter share ringColour, so the value the app stores and the value it reads back
// agree. The colour passed to the setter is dropped.
Id ringColorInsideRing(id self, SEL) { return ringColour(self); }
void ringSetColorInsideRing(id self, SEL cmd, id) {
    TPRevealingRingView_setColorInsideRing.saved(self, cmd, ringColour(self));
}

void lcdLayoutSubviews(id self, SEL cmd) {
    PHHandsetDialerLCDView_layoutSubviews.saved(self, cmd);
    msg::setBackgroundColor(self, palette(self).primary);
}

Id lcdNumberLabel(id self, SEL cmd) {
    Id label = PHHandsetDialerLCDView_numberLabel.saved(self, cmd);
    // The label is coloured at each fetch, so it needs no separate hook for its creation.
    msg::setTextColor(label, palette(self).text);
    return label;
}

Id nameAndLabelLabel(id self, SEL cmd) {
    Id label = PHHandsetDialerNameLabelView_nameAndLabelLabel.saved(self, cmd);
    msg::setTextColor(label, palette(self).text);
    return label;
}

// The keys' images in the text colour; cls is the class the message went to.
Id keyImageWhite(id cls, SEL cmd, int character, bool highlighted, bool whiteVersion) {
    // The flags are passed on unchanged, so the app still picks the image. They do not affect the
    // final colour, which is the text colour even for the white version.
    Id image = TPNumberPadLightStyleButton_imageForCharacter_highlighted_whiteVersion.saved(cls, cmd, character,
                                                                                            highlighted, whiteVersion);
    return colour::colorWithColor(image, palette(cls).text);
}
// The three variants are replaced separately, so a key is coloured whichever one the app calls.
Id keyImageHighlighted(id cls, SEL cmd, int character, bool highlighted) {
    Id image = TPNumberPadLightStyleButton_imageForCharacter_highlighted.saved(cls, cmd, character, highlighted);
    return colour::colorWithColor(image, palette(cls).text);
}
Id keyImage(id cls, SEL cmd, int character) {
    Id image = TPNumberPadLightStyleButton_imageForCharacter.saved(cls, cmd, character);
    return colour::colorWithColor(image, palette(cls).text);
}

// The title in the text colour; the images of the button's own image views
// (direct subviews only) tinted with the primary colour darkened by 18.
void buttonLayoutSubviews(id self, SEL cmd) {
    TPButton_layoutSubviews.saved(self, cmd);
    msg::setTextColor(msg::titleLabel(self), palette(self).text);
    // Looked up once before the loop, as it is the same for every subview.
    rt::Class imageViewClass = kUIImageView.get(state(self));
    for (const Id& sub : msg::subviews(self)) {
        // Subclasses of the image view class pass this test too; other subviews keep their look.
        if (!msg::isKindOfClass(sub, imageViewClass)) continue;
        // On a later layout the image read here may be one already tinted. The colour is worked
        // out from the Palette and not from that image, so the darkening by 18 does not add up.
        msg::setImage(sub, colour::colorWithColor(msg::image(sub), colour::darken(palette(self).primary, 18)));
    }
}

// Leaves out the saved drawing on purpose of effect: the app's rounded rectangle is not painted
// and the view stays see-through.
void roundedRectDrawRect(id self, SEL, cg::CGRect) { msg::setBackgroundColor(self, ui::clearColor()); }

void abstractDialerDidMoveToSuperview(id self, SEL cmd) {
    PHAbstractDialerView_didMoveToSuperview.saved(self, cmd);
    msg::setBackgroundColor(self, palette(self).primary);
    // Full opacity keeps what lies behind from showing through the primary colour.
    msg::setAlpha(self, 1.0);
}

// Needs neither the object nor the Palette, and the app's own background is never consulted.
Id dialerBackgroundColor(id, SEL) { return ui::clearColor(); }

Id dialerDimmingView(id self, SEL cmd) {
    Id dimming = PHHandsetDialerView_dimmingView.saved(self, cmd);
    // Hidden and made fully transparent, so showing it again takes a change to both properties.
    msg::setHidden(dimming, true);
    msg::setAlpha(dimming, 0.0);
    return dimming;
}

void dialerDidMoveToSuperview(id self, SEL cmd) {
    PHHandsetDialerView_didMoveToSuperview.saved(self, cmd);
    // The selector is checked first, because sending a message that an object does not implement
    // raises an exception. Where the replacement above is installed, the fetch has already hidden
    // the view.
    if (msg::respondsToSelector(self, msg::dimmingView.sel())) msg::setHidden(msg::dimmingView(self), true);
}

// One body serves four getters. The method's signature leaves no room to say which Replacement was
// called, so it is a template parameter, and each instance calls the saved getter of its own row.
template <Replacement<rt::Id()>& Row>
Id blankView(id self, SEL cmd) {
    Id view = Row.saved(self, cmd);
    msg::setBackgroundColor(view, palette(self).primary);
    return view;
}

}  // namespace

// These objects join the functions to their methods; each function reaches the app's
// implementation through the saved member of its own object.
Replacement<void()> TPSuperBottomBarButton_didMoveToSuperview{bottomBarButtonDidMoveToSuperview};
Replacement<void()> PhoneRootView_layoutSubviews{rootViewLayoutSubviews};
Replacement<rt::Id()> TPRevealingRingView_colorInsideRing{ringColorInsideRing};
Replacement<void(rt::id)> TPRevealingRingView_setColorInsideRing{ringSetColorInsideRing};
Replacement<void()> PHHandsetDialerLCDView_layoutSubviews{lcdLayoutSubviews};
Replacement<rt::Id()> PHHandsetDialerLCDView_numberLabel{lcdNumberLabel};
Replacement<rt::Id()> PHHandsetDialerNameLabelView_nameAndLabelLabel{nameAndLabelLabel};
Replacement<rt::Id(int, bool, bool)> TPNumberPadLightStyleButton_imageForCharacter_highlighted_whiteVersion{
    keyImageWhite};
Replacement<rt::Id(int, bool)> TPNumberPadLightStyleButton_imageForCharacter_highlighted{keyImageHighlighted};
Replacement<rt::Id(int)> TPNumberPadLightStyleButton_imageForCharacter{keyImage};
Replacement<void()> TPButton_layoutSubviews{buttonLayoutSubviews};
Replacement<void(cg::CGRect)> TPBackgroundRoundedRectView_drawRect{roundedRectDrawRect};
Replacement<void()> PHAbstractDialerView_didMoveToSuperview{abstractDialerDidMoveToSuperview};
Replacement<rt::Id()> PHHandsetDialerView_backgroundColor{dialerBackgroundColor};
Replacement<rt::Id()> PHHandsetDialerView_dimmingView{dialerDimmingView};
Replacement<void()> PHHandsetDialerView_didMoveToSuperview{dialerDidMoveToSuperview};
// The object appears in its own initializer, which works because the template needs only a
// reference to it, and the header has already declared it.
Replacement<rt::Id()> PHHandsetDialerView_topBlankView{blankView<PHHandsetDialerView_topBlankView>};
Replacement<rt::Id()> PHHandsetDialerView_bottomBlankView{blankView<PHHandsetDialerView_bottomBlankView>};
Replacement<rt::Id()> PHHandsetDialerView_rightBlankView{blankView<PHHandsetDialerView_rightBlankView>};
Replacement<rt::Id()> PHHandsetDialerView_leftBlankView{blankView<PHHandsetDialerView_leftBlankView>};

}  // namespace tintara
