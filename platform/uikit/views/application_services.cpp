// UIApplication's URL opening and its window. A URL is opened (recorded, as
// the app that handles it would be brought up) when an installed app handles
// its scheme; canOpenURL: answers the same test without opening anything.
#include <algorithm>
#include <map>
#include <set>

#include "platform/foundation/files.h"
#include "platform/host/process.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/views/application.h"

namespace ui {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

// The schemes the default apps register (their real Info.plists declare them;
// the drawn stand-in apps do not).
const std::map<std::string, std::vector<std::string>>& knownSchemes() {
    // Built once, on the first call. The schemes must be written in lower case here, because
    // installedSchemes inserts them as they stand while canOpen looks up a lower-cased scheme.
    static const std::map<std::string, std::vector<std::string>> schemes = {
        {"com.apple.MobileSMS", {"sms"}},
        {"com.apple.mobilemail", {"mailto"}},
        {"com.apple.mobilesafari", {"http", "https"}},
        {"com.apple.mobilephone", {"tel"}},
        {"com.apple.AppStore", {"itms-apps"}},
        {"com.atebits.Tweetie2", {"twitter"}},
        {"com.tapbots.Tweetbot3", {"tweetbot"}},
        {"net.whatsapp.WhatsApp", {"whatsapp"}},
        {"ph.telegra.Telegraph", {"tg"}},
        {"com.burbn.instagram", {"instagram"}},
    };
    return schemes;
}

std::string lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for the negative values a
    // plain char can hold outside ASCII.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Every scheme some installed app handles, lower case.
std::set<std::string> installedSchemes() {
    // Rebuilt from the directory on each call and never cached, so an app added or removed counts
    // from the next query on.
    std::set<std::string> out;
    for (const std::string& entry : ns::contentsOfDirectoryAtPath("/Applications")) {
        auto info = ns::dictionaryWithContentsOfFile("/Applications/" + entry + "/Info.plist");
        if (!info) continue;
        const ns::Value* bundleId = ns::objectForKey(*info, "CFBundleIdentifier");
        // Has to come before the check of the declared types, whose continue would skip it: an app
        // known by its identifier counts even if its plist declares no schemes.
        if (bundleId && bundleId->string())
            if (auto it = knownSchemes().find(*bundleId->string()); it != knownSchemes().end())
                for (const std::string& s : it->second) out.insert(s);
        const ns::Value* types = ns::objectForKey(*info, "CFBundleURLTypes");
        if (!types || !types->array()) continue;
        for (const ns::Value& type : *types->array()) {
            const ns::Value* schemes = ns::objectForKey(type.dict(), "CFBundleURLSchemes");
            if (!schemes || !schemes->array()) continue;
            for (const ns::Value& s : *schemes->array())
                if (s.string()) out.insert(lower(*s.string()));
        }
    }
    return out;
}

bool canOpen(const ns::Str& url) {
    if (!url) return false;
    const std::size_t colon = url->find(':');
    if (colon == std::string::npos || colon == 0) return false;
    return installedSchemes().count(lower(url->substr(0, colon))) > 0;
}

struct Opened : platform::Extension {
    std::vector<std::string> urls;
};
// One key for the whole program, allocated during static initialisation; each process keeps its
// own list under it.
const std::size_t kOpenedKey = platform::allocateExtensionKey();

// Creates the list on first access, so asking for the opened URLs of a process that opened none
// gives an empty list. The new object is handed over to the process, hence the second lookup.
Opened& opened(platform::Process& p) {
    if (auto* o = p.extension<Opened>(kOpenedKey)) return *o;
    p.setExtension(kOpenedKey, std::make_unique<Opened>());
    return *p.extension<Opened>(kOpenedKey);
}

bool openURL(id self, SEL, ns::Str url) {
    if (!canOpen(url)) return false;
    // Recorded as given, with its case kept; a refused URL leaves the list untouched.
    opened(platform::Process::of(self)).urls.push_back(*url);
    return true;
}

// The process's one window, the size of the screen, made on first use.
std::vector<Id> windows(id self, SEL) {
    Id& window = platform::Process::of(self).singleton("UIApplication.window");
    if (!window)
        window = msg::initWithFrame(msg::alloc(rt::runtimeOf(self).lookUpClass("UIWindow")),
                                    cg::CGRectMake(0, 0, 320, 568));
    return {window};
}

}  // namespace

// UIView and UIApplication must be registered before this runs. The methods are added raw to a
// class built elsewhere, which erases the function's type: each signature has to repeat the
// function's result and its parameters after self and SEL, or sends would call it wrongly.
void addApplicationServices(rt::Runtime& rt) {
    rt::ClassBuilder(rt, "UIWindow", "UIView");
    rt::Class app = rt.lookUpClass("UIApplication");
    rt.addMethodRaw(app, msg::openURL.sel(), reinterpret_cast<rt::VoidFn>(&openURL), rt::signatureOf<bool(ns::Str)>());
    // The unary plus turns the captureless lambda into a plain function pointer, which
    // reinterpret_cast needs.
    rt.addMethodRaw(app, msg::canOpenURL.sel(),
                    reinterpret_cast<rt::VoidFn>(+[](id, SEL, ns::Str url) { return canOpen(url); }),
                    rt::signatureOf<bool(ns::Str)>());
    rt.addMethodRaw(app, msg::windows.sel(), reinterpret_cast<rt::VoidFn>(&windows),
                    rt::signatureOf<std::vector<Id>()>());
}

std::vector<std::string> openedURLs() { return opened(platform::Process::current()).urls; }

}  // namespace ui
