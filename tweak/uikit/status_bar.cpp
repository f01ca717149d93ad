#include "tweak/uikit/status_bar.h"

#include "colour/colour_math.h"
#include "platform/uikit/drawing/uicolor.h"
#include "tweak/core/state.h"

namespace tintara {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

// A start-up "statusBarStyle" below 2 forces that style; 2 and above leave the
// app's own. The comparison is signed.
bool styleForced(const State& st) { return st.statusBarStyle < 2; }

// With a copy of 1, a request for 0 becomes 1; with a copy of 3, the request for 0 passes
// unchanged. Applying it twice gives the same result, so one platform setter may call another that
// is replaced too.
long styled(id self, long style) {
    const State& st = state(self);
    return styleForced(st) ? static_cast<long>(st.statusBarStyle) : style;
}

void setStyle(id self, SEL cmd, long style) { UIApplication_setStatusBarStyle.saved(self, cmd, styled(self, style)); }

long style(id self, SEL cmd) {
    const State& st = state(self);
    // An app that reads the style back gets the forced value, even if it has just set another.
    if (styleForced(st)) return static_cast<long>(st.statusBarStyle);
    return UIApplication_statusBarStyle.saved(self, cmd);
}

void setStyleAnimated(id self, SEL cmd, long style, bool animated) {
    UIApplication_setStatusBarStyle_animated.saved(self, cmd, styled(self, style), animated);
}

void setStyleDuration(id self, SEL cmd, long style, double duration) {
    UIApplication_setStatusBarStyle_duration.saved(self, cmd, styled(self, style), duration);
}

void setStyleAnimation(id self, SEL cmd, long style, long animation) {
    UIApplication_setStatusBarStyle_animation.saved(self, cmd, styled(self, style), animation);
}

void setStyleAnimationStartTimeDurationCurve(id self, SEL cmd, long style, long animation, double startTime,
                                             double duration, long curve) {
    UIApplication_setStatusBarStyle_animation_startTime_duration_curve.saved(self, cmd, styled(self, style), animation,
                                                                             startTime, duration, curve);
}

void privateSetStyleAnimationParameters(id self, SEL cmd, long style, id parameters) {
    UIApplication__setStatusBarStyle_animationParameters.saved(self, cmd, styled(self, style), parameters);
}

void setStyleAnimationParameters(id self, SEL cmd, long style, id parameters) {
    UIApplication_setStatusBarStyle_animationParameters.saved(self, cmd, styled(self, style), parameters);
}

// The foreground follows the live settings, so a change reaches the next
// status bar without a restart.
Id initAttributes(id self, SEL cmd, id request, id background, id foreground) {
    const State& st = state(self);
    const long long s = ns::longLongValue(setting(st, "statusBarStyle"));
    // Values other than 2, 3 and 4, so also the forced styles 0 and 1, keep the foreground that
    // was passed in.
    Id chosen(foreground);
    if (s == 3) {
        chosen = st.palette.secondary;
    } else if (s == 4) {
        chosen = st.palette.text;
    } else if (s == 2) {
        chosen = colour::shouldUseLightText(st.palette.primary) ? ui::whiteColor() : ui::blackColor();
    }
    return UIStatusBarNewUIStyleAttributes_init.saved(self, cmd, request, background, chosen);
}

}  // namespace

Replacement<void(long)> UIApplication_setStatusBarStyle{setStyle};
// Here style is the getter function; within the setters that name means the parameter.
Replacement<long()> UIApplication_statusBarStyle{style};
Replacement<void(long, bool)> UIApplication_setStatusBarStyle_animated{setStyleAnimated};
Replacement<void(long, double)> UIApplication_setStatusBarStyle_duration{setStyleDuration};
Replacement<void(long, long)> UIApplication_setStatusBarStyle_animation{setStyleAnimation};
Replacement<void(long, long, double, double, long)> UIApplication_setStatusBarStyle_animation_startTime_duration_curve{
    setStyleAnimationStartTimeDurationCurve};
Replacement<void(long, rt::id)> UIApplication__setStatusBarStyle_animationParameters{
    privateSetStyleAnimationParameters};
Replacement<void(long, rt::id)> UIApplication_setStatusBarStyle_animationParameters{setStyleAnimationParameters};
Replacement<rt::Id(rt::id, rt::id, rt::id)> UIStatusBarNewUIStyleAttributes_init{initAttributes};

}  // namespace tintara
