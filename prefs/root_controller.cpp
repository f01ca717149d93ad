// TintaraPreferencesController: the pane's root list, the colour picker, the
// save-preset capture, respring, reset, the contact actions and sharing.
#include "colour/colour_string.h"
#include "platform/colorpicker/colorpicker.h"
#include "platform/foundation/files.h"
#include "platform/foundation/notify.h"
#include "platform/preferences/preferences.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/social/social.h"
#include "platform/uikit/bars/messages.h"
#include "platform/uikit/drawing/cgcontext.h"
#include "platform/uikit/images/uiimage.h"
#include "platform/uikit/modal/alert.h"
#include "platform/uikit/text/messages.h"
#include "platform/uikit/views/application.h"
#include "prefs/bundle.h"

namespace tintara_prefs {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

// Runs the root list of the settings pane and sends each row's action to a method here. Rows are
// loaded from a specifier list with this controller as target, and many actions read their
// details, such as a colour key or an address, from the specifier passed in. Saving a preset takes
// two steps: savePresetAction stores the current colours in prefs and asks for a name, then
// alertClicked passes both to savePreset. The other actions push further controllers, open URLs,
// share, reset or respring.
struct RootStorage : prefs_fw::PSListControllerStorage {
    ns::Dict prefs;  // the colours captured by savePreset: until the preset is written
};

RootStorage& root(id self) { return rt::as<RootStorage>(self); }

constexpr const char* kClass = "TintaraPreferencesController";

std::vector<Id> specifiers(id self, SEL) {
    auto& cache = prefs_fw::specifierCache(self);
    // Loads the list only while the cache is empty. Passing self as target is what brings the row
    // actions to this object.
    if (cache.empty()) cache = msg::loadSpecifiersFromPlistName_target(self, std::string(kSpecifierList), self);
    return cache;
}

// The share button: the bundle's Share.png on a borderless item (an empty
// background image) at the right of the navigation bar.
void loadView(id self, SEL) {
    ui::callSuper(self, kClass, msg::loadView);
    Id image = ui::imageWithContentsOfFile(ns::hostPath(std::string(kBundlePath) + "/Share.png"));
    Id item = msg::initWithImage_style_target_action(msg::alloc(rt::objc_getClass("UIBarButtonItem")), image, 0, self,
                                                     rt::sel_registerName("shareTapped:"));
    // Nothing is drawn into this context, so the image taken from it is fully transparent. It has
    // to be taken before the context ends, and each begin needs its end. A scale of 0 means the
    // screen's own.
    cg::UIGraphicsBeginImageContextWithOptions(cg::CGSize{20, 20}, false, 0);
    Id empty = cg::UIGraphicsGetImageFromCurrentImageContext();
    cg::UIGraphicsEndImageContext();
    msg::setBackgroundImage_forState_barMetrics(item, empty, 0, 0);
    msg::setRightBarButtonItem(msg::navigationItem(self), item);
}

// Rows are made anew each time the pane appears, so colour rows show what the
// picker has just written.
void viewWillAppear(id self, SEL, bool animated) {
    ui::callSuper(self, kClass, msg::viewWillAppear, animated);
    // Cleared before the reload, which would otherwise show the specifiers already held.
    msg::clearCache(self);
    msg::reload(self);
}

void openColorController(id self, SEL, id specifier) {
    Id picker = rt::make("PFColorViewController");
    msg::setKey(picker, prefs_fw::stringProperty(specifier, "colorKey"));
    msg::setDefaults(picker, std::string(layout::kSettingsDomain));
    msg::setUsesAlpha(picker, false);
    msg::setUsesRGB(picker, false);
    msg::setTitle(picker, prefs_fw::stringProperty(specifier, "customTitle"));
    msg::pushController_animate(self, picker, true);
    // The tweak runs in the Settings app too: the tag keeps its view rules off the picker.
    Id view = msg::view(picker);
    msg::setTag(view, kExemptTag);
    for (const Id& sub : std::vector<Id>(msg::subviews(view))) msg::setTag(sub, kExemptTag);
}

void openPresetsController(id self, SEL, id) {
    Id presets = rt::make("PresetsViewController");
    // Set before the push, because the preset manager later uses this controller to push the
    // override list.
    pane::setSender(presets, self);
    msg::pushController_animate(self, presets, true);
}

void savePresetAction(id self, SEL, id) {
    // The colours are taken now, not when the name is confirmed, so the preset holds what was set
    // when the row was tapped. Defaults fill the gaps: with no stored primary colour, "#10b6ec" is
    // captured.
    ns::Dict settings = capturedSettings();
    ns::Dict captured;
    for (const char* key : {"primary", "secondary", "text"}) captured[key] = settings[key];
    // Kept on the controller because the alert callback receives only the alert and a button
    // index.
    pane::setPrefs(self, captured);
    Id alert = msg::initWithTitle_message_delegate_cancelButtonTitle_otherButtonTitles(
        msg::alloc(rt::objc_getClass("UIAlertView")), std::string("Save Preset"),
        std::string("Enter a name to save the preset as:"), self, std::string("Cancel"), {"Save"});
    msg::setAlertViewStyle(alert, ui::UIAlertViewStylePlainTextInput);
    // The tag marks this alert as the one whose answer saves; notices from showAlert carry no such
    // tag.
    msg::setTag(alert, kSaveAlertTag);
    msg::show(alert);
}

// These notices report to the same delegate method, but their single button has index 0, so
// alertClicked ignores the answer.
void showAlert(id delegate, const std::string& title, const std::string& message) {
    Id alert = msg::initWithTitle_message_delegate_cancelButtonTitle_otherButtonTitles(
        msg::alloc(rt::objc_getClass("UIAlertView")), title, message, delegate, std::string("OK"), {});
    msg::show(alert);
}

void alertClicked(id self, SEL, id alert, long index) {
    if (msg::tag(alert) != kSaveAlertTag || index != 1) return;
    const ns::Str name = msg::text(msg::textFieldAtIndex(alert, 0));
    const SaveResult result = savePreset(name, root(self).prefs);
    switch (result.outcome) {
        case SaveOutcome::Saved:
            break;
        case SaveOutcome::RefusedName:
            showAlert(self, "Invalid Name",
                      "Preset names must be UTF-8 text, cannot contain \"/\", begin with \".\" or be longer than 249 "
                      "bytes. Nothing was saved.");
            break;
        case SaveOutcome::IndexUnreadable:
            showAlert(self, "Cannot Save Preset",
                      "The list of presets cannot be read, so it was left as it is. Nothing was saved.");
            break;
        case SaveOutcome::WriteFailed:
            showAlert(self, "Cannot Save Preset", "The preset could not be written.");
            break;
    }
}

void respring(id, SEL, id) { libc::system(kRespringCommand); }

// Removes the old settings file, every override and every preset; the current
// settings file stays. The preset writers' lock (the index's) is held
// throughout, so that a save or an import lands whole before or after the
// reset; when it cannot be had, nothing is removed. The presets' folder holds
// that lock's file, so it is emptied under the lock and removed only after,
// when still empty: removing the lock's file while at work would let a
// waiting writer in to write what the reset then removes.
void reset(id, SEL, id) {
    createDirectoryIfNeeded(layout::kTintaraFolder);
    std::optional<ns::FileLock> lock = ns::lockFile(layout::kPresetIndexPath);
    if (!lock) return;
    ns::removeItemAtPath(layout::kOldSettingsPath);
    ns::removeItemAtPath(layout::kPreferencesFolder);
    for (const std::string& entry : ns::contentsOfDirectoryAtPath(layout::kTintaraFolder))
        if (entry != lock->lockFileName()) ns::removeItemAtPath(std::string(layout::kTintaraFolder) + "/" + entry);
    lock.reset();
    ns::removeEmptyDirectoryAtPath(layout::kTintaraFolder);
    cf::CFNotificationCenterPostNotification(cf::CFNotificationCenterGetDarwinNotifyCenter(), kSettingsChanged,
                                             nullptr, nullptr, true);
}

void open(const std::string& url) { msg::openURL(ui::sharedApplication(), url); }

// An absent property becomes an empty string, so the callers below can join it without a check.
std::string property(id specifier, const char* key) { return prefs_fw::stringProperty(specifier, key).value_or(""); }

void sms(id, SEL, id specifier) { open("sms:" + property(specifier, "sms")); }
void email(id, SEL, id specifier) { open("mailto:" + property(specifier, "email")); }
void url(id, SEL, id specifier) { open(property(specifier, "url")); }

// The first microblogging app installed opens the profile; the web otherwise.
void twitter(id, SEL, id specifier) {
    const std::string name = property(specifier, "twitter");
    // The order is the preference: the first scheme that the system can open wins, even if several
    // apps are installed.
    const std::pair<const char*, std::string> apps[] = {
        {"tweetbot:", "tweetbot:///user_profile/" + name},
        {"twitterrific:", "twitterrific:///profile?screen_name=" + name},
        {"tweetings:", "tweetings:///user?screen_name=" + name},
        {"twitter:", "twitter://user?screen_name=" + name},
    };
    Id app = ui::sharedApplication();
    for (const auto& [scheme, target] : apps)
        if (msg::canOpenURL(app, std::string(scheme))) return open(target);
    open(kTwitterWebProfile + name);
}

void shareTapped(id self, SEL, id) {
    Id sheet = msg::composeViewControllerForServiceType(rt::objc_getClass("SLComposeViewController"),
                                                        std::string(social::SLServiceTypeTwitter));
    msg::setInitialText(sheet, std::string("#Tintara by @quillmere_ makes my iDevice colorful!"));
    msg::addURL(sheet, std::string("cydia://package/com.quillmere.tintara"));
    // Presented modally over the pane, with no completion handler; the user can still edit or
    // cancel the text.
    msg::presentViewController_animated_completion(self, sheet, true, nullptr);
}

}  // namespace

