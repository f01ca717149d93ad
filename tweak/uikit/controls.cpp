#include "tweak/uikit/controls.h"

#include "colour/colour_math.h"
#include "colour/image_ops.h"
#include "platform/uikit/controls/messages.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/images/messages.h"
#include "platform/uikit/views/messages.h"
#include "tweak/core/derived_colours.h"

namespace tintara {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

// --- UISwitch -------------------------------------------------------------------

Id switchTint(const State& st) { return primaryShifted(st, 20, 20); }

void switchDidMoveToSuperview(id self, SEL cmd) {
    UISwitch_didMoveToSuperview.saved(self, cmd);
    const State& st = state(self);
    // The shift of 20 goes towards lighter when the primary colour wants light text and towards
    // darker otherwise, which keeps the tint apart from a primary background.
    msg::setTintColor(self, switchTint(st));
    msg::setOnTintColor(self, st.palette.secondary);
}

void switchSetOnTintColor(id self, SEL cmd, id) {
    UISwitch_setOnTintColor.saved(self, cmd, palette(self).secondary);
}

void switchSetTintColor(id self, SEL cmd, id) { UISwitch_setTintColor.saved(self, cmd, switchTint(state(self))); }

// --- UISlider -------------------------------------------------------------------

Id maximumTrackColour(const State& st) { return atAlpha(st.palette.secondary, kSliderMaximumTrackAlpha); }

void sliderDidMoveToSuperview(id self, SEL cmd) {
    UISlider_didMoveToSuperview.saved(self, cmd);
    const State& st = state(self);
    if (st.isSpringBoard) return;
    msg::setMinimumTrackTintColor(self, st.palette.secondary);
    msg::setMaximumTrackTintColor(self, maximumTrackColour(st));
}

void sliderSetMinimumTrackTintColor(id self, SEL cmd, id c) {
    const State& st = state(self);
    // Id(c) gives both arms of the conditional one type. In SpringBoard a null colour stays null;
    // elsewhere it becomes the secondary colour.
    UISlider_setMinimumTrackTintColor.saved(self, cmd, st.isSpringBoard ? Id(c) : st.palette.secondary);
}

void sliderSetMaximumTrackTintColor(id self, SEL cmd, id c) {
    const State& st = state(self);
    UISlider_setMaximumTrackTintColor.saved(self, cmd, st.isSpringBoard ? Id(c) : maximumTrackColour(st));
}

Id sliderMinimumValueImage(id self, SEL cmd) {
    // An image stored through the setter below is tinted already and is tinted once more here; one
    // that came from elsewhere gets its colour at this point.
    Id image = UISlider_minimumValueImage.saved(self, cmd);
    return sliderImageTint(state(self), image);
}

void sliderSetMinimumValueImage(id self, SEL cmd, id image) {
    UISlider_setMinimumValueImage.saved(self, cmd, sliderImageTint(state(self), image));
}

void sliderSetMinimumTrackImage(id self, SEL cmd, id image, long controlState) {
    UISlider_setMinimumTrackImage_forState.saved(self, cmd, sliderImageTint(state(self), image), controlState);
}

// --- UIButton -------------------------------------------------------------------

void buttonSetImage(id self, SEL cmd, id image, long controlState) {
    Id tinted = colour::colorWithColor(image, buttonStateColour(state(self), controlState));
    UIButton_setImage_forState.saved(self, cmd, tinted, controlState);
}

}  // namespace

Replacement<void()> UISwitch_didMoveToSuperview{switchDidMoveToSuperview};
Replacement<void(id)> UISwitch_setOnTintColor{switchSetOnTintColor};
Replacement<void(id)> UISwitch_setTintColor{switchSetTintColor};
Replacement<void()> UISlider_didMoveToSuperview{sliderDidMoveToSuperview};
Replacement<void(id)> UISlider_setMinimumTrackTintColor{sliderSetMinimumTrackTintColor};
Replacement<void(id)> UISlider_setMaximumTrackTintColor{sliderSetMaximumTrackTintColor};
Replacement<Id()> UISlider_minimumValueImage{sliderMinimumValueImage};
Replacement<void(id)> UISlider_setMinimumValueImage{sliderSetMinimumValueImage};
Replacement<void(id, long)> UISlider_setMinimumTrackImage_forState{sliderSetMinimumTrackImage};
Replacement<void(id, long)> UIButton_setImage_forState{buttonSetImage};

// Filling makes a new image, so the settings that matter for layout are read from the given image
// and put on the tinted one. UIImage is immutable: each call returns another image, which is why
// the result is assigned again at each step.
rt::Id sliderImageTint(const State& st, rt::id image) {
    // The cap insets are read before anything else, SpringBoard included.
    const cg::UIEdgeInsets capInsets = msg::capInsets(image);
    if (st.isSpringBoard) return Id(image);
    Id tinted = colour::colorWithColor(image, st.palette.secondary);
    tinted = msg::imageWithAlignmentRectInsets(tinted, msg::alignmentRectInsets(image));
    tinted = msg::imageWithRenderingMode(tinted, msg::renderingMode(image));
    return msg::resizableImageWithCapInsets(tinted, capInsets);
}

// The state is a bit mask but is compared as a whole value: selected and highlighted together are
// 4 + 1 = 5, match no case and give the plain secondary colour.
rt::Id buttonStateColour(const State& st, long controlState) {
    rt::id secondary = st.palette.secondary;
    switch (controlState) {
        case ui::UIControlStateSelected: return colour::darken(secondary, 10);
        case ui::UIControlStateHighlighted: return colour::lighten(secondary, 20);
        case ui::UIControlStateDisabled: {
            double h = 0, s = 0, b = 0, a = 0;
            // Only the saturation changes: 0.5 becomes about 0.4, with hue, brightness and alpha
            // kept. A colour that cannot be read as hue, saturation and brightness gives grey
            // instead.
            if (!msg::getHue_saturation_brightness_alpha(secondary, &h, &s, &b, &a)) return ui::grayColor();
            return msg::colorWithHue_saturation_brightness_alpha(ui::UIColorClass(), h, s * kDisabledSaturationFactor,
                                                                 b, a);
        }
        default: return Id(secondary);
    }
}

}  // namespace tintara
