#include "tweak/uikit/keyboard.h"

#include "platform/foundation/value.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/text/messages.h"
#include "platform/uikit/views/messages.h"
#include "tweak/core/derived_colours.h"

namespace tintara {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

const ClassRef kUINavigationBar{"UINavigationBar"};
const ClassRef kUITabBar{"UITabBar"};

Id keyboardInitWithFrame(id self, SEL cmd, cg::CGRect frame) {
    Id keyboard = UIKeyboard_initWithFrame.saved(self, cmd, frame);
    const State& st = state(self);
    // This is tested once per keyboard: turning the switch on later does not give an existing one
    // this background.
    if (colourKeyboard(st)) {
        // A view marked opaque promises to fill its bounds with solid pixels, which a background
        // at alpha 0.7 does not do.
        msg::setOpaque(keyboard, false);
        msg::setBackgroundColor(keyboard, atAlpha(st.palette.primary, kKeyboardBackgroundAlpha));
    }
    return keyboard;
}

bool renderConfigLightKeyboard(id self, SEL cmd) {
    if (colourKeyboard(state(self))) return false;
    return UIKBRenderConfig_lightKeyboard.saved(self, cmd);
}

long traitsKeyboardAppearance(id self, SEL cmd) {
    const long own = UITextInputTraits_keyboardAppearance.saved(self, cmd);
    return colourKeyboard(state(self)) ? ui::UIKeyboardAppearanceDark : own;
}

void keyboardBackdropLayoutSubviews(id self, SEL cmd) {
    UIKBBackdropView_layoutSubviews.saved(self, cmd);
    const State& st = state(self);
    if (colourKeyboard(st)) applyBackdropColourTint(self, st.palette.primary, kKeyboardBackdropTintAlpha);
}

// A bar's own backdrop sits two levels below the bar; it keeps the platform's look.
bool belongsToBar(State& st, id backdrop) {
    // With bar > background > backdrop, the first superview is the background and the second the
    // bar. Subclasses of the bar count; a backdrop one or three levels down does not.
    if (msg::isKindOfClass(msg::superview(msg::superview(backdrop)), kUINavigationBar.get(st))) return true;
    return msg::isKindOfClass(msg::superview(msg::superview(backdrop)), kUITabBar.get(st));
}

void backdropLayoutSubviews(id self, SEL cmd) {
    UIBackdropView_layoutSubviews.saved(self, cmd);
    State& st = state(self);
    if (!belongsToBar(st, self)) applyBackdropColourTint(self, st.palette.primary, kBackdropTintAlpha);
}

}  // namespace

bool colourKeyboard(const State& st) { return ns::boolValue(setting(st, "colorKeyboard")); }

Replacement<Id(cg::CGRect)> UIKeyboard_initWithFrame{keyboardInitWithFrame};
Replacement<bool()> UIKBRenderConfig_lightKeyboard{renderConfigLightKeyboard};
Replacement<long()> UITextInputTraits_keyboardAppearance{traitsKeyboardAppearance};
Replacement<void()> UIKBBackdropView_layoutSubviews{keyboardBackdropLayoutSubviews};
Replacement<void()> UIBackdropView_layoutSubviews{backdropLayoutSubviews};

}  // namespace tintara