// Binds the functions to the selectors that rows and buttons send. A name here has to match its
// sender exactly: loadView, for instance, gives the share button "shareTapped:", and renaming only
// one of them would break the button.
void registerRootController(rt::Runtime& rt) {
    const rt::Message<void(id)> openColor{"openColorController:"}, openPresets{"openPresetsController:"},
        save{"savePreset:"}, respringMsg{"respring:"}, resetMsg{"reset:"}, smsMsg{"sms:"}, emailMsg{"email:"},
        urlMsg{"url:"}, twitterMsg{"twitter:"}, share{"shareTapped:"};
    rt::ClassBuilder::withStorage<RootStorage>(rt, kClass, "PSListController")
        .method(msg::specifiers, specifiers)
        .method(msg::loadView, loadView)
        .method(msg::viewDidLoad, [](id self, SEL) { ui::callSuper(self, kClass, msg::viewDidLoad); })
        .method(msg::viewWillAppear, viewWillAppear)
        .method(openColor, openColorController)
        .method(openPresets, openPresetsController)
        .method(save, savePresetAction)
        .method(msg::alertView_clickedButtonAtIndex, alertClicked)
        .method(respringMsg, respring)
        .method(resetMsg, reset)
        .method(smsMsg, sms)
        .method(emailMsg, email)
        .method(urlMsg, url)
        .method(twitterMsg, twitter)
        .method(share, shareTapped)
        .method(pane::prefs, [](id self, SEL) { return root(self).prefs; })
        .method(pane::setPrefs, [](id self, SEL, ns::Dict d) { root(self).prefs = std::move(d); });
}

}  // namespace tintara_prefs
