#include "tweak/uikit/alerts.h"

#include "colour/colour_math.h"
#include "platform/uikit/text/messages.h"
#include "platform/uikit/views/messages.h"
#include "tweak/core/derived_colours.h"
#include "tweak/core/state.h"

namespace tintara {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

// --- action sheets ----------------------------------------------------------------

void actionSheetSetTintColor(id self, SEL cmd, id) { UIActionSheet_setTintColor.saved(self, cmd, palette(self).secondary); }

// The tint sent after layout goes through the replaced setter above, which puts in secondary
// whatever it is given, so both routes end on one colour.
void actionSheetLayoutSubviews(id self, SEL cmd) {
    UIActionSheet_layoutSubviews.saved(self, cmd);
    msg::setTintColor(self, palette(self).secondary);
}

void sheetContentLayoutSubviews(id self, SEL cmd) {
    UIModalItemActionSheetContentView_layoutSubviews.saved(self, cmd);
    // A sheet without an effect view skips only the blur tint; the background below is still set.
    if (Id effect = rt::ivarObject(self, "_effectView"))
        applyBackdropColourTint(effect, palette(self).primary, kActionSheetBlurTintAlpha);
    msg::setBackgroundColor(self, palette(self).primary);
}

void sheetContentWillDisplayCell(id self, SEL cmd, id table, id cell, id indexPath) {
    UIModalItemActionSheetContentView_tableView_willDisplayCell.saved(self, cmd, table, cell, indexPath);
    msg::setBackgroundColor(cell, palette(self).primary);
}

// --- alerts ---------------------------------------------------------------------------

void alertContentLayoutSubviews(id self, SEL cmd) {
    UIModalItemAlertContentView_layoutSubviews.saved(self, cmd);
    msg::setBackgroundColor(rt::ivarObject(self, "_2ButtonsSeparators"), palette(self).secondary);
}

void alertButtonLayoutSubviews(id self, SEL cmd) {
    UIAlertButton_layoutSubviews.saved(self, cmd);
    // Darkened afresh from the palette's secondary at each layout, so repeated layouts do not make
    // the title progressively darker.
    msg::setTextColor(msg::titleLabel(self), colour::darken(palette(self).secondary, kAlertButtonTitleDarken));
}

// The platform draws its gradient between two equal opaque primary colours,
// which makes a flat fill; the colours passed in are not used.
Id alertBackgroundGradientImage(id self, SEL cmd, cg::CGSize size, id, id) {
    // Alpha is forced to 1.0 in case primary is translucent. Both colours must stay equal, or a
    // visible gradient returns.
    Id inner = atAlpha(palette(self).primary, 1.0);
    Id outer = atAlpha(palette(self).primary, 1.0);
    return UIModalItemAlertBackgroundView_gradientImage.saved(self, cmd, size, inner, outer);
}

// The text-field frame picture is removed three ways.
Id fieldBackgroundImage(id, SEL) { return {}; }

// The original still runs, with null in place of the picture, so that one stored earlier is
// cleared as well.
void fieldBackgroundSetImage(id self, SEL cmd, id) { UIModalItemTextFiledBGView_setImage.saved(self, cmd, nullptr); }

// Catches a picture the view got without the setter, by clearing it when the view's superview
// changes.
void fieldBackgroundDidMoveToSuperview(id self, SEL cmd) {
    UIModalItemTextFiledBGView_didMoveToSuperview.saved(self, cmd);
    msg::setImage(self, nullptr);
}

// --- the content view's labels and fields ------------------------------------------------

// Getters send their part the row's colour at every call; setters send it to
// the new part before storing it.
// Which of the Palette's colours a part takes.
using ColourOf = rt::Id Palette::*;

// The Replacement is a template argument so that each instantiation is its own plain function,
// bound to one saved getter and one colour. With messageLabel and &Palette::text it fetches the
// label through saved, sends it the text colour and returns the same label.
template <Replacement<rt::Id()>& Getter, ColourOf Colour>
Id partGetter(id self, SEL cmd) {
    Id part = Getter.saved(self, cmd);
    msg::setTextColor(part, palette(self).*Colour);
    return part;
}

template <Replacement<void(rt::id)>& Setter, ColourOf Colour>
void partSetter(id self, SEL cmd, id part) {
    msg::setTextColor(part, palette(self).*Colour);
    Setter.saved(self, cmd, part);
}

// --- share sheet ------------------------------------------------------------------------------

void groupListViewDidLayoutSubviews(id self, SEL cmd) {
    UIActivityGroupListViewController_viewDidLayoutSubviews.saved(self, cmd);
    applyBackdropColourTint(msg::backdropView(self), palette(self).primary, kActivityGroupListBlurTintAlpha);
}

}  // namespace

