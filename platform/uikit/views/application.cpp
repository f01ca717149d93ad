/*
 * Implements the status bar style setters of UIApplication and the object that carries a status
 * bar's attributes, as native methods on runtime classes. Each setter goes through one helper that
 * stores the style and starts a fresh change record, then adds the arguments its own selector
 * carries, so the record tells which selector ran last and with what. The application object
 * itself is a per-process singleton made on first request. Registration finishes by adding the URL
 * and window methods, which look UIApplication up by name and so need it registered first.
 */
#include "platform/uikit/views/application.h"

#include "platform/host/process.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"

namespace ui {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

// Each setter stores the style itself (none goes through another), and records
// the arguments it was given.
StatusBarStyleChange& record(id self, SEL cmd, long style) {
    auto& app = rt::as<UIApplicationStorage>(self);
    app.statusBarStyle = style;
    // Starting from a blank record keeps an earlier setter's arguments from lingering: after a
    // change with duration 0.3, a plain setStatusBarStyle: leaves duration 0.
    app.lastStyleChange = StatusBarStyleChange{};
    app.lastStyleChange.selector = rt::sel_getName(cmd);
    app.lastStyleChange.style = style;
    // A reference into the application's storage, so what a setter assigns to it afterwards lands
    // in the kept record and not in a copy.
    return app.lastStyleChange;
}

Id sharedApplicationImp(id cls, SEL) {
    Id& shared = platform::Process::of(cls).singleton("UIApplication.sharedApplication");
    // Made from the class that received the message, so the first request decides the class of the
    // shared object.
    if (!shared) shared = rt::make(static_cast<rt::Class>(cls));
    return shared;
}

UIStatusBarNewUIStyleAttributesStorage& attributes(id self) {
    return rt::as<UIStatusBarNewUIStyleAttributesStorage>(self);
}

}  // namespace

void registerApplicationClasses(rt::Runtime& rt) {
    rt::ClassBuilder::withStorage<UIApplicationStorage>(rt, "UIApplication", "UIResponder")
        .classMethod(msg::sharedApplication, sharedApplicationImp)
        .method(msg::statusBarStyle, [](id self, SEL) { return rt::as<UIApplicationStorage>(self).statusBarStyle; })
        .method(msg::setStatusBarStyle, [](id self, SEL cmd, long style) { record(self, cmd, style); })
        .method(msg::setStatusBarStyle_animated,
                [](id self, SEL cmd, long style, bool animated) { record(self, cmd, style).animated = animated; })
        .method(msg::setStatusBarStyle_duration,
                [](id self, SEL cmd, long style, double duration) { record(self, cmd, style).duration = duration; })
        .method(msg::setStatusBarStyle_animation,
                [](id self, SEL cmd, long style, long animation) { record(self, cmd, style).animation = animation; })
        .method(msg::setStatusBarStyle_animation_startTime_duration_curve,
                [](id self, SEL cmd, long style, long animation, double startTime, double duration, long curve) {
                    StatusBarStyleChange& c = record(self, cmd, style);
                    c.animation = animation;
                    c.startTime = startTime;
                    c.duration = duration;
                    c.curve = curve;
                })
        .method(msg::_setStatusBarStyle_animationParameters,
                [](id self, SEL cmd, long style, id params) { record(self, cmd, style).animationParameters = params; })
        .method(msg::setStatusBarStyle_animationParameters,
                [](id self, SEL cmd, long style, id params) { record(self, cmd, style).animationParameters = params; });

    rt::ClassBuilder::withStorage<UIStatusBarNewUIStyleAttributesStorage>(rt, "UIStatusBarNewUIStyleAttributes",
                                                                          "NSObject")
        .method(msg::initWithRequest_backgroundColor_foregroundColor,
                [](id self, SEL, id request, id background, id foreground) {
                    // Fills self directly, without sending init first, and returns the same
                    // object.
                    auto& s = attributes(self);
                    s.request = request;
                    s.backgroundColor = background;
                    s.foregroundColor = foreground;
                    return Id(self);
                })
        .method(msg::backgroundColor, [](id self, SEL) { return attributes(self).backgroundColor; })
        .method(msg::foregroundColor, [](id self, SEL) { return attributes(self).foregroundColor; });
    addApplicationServices(rt);
}

// Goes through an ordinary send, so a replaced sharedApplication is respected.
rt::Id sharedApplication() { return msg::sharedApplication(rt::objc_getClass("UIApplication")); }

}  // namespace ui
