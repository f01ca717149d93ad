// The categories both deliverables add to platform classes: Tintara_EXT on
// UIColor (luminosity, luminosityDifferenceWithColor:, shouldUseLightText,
// darken:, lighten:) and on UIImage (averageColor, colorWithColor:), and
// Tintara on NSMutableDictionary (setObjectIfNeeded:forKey:) and NSFileManager
// (createDirectoryIfNeededAtPath:). The methods run the functions of
// colour_math.h and image_ops.h and the helpers below, so a send reaches the
// same code as a direct call; where a body uses another of these methods it
// sends it, so a replacement of, say, luminosity takes part in
// shouldUseLightText.
#pragma once

#include <string>
#include <string_view>

#include "platform/foundation/strings.h"
#include "platform/foundation/value.h"
#include "platform/runtime/runtime.h"

namespace msg {
// Tintara_EXT on UIColor.
inline const rt::Message<double()> luminosity{"luminosity"};
inline const rt::Message<double(rt::id)> luminosityDifferenceWithColor{"luminosityDifferenceWithColor:"};
inline const rt::Message<bool()> shouldUseLightText{"shouldUseLightText"};
inline const rt::Message<rt::Id(double)> darken{"darken:"};
inline const rt::Message<rt::Id(double)> lighten{"lighten:"};
// Tintara_EXT on UIImage.
inline const rt::Message<rt::Id()> averageColor{"averageColor"};
inline const rt::Message<rt::Id(rt::id)> colorWithColor{"colorWithColor:"};
// Tintara on NSMutableDictionary and NSFileManager.
inline const rt::Message<void(ns::Value, ns::Str)> setObjectIfNeeded_forKey{"setObjectIfNeeded:forKey:"};
inline const rt::Message<void(ns::Str)> createDirectoryIfNeededAtPath{"createDirectoryIfNeededAtPath:"};
// The class method colorFromHex: of the settings bundle's header and colour cells.
inline const rt::Message<rt::Id(ns::Str)> colorFromHex{"colorFromHex:"};
}  // namespace msg

namespace colour {

// Adds the four categories to the classes of the current process, as loading
// either deliverable does. A class that is absent (UIColor and UIImage in a
// process without UIKit) gets nothing; a method the class already has of its
// own is kept, so adding twice changes nothing.
void addCategories();

// setObjectIfNeeded:forKey: on a dictionary value: stores value under key only
// when the key has no value yet.
void setObjectIfNeeded(ns::Dict& dict, const std::string& key, ns::Value value);

// createDirectoryIfNeededAtPath: sent to NSFileManager's defaultManager (never
// the receiver): when fileExistsAtPath: answers NO, creates the one directory
// without intermediates; a failure is ignored.
void createDirectoryIfNeededAtPath(std::string_view devicePath);

// The implementation of +colorFromHex: for the settings bundle's cell classes
// (classColorFromHex of colour_string.h), to be given to their class builders.
rt::Id colorFromHexClassMethod(rt::id cls, rt::SEL cmd, ns::Str text);

}  // namespace colour
