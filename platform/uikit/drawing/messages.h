// The messages of UIColor.
#pragma once

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"
#include "platform/uikit/drawing/geometry.h"

namespace msg {
using rt::Id;
using rt::id;
using rt::Message;

// Class methods.
inline const Message<Id(double, double, double, double)> colorWithRed_green_blue_alpha{"colorWithRed:green:blue:alpha:"};
// Hue is in turns, not degrees, so 0.5 is cyan and 1.25 converts to the same colour as 0.25.
inline const Message<Id(double, double, double, double)> colorWithHue_saturation_brightness_alpha{
    "colorWithHue:saturation:brightness:alpha:"};
inline const Message<Id(double, double)> colorWithWhite_alpha{"colorWithWhite:alpha:"};
inline const Message<Id(id)> colorWithPatternImage{"colorWithPatternImage:"};
inline const Message<Id()> clearColor{"clearColor"};
inline const Message<Id()> whiteColor{"whiteColor"};
inline const Message<Id()> blackColor{"blackColor"};
inline const Message<Id()> grayColor{"grayColor"};
inline const Message<Id()> lightGrayColor{"lightGrayColor"};
inline const Message<Id()> darkGrayColor{"darkGrayColor"};
// Instance methods.
inline const Message<Id(double)> colorWithAlphaComponent{"colorWithAlphaComponent:"};
// The arguments are out pointers, and a null one is skipped. Check the answer before using the
// values: on false none of them has been written.
inline const Message<bool(double*, double*, double*, double*)> getRed_green_blue_alpha{"getRed:green:blue:alpha:"};
inline const Message<bool(double*, double*, double*, double*)> getHue_saturation_brightness_alpha{
    "getHue:saturation:brightness:alpha:"};
// Does not convert: an RGB colour of 0.5, 0.5, 0.5 answers false although it is grey, and only one
// built in the greyscale form answers true.
inline const Message<bool(double*, double*)> getWhite_alpha{"getWhite:alpha:"};
inline const Message<cg::CGColorRef()> CGColor{"CGColor"};

}  // namespace msg
