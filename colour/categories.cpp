/*
 * Connects the plain colour, image, dictionary and directory functions to message selectors. Small
 * adapters take the receiver and an unused selector and pass the rest on, and addCategories
 * registers them with their type encodings on the classes of the current runtime. It has to run in
 * a process before these messages are sent there, which includes direct calls to
 * luminosityDifferenceWithColor or shouldUseLightText, since those send messages themselves.
 */
#include "colour/categories.h"

#include "colour/colour_math.h"
#include "colour/colour_string.h"
#include "colour/image_ops.h"
#include "platform/foundation/collections.h"
#include "platform/foundation/files.h"

namespace colour {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

// These handles hold names, not fixed classes. Each use resolves one for a given runtime or the
// current one, so several processes can share them.
const rt::CachedClass kUIColor{"UIColor"};
const rt::CachedClass kUIImage{"UIImage"};
const rt::CachedClass kNSMutableDictionary{"NSMutableDictionary"};
const rt::CachedClass kNSFileManager{"NSFileManager"};

double luminosityMethod(id self, SEL) { return luminosity(self); }
double luminosityDifferenceMethod(id self, SEL, id other) { return luminosityDifferenceWithColor(self, other); }
bool shouldUseLightTextMethod(id self, SEL) { return shouldUseLightText(self); }
Id darkenMethod(id self, SEL, double amount) { return darken(self, amount); }
Id lightenMethod(id self, SEL, double amount) { return lighten(self, amount); }

Id averageColorMethod(id self, SEL) { return averageColor(self); }
Id colorWithColorMethod(id self, SEL, id c) { return colorWithColor(self, c); }

// Sends objectForKey: and setObject:forKey: to the receiver, as the category
// method does, so subclasses' own storage takes part.
void setObjectIfNeededMethod(id self, SEL, ns::Value value, ns::Str key) {
    // The key is needed by both sends, so it is moved only in the second. A key that already has a
    // value leaves the dictionary untouched.
    if (!msg::objectForKey(self, key)) msg::setObject_forKey(self, std::move(value), std::move(key));
}

void createDirectoryIfNeededMethod(id, SEL, ns::Str path) {
    // A nil path is ignored here, because the helper takes a string view and cannot represent nil.
    if (path) createDirectoryIfNeededAtPath(*path);
}

}  // namespace

void addCategories() {
    rt::Runtime& runtime = rt::currentRuntime();
    if (rt::Class c = kUIColor.in(runtime)) {
        // The encoding lists the return type, then the receiver and the selector, then the
        // arguments: "d@:" returns a double and takes nothing more, and "d@:@" adds one object. It
        // must match the adapter's signature.
        rt::class_addMethod(c, msg::luminosity, luminosityMethod, "d@:");
        rt::class_addMethod(c, msg::luminosityDifferenceWithColor, luminosityDifferenceMethod, "d@:@");
        // The "c" is a signed char, the classic encoding of BOOL, although the adapter itself
        // returns a C++ bool.
        rt::class_addMethod(c, msg::shouldUseLightText, shouldUseLightTextMethod, "c@:");
        rt::class_addMethod(c, msg::darken, darkenMethod, "@@:d");
        rt::class_addMethod(c, msg::lighten, lightenMethod, "@@:d");
    }
    if (rt::Class c = kUIImage.in(runtime)) {
        rt::class_addMethod(c, msg::averageColor, averageColorMethod, "@@:");
        rt::class_addMethod(c, msg::colorWithColor, colorWithColorMethod, "@@:@");
    }
    // This class and the next belong to Foundation, not UIKit, so they are taken to be present and
    // looked up without a test.
    rt::class_addMethod(kNSMutableDictionary.in(runtime), msg::setObjectIfNeeded_forKey, setObjectIfNeededMethod,
                        "v@:@@");
    rt::class_addMethod(kNSFileManager.in(runtime), msg::createDirectoryIfNeededAtPath, createDirectoryIfNeededMethod,
                        "v@:@");
}

void setObjectIfNeeded(ns::Dict& dict, const std::string& key, ns::Value value) {
    // With a = 1 stored, setting a to 2 leaves 1, while setting b adds a new entry.
    if (!ns::objectForKey(dict, key)) dict.emplace(key, std::move(value));
}

void createDirectoryIfNeededAtPath(std::string_view devicePath) {
    Id manager = msg::defaultManager(kNSFileManager.get());
    // The view may not end in a null and does not own its text, so one owned string is made and
    // used for both sends.
    const ns::Str path{std::string(devicePath)};
    // With intermediates off, a path such as /a/b/c creates nothing when /a/b is missing. The null
    // error pointer means that the reason is not collected.
    if (!msg::fileExistsAtPath(manager, path))
        msg::createDirectoryAtPath_withIntermediateDirectories_attributes_error(manager, path, false, nullptr, nullptr);
}

// The receiver is ignored, so any class given this method returns the same colour for the same
// text.
Id colorFromHexClassMethod(id, SEL, ns::Str text) { return classColorFromHex(text); }

}  // namespace colour
