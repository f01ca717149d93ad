#include "tweak/settings/palette.h"

#include "colour/colour_math.h"
#include "colour/colour_string.h"
#include "colour/image_ops.h"
#include "layout/device_layout.h"
#include "platform/applist/applist.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/files.h"
#include "platform/host/process.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/images/uiimage.h"
#include "tweak/core/state.h"
#include "tweak/settings/settings_store.h"

namespace tintara {

std::optional<std::string> overrideFilePath(const std::string& bundleIdentifier) {
    if (!layout::isSafeFileName(bundleIdentifier)) return std::nullopt;
    return layout::overrideFilePath(bundleIdentifier);
}

namespace {

// Where a process's colour keys are read from: its OverrideFile when one
// exists (read once), else the SettingsStore.
struct ColourSource {
    std::optional<ns::Dict> overrideFile;
    bool fromOverride = false;
};

ColourSource colourSource(const ns::Str& bundle) {
    ColourSource src;
    std::optional<std::string> path = bundle ? overrideFilePath(*bundle) : std::nullopt;
    if (path && ns::fileExistsAtPath(*path)) {
        src.overrideFile = ns::dictionaryWithContentsOfFile(*path);
        src.fromOverride = true;
    }
    return src;
}

ColourLookup lookUp(const State& st, const ColourSource& src, const std::string& key) {
    const ns::Dict* source = nullptr;
    if (src.fromOverride)
        source = src.overrideFile ? &*src.overrideFile : nullptr;
    else if (st.settings)
        source = &*st.settings;
    const ns::Value* value = ns::objectForKey(source, key);
    // A value that is not a string cannot be read as a colour value string.
    const std::string& text = value && value->string() ? *value->string() : std::string(kDefaultColourValue);
    return ColourLookup{colour::colorFromValueString(text), src.fromOverride};
}

}  // namespace

ColourLookup colorForKey(const std::string& key, const ns::Str& bundleIdentifier) {
    ns::Str bundle = bundleIdentifier ? bundleIdentifier : ns::mainBundleIdentifier();
    return lookUp(state(), colourSource(bundle), key);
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

// The colour of key: the app's icon colour when icon colours are on and the
// process has no OverrideFile, else the colour read for key. The one reading
// serves both uses (colours are immutable).
rt::Id chosen(const State& st, const ColourSource& src, const std::string& key, const ns::Str& id,
              bool fromOverride) {
    rt::Id read = lookUp(st, src, key).colour;
    rt::Id c = iconColorForApp(id, read);
    if (!c || fromOverride) c = read;
    return c;
}

}  // namespace

// The OverrideFile is looked for and read once for the three keys.
void resolvePalette() {
    State& st = state();
    const ns::Str& id = ns::mainBundleIdentifier();
    const ColourSource src = colourSource(id);
    bool flag = src.fromOverride;
    st.palette.text = chosen(st, src, "text", id, flag);
    st.palette.primary = colour::validateColor(chosen(st, src, "primary", id, flag));
    st.palette.secondary = colour::validateColor(chosen(st, src, "secondary", id, flag));
}

}  // namespace tintara
