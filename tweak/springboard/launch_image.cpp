#include "tweak/springboard/launch_image.h"

#include "colour/colour_math.h"
#include "platform/springboard/springboard.h"
#include "platform/uikit/drawing/cgcontext.h"
#include "platform/uikit/drawing/messages.h"
#include "tweak/core/state.h"
#include "tweak/settings/palette.h"
#include "tweak/settings/settings_store.h"

namespace tintara {

namespace {

// The colour this app gets: its OverrideFile's primary, else the icon-derived
// colour, else the main settings' primary.
rt::Id launchColour(const std::string& app) {
    // The "text" key serves as the probe for an override: its answer decides below whether the
    // icon colour may be used.
    bool fromOverride = colorForKey("text", app).fromOverride;
    // The primary colour passed in supplies saturation and brightness, and the icon supplies the
    // hue.
    rt::Id c = iconColorForApp(app, colorForKey("primary", app).colour);
    if (!c || fromOverride) c = colorForKey("primary", app).colour;
    return c;
}

rt::Id defaultPNG(rt::id self, rt::SEL cmd, rt::id screen, long launchingOrientation, long orientation) {
    // The saved implementation runs first, so its image is ready for each early return below.
    rt::Id own = SBApplication_defaultPNG.saved(self, cmd, screen, launchingOrientation, orientation);

    State& st = state(self);
    // The settings are read on the first call that finds none; later calls use the stored copy.
    if (!st.settings) st.settings = loadSettings();
    bool enabled = ns::boolValue(setting(st, "enabled"));
    bool colourSplash = ns::boolValue(setting(st, "colorSplashScreens"));

    ns::Str app = msg::displayIdentifier(self);
    if (!app) return own;
    // An app without such a key gives null here and counts as not disabled.
    const ns::Value* disabledValue = setting(st, kDisabledAppPrefix + *app);
    bool disabled = disabledValue && ns::boolValue(disabledValue);
    if (disabled || !enabled || !colourSplash) return own;

    rt::Id fill = colour::validateColor(launchColour(*app));

    // One pixel is enough for a plain fill. The begin call must be matched by the end call below,
    // and the image must be taken in between, while the context is still current.
    cg::UIGraphicsBeginImageContext(cg::CGSize{1, 1});
    cg::CGContextSetFillColorWithColor(cg::UIGraphicsGetCurrentContext(), msg::CGColor(fill));
    cg::CGContextFillRect(cg::UIGraphicsGetCurrentContext(), cg::CGRectMake(0, 0, 1, 1));
    rt::Id image = cg::UIGraphicsGetImageFromCurrentImageContext();
    cg::UIGraphicsEndImageContext();
    return image;
}

}  // namespace

// The hook body calls the saved implementation through this same object, so the two depend on each
// other.
Replacement<rt::Id(rt::id, long, long)> SBApplication_defaultPNG{defaultPNG};

}  // namespace tintara
