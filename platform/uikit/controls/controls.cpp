/*
 * Gives the control classes their behaviour by binding messages to small functions that read and
 * write each object's typed storage. The control state is not stored but computed from three
 * flags, and it then serves as the key into the maps of images and colours. A button also pushes
 * the image found that way into its image view, so a change to its flags or its images has to end
 * in a refresh. Background images, title colours and the slider's images are only looked up when
 * asked for.
 */
#include "platform/uikit/controls/controls.h"

#include <algorithm>

#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"

namespace ui {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

// The value for exactly this state, else (when asked) the one for Normal.
Id lookup(const PerState& values, long state, bool fallBackToNormal) {
    // The match is on the whole state, not bit by bit. With images for Normal (0) and Highlighted
    // (1), a control that is highlighted and selected has state 1 | 4 = 5, finds no entry and gets
    // the Normal image, not the highlighted one.
    if (auto it = values.find(state); it != values.end()) return it->second;
    if (!fallBackToNormal) return {};
    auto normal = values.find(UIControlStateNormal);
    return normal == values.end() ? Id() : normal->second;
}

// A nil value removes the entry instead of storing nil. A stored nil would count as a match in
// lookup and hide the Normal state's value.
void store(PerState& values, id value, long state) {
    if (value)
        values[state] = value;
    else
        values.erase(state);
}

// These accessors give typed access to an object's storage. Since the button, switch and slider
// storages derive from UIControlStorage, control() serves them too, which lets controlState work
// on any of the four classes.
UIControlStorage& control(id self) { return rt::as<UIControlStorage>(self); }
UIButtonStorage& button(id self) { return rt::as<UIButtonStorage>(self); }
UISwitchStorage& uiswitch(id self) { return rt::as<UISwitchStorage>(self); }
UISliderStorage& slider(id self) { return rt::as<UISliderStorage>(self); }

// Builds the state from the flags, with enabled inverted: a new control answers 0 (Normal), and
// one that is disabled and selected answers 2 | 4 = 6.
long controlState(id self) {
    const UIControlStorage& s = control(self);
    return (s.highlighted ? UIControlStateHighlighted : 0) | (s.enabled ? 0 : UIControlStateDisabled) |
           (s.selected ? UIControlStateSelected : 0);
}

// --- UIButton -----------------------------------------------------------------

// Per-state lookups fall back to the Normal state's value, as the platform's do.
Id buttonImage(id self) { return lookup(button(self).images, controlState(self), true); }

// The image view shows the image of the current state.
void showCurrentImage(id self) { msg::setImage(button(self).imageView, buttonImage(self)); }

// The superclass initialiser runs first, and its answer is used from then on in place of self. If
// that answer has no button storage it is returned as it is, without subviews.
Id buttonInitWithFrame(id self, SEL, cg::CGRect frame) {
    Id me = callSuper(self, "UIButton", msg::initWithFrame, frame);
    auto* s = rt::asOrNull<UIButtonStorage>(me.get());
    if (!s) return me;
    rt::Runtime& rt = rt::runtimeOf(me);
    // Both parts start with an empty frame; nothing here sizes them. The image view is added
    // first, so the title label lies in front of it.
    s->imageView = msg::initWithFrame(msg::alloc(rt.lookUpClass("UIImageView")), cg::CGRectZero);
    s->titleLabel = msg::initWithFrame(msg::alloc(rt.lookUpClass("UILabel")), cg::CGRectZero);
    msg::addSubview(me, s->imageView);
    msg::addSubview(me, s->titleLabel);
    return me;
}

// The receiver is the class the message was sent to, so a subclass makes an instance of itself.
// Going through initWithFrame: also creates the image view and label, which showCurrentImage
// relies on. The type can be written only afterwards, once the storage exists.
Id buttonWithType(id cls, SEL, long type) {
    Id b = msg::initWithFrame(msg::alloc(cls), cg::CGRectZero);
    if (auto* s = rt::asOrNull<UIButtonStorage>(b.get())) s->buttonType = type;
    return b;
}

// Setters of the state bits; the button's own versions also refresh what it shows.
template <bool UIControlStorage::*Field>
void setStateBit(id self, SEL, bool on) {
    // The flag is chosen at compile time by the member pointer, so one template serves enabled,
    // selected and highlighted. It only stores the flag; state picks up the change the next time
    // it is asked.
    control(self).*Field = on;
}
// The template argument is the message itself, so the same setter that is registered for UIButton
// is the one passed on to the superclass.
template <const rt::Message<void(bool)>& Setter>
void setButtonStateBit(id self, SEL, bool on) {
    // The superclass must store the flag before the refresh, because showCurrentImage computes the
    // state from the flags. In the other order the button would keep showing the image of its
    // previous state.
    callSuper(self, "UIButton", Setter, on);
    showCurrentImage(self);
}

// --- UISwitch -------------------------------------------------------------------

Id switchTintColor(id self, SEL) {
    // Setting nil clears the switch's own tint, so this test fails and the superclass answers
    // again.
    if (Id own = uiswitch(self).tintColor) return own;
    return callSuper(self, "UISwitch", msg::tintColor);
}

// --- UISlider -------------------------------------------------------------------

void setSliderValue(id self, SEL, float v) {
    UISliderStorage& s = slider(self);
    // The upper bound is raised to the minimum when the two are crossed, because std::clamp is
    // undefined for a low bound above the high one. With minimum 5 and maximum 1, any ordinary
    // number becomes 5. The limits are those in force at the call: with the default range 0 to 1,
    // setting 50 before raising the maximum to 100 stores 1.
    s.value = std::clamp(v, s.minimumValue, std::max(s.minimumValue, s.maximumValue));
}

}  // namespace

