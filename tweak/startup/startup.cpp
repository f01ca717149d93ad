#include "tweak/startup/startup.h"

#include "platform/host/process.h"
#include "platform/springboard/springboard.h"
#include "tweak/settings/palette.h"
#include "tweak/settings/settings_store.h"
#include "tweak/startup/registry.h"

namespace tintara {

namespace {

const ClassRef kUIView{"UIView"};
const ClassRef kMailboxContentViewCell{"MailboxContentViewCell"};
const ClassRef kMFComposeBodyField{"MFComposeBodyField"};
const ClassRef kCKTextBalloonView{"CKTextBalloonView"};
const ClassRef kMPButton{"MPButton"};
const ClassRef kMusicNowPlayingVolumeSlider{"MusicNowPlayingVolumeSlider"};
const ClassRef kSKUITextBoxView{"SKUITextBoxView"};
const ClassRef kBrowserToolbar{"BrowserToolbar"};

bool is(const ns::Str& bundle, std::string_view id) { return bundle && *bundle == id; }

// For a two-class guard the second class is looked up only when the first is absent.
bool either(State& st, const ClassRef& first, const ClassRef& second) {
    return first.get(st) || second.get(st);
}

ns::Str overridePath(rt::id self, rt::SEL) {
    ns::Str id = msg::displayIdentifier(self);
    return "/var/mobile/Library/Preferences/Tintara/Overrides/" + id.value_or("(null)") + ".plist";
}

void installGroup(Group g, State& st) {
    GroupReport& report = st.groups[static_cast<std::size_t>(g)];
    report.installed = true;
    for (const HookRow& r : hookRegistry()) {
        if (r.group != g) continue;
        rt::Class cls = rt::objc_getClass(r.className);
        if (r.kind == Kind::ClassMethod) cls = rt::object_getClass(cls);
        r.install(cls, r.message, r.replacement);
        if (cls) ++report.active;
    }
}

}  // namespace

bool processEnabled(const State& st, const ns::Str& bundleIdentifier) {
    if (!ns::boolValue(setting(st, "enabled"))) return false;
    return !bundleIdentifier || !ns::boolValue(setting(st, kDisabledAppPrefix + *bundleIdentifier));
}

bool guardHolds(Group g, State& st, const ns::Str& bundle) {
    switch (g) {
        case Group::SpringBoard: return ns::boolValue(setting(st, "enabled"));
        case Group::WhatsApp: return is(bundle, "net.whatsapp.WhatsApp");
        case Group::UIKit: return kUIView.get(st) != nullptr;
        case Group::Instagram: return is(bundle, "com.burbn.instagram");
        case Group::Telegram: return is(bundle, "ph.telegra.Telegraph") || is(bundle, "org.telegram.TelegramHD");
        case Group::Twitter: return is(bundle, "com.atebits.Tweetie2");
        case Group::Tweetbot: return is(bundle, "com.tapbots.Tweetbot3");
        case Group::Mail: return either(st, kMailboxContentViewCell, kMFComposeBodyField);
        case Group::Messages: return kCKTextBalloonView.get(st) != nullptr;
        case Group::Music: return either(st, kMPButton, kMusicNowPlayingVolumeSlider);
        case Group::AppStore: return kSKUITextBoxView.get(st) != nullptr;
        case Group::Phone: return is(bundle, "com.apple.mobilephone");
        case Group::Safari: return kBrowserToolbar.get(st) != nullptr;
    }
    return false;
}

void mainInitialiser() {
    State& st = state();
    st.groups.assign(kGroupCount, GroupReport{});
    // The library's own class, registered as the runtime does when it loads.
    registerAlertDelegateClass();

    createSharedDirectories();
    st.bundleIdentifier = platform::Process::current().bundleIdentifier();
    st.settings = loadSettings();
    registerSettingsObserver();

    if (ns::boolValue(setting(st, "enabled"))) {
        rt::class_addMethod(rt::objc_getClass("SBApplication"), msg::overridePath, overridePath, "@@:");
        installGroup(Group::SpringBoard, st);
    }

    st.enabled = processEnabled(st, st.bundleIdentifier);
    if (!st.enabled) return;
    st.isSpringBoard = is(st.bundleIdentifier, "com.apple.springboard");
    resolvePalette();

    for (const GroupInfo& g : hookGroups())
        if (g.group != Group::SpringBoard && guardHolds(g.group, st, st.bundleIdentifier)) installGroup(g.group, st);
}

void secondInitialiser() {
    State& st = state();
    st.statusBarStyle = ns::longLongValue(setting(st, "statusBarStyle"));
    st.colorMessages = ns::boolValue(setting(st, "colorSMS"));
}

platform::InitialiserList initialisers() {
    static const platform::Initialiser list[] = {&mainInitialiser, &secondInitialiser};
    return {list, 2};
}

}  // namespace tintara

extern "C" __attribute__((visibility("default"))) platform::InitialiserList substrate_initialisers() {
    return tintara::initialisers();
}
