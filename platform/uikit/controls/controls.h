// Controls: UIControl with its state, UIButton (per-state images, background
// images and title colours), UISwitch and UISlider.
#pragma once

#include <map>

#include "platform/uikit/controls/messages.h"
#include "platform/uikit/views/view.h"

namespace ui {

// Values kept per control state.
using PerState = std::map<long, rt::Id>;

struct UIControlStorage : UIViewStorage {
    bool enabled = true;
    bool selected = false;
    bool highlighted = false;
};

struct UIButtonStorage : UIControlStorage {
    long buttonType = UIButtonTypeCustom;
    PerState images;
    PerState backgroundImages;
    PerState titleColors;
    rt::Id titleLabel;  // a UILabel subview
    rt::Id imageView;   // a UIImageView subview showing the current image
};

struct UISwitchStorage : UIControlStorage {
    bool on = false;
    rt::Id tintColor;  // the switch's own, apart from UIView's
    rt::Id onTintColor;
    rt::Id thumbTintColor;
};

struct UISliderStorage : UIControlStorage {
    float value = 0, minimumValue = 0, maximumValue = 1;
    rt::Id minimumTrackTintColor;
    rt::Id maximumTrackTintColor;
    rt::Id thumbTintColor;
    rt::Id minimumValueImage;
    rt::Id maximumValueImage;
    PerState minimumTrackImages;
    PerState maximumTrackImages;
    PerState thumbImages;
};

}  // namespace ui

namespace ui {

// Registers UIControl, UIButton, UISwitch and UISlider.
void registerControlClasses(rt::Runtime& rt);

}  // namespace ui
