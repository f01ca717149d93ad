#include "tweak/settings/settings_store.h"

#include <string_view>

#include "colour/categories.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/files.h"
#include "platform/host/process.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/modal/messages.h"
#include "platform/uikit/views/messages.h"
#include "tweak/core/state.h"

namespace tintara {

ns::Dict loadSettings() {
    ns::Dict d = ns::dictionaryWithContentsOfFile(layout::kSettingsPath).value_or(ns::Dict{});
    colour::setObjectIfNeeded(d, "enabled", true);
    colour::setObjectIfNeeded(d, "primary", "#10b6ec");
    colour::setObjectIfNeeded(d, "secondary", "#ce5417");
    colour::setObjectIfNeeded(d, "text", "#121910");
    colour::setObjectIfNeeded(d, "colorKeyboard", true);
    colour::setObjectIfNeeded(d, "colorSMS", true);
    colour::setObjectIfNeeded(d, "colorWallpaper", false);
    colour::setObjectIfNeeded(d, "iconColorStyle", 0);
    colour::setObjectIfNeeded(d, "statusBarStyle", 2);
    colour::setObjectIfNeeded(d, "DisabledApp-com.apple.springboard", true);
    colour::setObjectIfNeeded(d, "colorSplashScreens", false);
    return d;
}

namespace {
constexpr bool insideFolder(std::string_view path, std::string_view folder) {
    return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}
static_assert(insideFolder(layout::kOverridesFolder, layout::kPreferencesFolder),
              "the overrides folder lies in the preferences folder");
}  // namespace

void createSharedDirectories() {
    colour::createDirectoryIfNeededAtPath(layout::kTintaraFolder);
    // A process usually finds both folders made: the overrides folder lies in
    // the preferences folder, so when it is there the other one is too, and
    // one question serves for both.
    if (ns::fileExistsAtPath(layout::kOverridesFolder)) return;
    colour::createDirectoryIfNeededAtPath(layout::kPreferencesFolder);
    colour::createDirectoryIfNeededAtPath(layout::kOverridesFolder);
}

void registerSettingsObserver() {
    // The Darwin center delivers a bare name, without object or user info, which is why the
    // callback reads the file again instead of taking new values from its arguments.
    cf::CFNotificationCenterAddObserver(cf::CFNotificationCenterGetDarwinNotifyCenter(), nullptr,
                                        PreferencesChangedCallback, kSettingsChangedNotification, nullptr,
                                        cf::CFNotificationSuspensionBehaviorDeliverImmediately);
}

namespace {

void clickedButton(rt::id, rt::SEL, rt::id alert, long index) {
    // With a cancel title and one other title, UIAlertView numbers Cancel 0 and Respring 1, so
    // Cancel falls through here and is left to didDismiss. The tag ties the action to the alert
    // made by showRespringAlert.
    if (alert && index == 1 && msg::tag(alert) == kRespringAlertTag) libc::system("killall -9 SpringBoard");
}

// The alert does not own its delegate. The delegate is kept by the tweak until
// the alert is dismissed and freed then, instead of living for ever.
void didDismiss(rt::id self, rt::SEL, rt::id, long) {
    auto& keep = state(self).alertDelegates;
    // The match is by object identity, so the delegates of other open alerts stay. Erasing may
    // drop the last reference to self, so self must not be used after this line.
    std::erase_if(keep, [self](const rt::Id& d) { return d.get() == self; });
}

void showRespringAlert() {
    rt::Id delegate = rt::make("TTAAlertViewDelegate");
    // The reference has to be stored before this function returns, as the local one ends with it
    // while the alert is still on screen.
    state().alertDelegates.push_back(delegate);
    rt::Id alert = msg::initWithTitle_message_delegate_cancelButtonTitle_otherButtonTitles(
        msg::alloc(rt::objc_getClass("UIAlertView")), std::string("Settings Changed"),
        std::string("Please quit all backgrounded apps or respring to apply changes."), delegate,
        std::string("Cancel"), std::vector<std::string>{"Respring"});
    // Set before the alert is shown, since clickedButton ignores an alert without this tag.
    msg::setTag(alert, kRespringAlertTag);
    msg::show(alert);
}

}  // namespace

void registerAlertDelegateClass() {
    // An Objective-C class name can be defined once per process, so a repeated call returns here.
    if (rt::objc_getClass("TTAAlertViewDelegate")) return;
    rt::ClassBuilder(rt::currentRuntime(), "TTAAlertViewDelegate", "NSObject")
        .method(msg::alertView_clickedButtonAtIndex, clickedButton)
        .method(msg::alertView_didDismissWithButtonIndex, didDismiss);
}

void PreferencesChangedCallback(cf::CFNotificationCenterRef, void*, const std::string&, const void*,
                                const ns::Dict*) {
    State& st = state();
    // The whole dictionary is replaced, so a key removed from the file goes back to its default.
    // The stored Palette is not resolved again here, and colours already taken from it stay as
    // they are.
    st.settings = loadSettings();
    const auto& bundle = ns::mainBundleIdentifier();
    // The callback runs in each process that registered the observer; this test limits the alert
    // to the Settings app. A process without a bundle identifier shows none.
    if (bundle && *bundle == kSettingsBundleIdentifier) showRespringAlert();
    // Posted after the reload, so this process already holds the new settings when the
    // notification goes out.
    cf::CFNotificationCenterPostNotification(cf::CFNotificationCenterGetDarwinNotifyCenter(),
                                             kResynchToggleNotification, nullptr, nullptr, true);
}

}  // namespace tintara
