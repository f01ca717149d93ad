#include "tweak/settings/palette.h"

#include "colour/colour_math.h"
#include "colour/colour_string.h"
#include "colour/image_ops.h"
#include "platform/foundation/bundle.h"
#include "platform/applist/applist.h"
#include "platform/foundation/files.h"
#include "platform/host/process.h"
#include "platform/uikit/uicolor.h"
#include "platform/uikit/uiimage.h"
#include "tweak/settings/settings_store.h"
#include "tweak/core/state.h"

namespace tintara {

std::optional<std::string> overrideFilePath(const std::string& bundleIdentifier) {
    if (bundleIdentifier.find('/') != std::string::npos || bundleIdentifier == "." || bundleIdentifier == "..")
        return std::nullopt;
    return std::string(kOverridesDirectory) + "/" + bundleIdentifier + ".plist";
}

ColourLookup colorForKey(const std::string& key, const ns::Str& bundleIdentifier) {
    State& st = state();
    ns::Str bundle = bundleIdentifier ? bundleIdentifier : ns::mainBundleIdentifier();
    std::optional<std::string> path = bundle ? overrideFilePath(*bundle) : std::nullopt;

    std::optional<ns::Dict> overrideFile;
    const ns::Dict* source = nullptr;
    bool fromOverride = false;
    if (path && ns::fileExistsAtPath(*path)) {
        overrideFile = ns::dictionaryWithContentsOfFile(*path);
        source = overrideFile ? &*overrideFile : nullptr;
        fromOverride = true;
    } else if (st.settings) {
        source = &*st.settings;
    }
    const ns::Value* value = ns::objectForKey(source, key);
    // A value that is not a string cannot be read as a colour value string.
    const std::string& text = value && value->string() ? *value->string() : std::string(kDefaultColourValue);
    return ColourLookup{colour::colorFromValueString(text), fromOverride};
}

rt::Id iconColorForApp(const ns::Str& bundleIdentifier, rt::id color) {
    State& st = state();
    if (st.isSpringBoard || ns::intValue(setting(st, "iconColorStyle")) == 0) return nullptr;
    rt::Id list = msg::sharedApplicationList(rt::objc_getClass("ALApplicationList"));
    if (!list || !bundleIdentifier) return nullptr;
    rt::Id icon = msg::iconOfSize_forDisplayIdentifier(list, applist::ALApplicationIconSizeLarge, bundleIdentifier);
    if (!icon) return nullptr;

    // The JPEG round trip drops the icon's transparency before averaging.
    rt::Id opaque = ui::imageWithData(ui::UIImageJPEGRepresentation(icon, 1.0));
    rt::Id average = colour::averageColor(opaque);
    double h = 0, s = 0, b = 0, a = 0;
    rt::Id c1 = msg::getHue_saturation_brightness_alpha(average, &h, &s, &b, &a)
                    ? ui::hsba(h, s * kIconSaturationFactor, b, a)
                    : ui::grayColor();
    return ui::hsba(colour::getHue(c1), colour::getSat(color), colour::getBri(color), 1.0);
}

namespace {

rt::Id chosen(const std::string& key, const ns::Str& id, bool fromOverride) {
    rt::Id c = iconColorForApp(id, colorForKey(key).colour);
    if (!c || fromOverride) c = colorForKey(key).colour;
    return c;
}

}  // namespace

void resolvePalette() {
    State& st = state();
    const ns::Str& id = ns::mainBundleIdentifier();
    bool flag = colorForKey("text").fromOverride;
    st.palette.text = chosen("text", id, flag);
    st.palette.primary = colour::validateColor(chosen("primary", id, flag));
    st.palette.secondary = colour::validateColor(chosen("secondary", id, flag));
}

}  // namespace tintara