// UIControl is registered first, as the three other classes name it as their superclass. They
// inherit state and the flag getters from it, so these have one implementation.
void registerControlClasses(rt::Runtime& rt) {
    rt::ClassBuilder::withStorage<UIControlStorage>(rt, "UIControl", "UIView")
        .method(msg::state, [](id self, SEL) { return controlState(self); })
        .method(msg::isEnabled, [](id self, SEL) { return control(self).enabled; })
        .method(msg::setEnabled, setStateBit<&UIControlStorage::enabled>)
        .method(msg::isSelected, [](id self, SEL) { return control(self).selected; })
        .method(msg::setSelected, setStateBit<&UIControlStorage::selected>)
        .method(msg::isHighlighted, [](id self, SEL) { return control(self).highlighted; })
        .method(msg::setHighlighted, setStateBit<&UIControlStorage::highlighted>);

    // The three flag setters replace UIControl's under the same messages in order to add the image
    // refresh. The per-state getters here fall back to Normal, so imageForState: can answer an
    // image that was never set for the state asked.
    rt::ClassBuilder::withStorage<UIButtonStorage>(rt, "UIButton", "UIControl")
        .classMethod(msg::buttonWithType, buttonWithType)
        .method(msg::initWithFrame, buttonInitWithFrame)
        .method(msg::buttonType, [](id self, SEL) { return button(self).buttonType; })
        .method(msg::setEnabled, setButtonStateBit<msg::setEnabled>)
        .method(msg::setSelected, setButtonStateBit<msg::setSelected>)
        .method(msg::setHighlighted, setButtonStateBit<msg::setHighlighted>)
        .method(msg::setImage_forState,
                [](id self, SEL, id image, long state) {
                    // The refresh follows whichever state was changed, because a new Normal image
                    // may be the one shown through the fallback, and removing an image can bring
                    // the Normal one back.
                    store(button(self).images, image, state);
                    showCurrentImage(self);
                })
        .method(msg::imageForState, [](id self, SEL, long state) { return lookup(button(self).images, state, true); })
        .method(msg::setBackgroundImage_forState,
                [](id self, SEL, id image, long state) { store(button(self).backgroundImages, image, state); })
        .method(msg::backgroundImageForState,
                [](id self, SEL, long state) { return lookup(button(self).backgroundImages, state, true); })
        .method(msg::setTitleColor_forState,
                [](id self, SEL, id colour, long state) { store(button(self).titleColors, colour, state); })
        .method(msg::titleColorForState,
                [](id self, SEL, long state) { return lookup(button(self).titleColors, state, true); })
        .method(msg::currentImage, [](id self, SEL) { return buttonImage(self); })
        .method(msg::currentBackgroundImage,
                [](id self, SEL) { return lookup(button(self).backgroundImages, controlState(self), true); })
        .method(msg::currentTitleColor,
                [](id self, SEL) { return lookup(button(self).titleColors, controlState(self), true); })
        .method(msg::titleLabel, [](id self, SEL) { return button(self).titleLabel; })
        .method(msg::imageView, [](id self, SEL) { return button(self).imageView; });

    // The on flag is separate from the control's flags, so turning a switch on does not change
    // what state answers.
    rt::ClassBuilder::withStorage<UISwitchStorage>(rt, "UISwitch", "UIControl")
        // The device's switch keeps its own tint (the outline when off) in tintColor
        // and setTintColor: of its own: a replacement of them on UISwitch saves these,
        // never UIView's, and a tint set on a switch is not UIView's stored tint. With
        // none set the getter answers UIView's (inherited) tint.
        .method(msg::tintColor, switchTintColor)
        .method(msg::setTintColor, [](id self, SEL, id c) { uiswitch(self).tintColor = c; })
        .method(msg::isOn, [](id self, SEL) { return uiswitch(self).on; })
        .method(msg::setOn, [](id self, SEL, bool on) { uiswitch(self).on = on; })
        .method(msg::onTintColor, [](id self, SEL) { return uiswitch(self).onTintColor; })
        .method(msg::setOnTintColor, [](id self, SEL, id c) { uiswitch(self).onTintColor = c; })
        .method(msg::thumbTintColor, [](id self, SEL) { return uiswitch(self).thumbTintColor; })
        .method(msg::setThumbTintColor, [](id self, SEL, id c) { uiswitch(self).thumbTintColor = c; });

    // Per-state track and thumb images answer exactly what was set for that state
    // (nil when nothing was); the current ones fall back to the Normal state's.
    rt::ClassBuilder::withStorage<UISliderStorage>(rt, "UISlider", "UIControl")
        .method(msg::value, [](id self, SEL) { return slider(self).value; })
        .method(msg::setValue, setSliderValue)
        .method(msg::minimumValue, [](id self, SEL) { return slider(self).minimumValue; })
        .method(msg::setMinimumValue, [](id self, SEL, float v) { slider(self).minimumValue = v; })
        .method(msg::maximumValue, [](id self, SEL) { return slider(self).maximumValue; })
        .method(msg::setMaximumValue, [](id self, SEL, float v) { slider(self).maximumValue = v; })
        .method(msg::minimumTrackTintColor, [](id self, SEL) { return slider(self).minimumTrackTintColor; })
        .method(msg::setMinimumTrackTintColor, [](id self, SEL, id c) { slider(self).minimumTrackTintColor = c; })
        .method(msg::maximumTrackTintColor, [](id self, SEL) { return slider(self).maximumTrackTintColor; })
        .method(msg::setMaximumTrackTintColor, [](id self, SEL, id c) { slider(self).maximumTrackTintColor = c; })
        .method(msg::thumbTintColor, [](id self, SEL) { return slider(self).thumbTintColor; })
        .method(msg::setThumbTintColor, [](id self, SEL, id c) { slider(self).thumbTintColor = c; })
        .method(msg::minimumValueImage, [](id self, SEL) { return slider(self).minimumValueImage; })
        .method(msg::setMinimumValueImage, [](id self, SEL, id i) { slider(self).minimumValueImage = i; })
        .method(msg::maximumValueImage, [](id self, SEL) { return slider(self).maximumValueImage; })
        .method(msg::setMaximumValueImage, [](id self, SEL, id i) { slider(self).maximumValueImage = i; })
        .method(msg::setMinimumTrackImage_forState,
                [](id self, SEL, id i, long state) { store(slider(self).minimumTrackImages, i, state); })
        .method(msg::minimumTrackImageForState,
                [](id self, SEL, long state) { return lookup(slider(self).minimumTrackImages, state, false); })
        .method(msg::setMaximumTrackImage_forState,
                [](id self, SEL, id i, long state) { store(slider(self).maximumTrackImages, i, state); })
        .method(msg::maximumTrackImageForState,
                [](id self, SEL, long state) { return lookup(slider(self).maximumTrackImages, state, false); })
        .method(msg::setThumbImage_forState,
                [](id self, SEL, id i, long state) { store(slider(self).thumbImages, i, state); })
        .method(msg::thumbImageForState,
                [](id self, SEL, long state) { return lookup(slider(self).thumbImages, state, false); })
        .method(msg::currentThumbImage,
                [](id self, SEL) { return lookup(slider(self).thumbImages, controlState(self), true); })
        .method(msg::currentMinimumTrackImage,
                [](id self, SEL) { return lookup(slider(self).minimumTrackImages, controlState(self), true); })
        .method(msg::currentMaximumTrackImage,
                [](id self, SEL) { return lookup(slider(self).maximumTrackImages, controlState(self), true); });
}

}  // namespace ui