Replacement<void(rt::id)> UIActionSheet_setTintColor{actionSheetSetTintColor};
Replacement<void()> UIActionSheet_layoutSubviews{actionSheetLayoutSubviews};
Replacement<void()> UIModalItemActionSheetContentView_layoutSubviews{sheetContentLayoutSubviews};
Replacement<void(rt::id, rt::id, rt::id)> UIModalItemActionSheetContentView_tableView_willDisplayCell{
    sheetContentWillDisplayCell};
Replacement<void()> UIModalItemAlertContentView_layoutSubviews{alertContentLayoutSubviews};
Replacement<void()> UIAlertButton_layoutSubviews{alertButtonLayoutSubviews};

// The object names itself in its own initialiser. That works because alerts.h has declared it and
// the template takes only a reference, reading saved when the getter is called.
Replacement<rt::Id()> UIModalItemContentView_messageLabel{partGetter<UIModalItemContentView_messageLabel, &Palette::text>};
Replacement<void(rt::id)> UIModalItemContentView_setMessageLabel{
    partSetter<UIModalItemContentView_setMessageLabel, &Palette::text>};
Replacement<rt::Id()> UIModalItemContentView_subtitleLabel{partGetter<UIModalItemContentView_subtitleLabel, &Palette::text>};
Replacement<void(rt::id)> UIModalItemContentView_setSubtitleLabel{
    partSetter<UIModalItemContentView_setSubtitleLabel, &Palette::text>};
// Getter and setter of a part must name the same colour, or the part would change colour when next
// asked for.
Replacement<rt::Id()> UIModalItemContentView_titleLabel{partGetter<UIModalItemContentView_titleLabel, &Palette::secondary>};
Replacement<void(rt::id)> UIModalItemContentView_setTitleLabel{
    partSetter<UIModalItemContentView_setTitleLabel, &Palette::secondary>};
Replacement<rt::Id()> UIModalItemContentView_passwordTextField{
    partGetter<UIModalItemContentView_passwordTextField, &Palette::text>};
Replacement<void(rt::id)> UIModalItemContentView_setPasswordTextField{
    partSetter<UIModalItemContentView_setPasswordTextField, &Palette::text>};
Replacement<rt::Id()> UIModalItemContentView_loginTextField{partGetter<UIModalItemContentView_loginTextField, &Palette::text>};
Replacement<void(rt::id)> UIModalItemContentView_setLoginTextField{
    partSetter<UIModalItemContentView_setLoginTextField, &Palette::text>};

Replacement<rt::Id(cg::CGSize, rt::id, rt::id)> UIModalItemAlertBackgroundView_gradientImage{
    alertBackgroundGradientImage};
Replacement<rt::Id()> UIModalItemTextFiledBGView_image{fieldBackgroundImage};
Replacement<void(rt::id)> UIModalItemTextFiledBGView_setImage{fieldBackgroundSetImage};
Replacement<void()> UIModalItemTextFiledBGView_didMoveToSuperview{fieldBackgroundDidMoveToSuperview};
Replacement<void()> UIActivityGroupListViewController_viewDidLayoutSubviews{groupListViewDidLayoutSubviews};

}  // namespace tintara
