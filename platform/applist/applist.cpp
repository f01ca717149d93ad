#include "platform/applist/applist.h"

#include "platform/foundation/files.h"
#include "platform/host/device_setup.h"
#include "platform/host/process.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/images/uiimage.h"

namespace applist {

std::map<std::string, std::string> installedApplications() {
    std::map<std::string, std::string> apps;
    for (const std::string& entry : ns::contentsOfDirectoryAtPath("/Applications")) {
        auto info = ns::dictionaryWithContentsOfFile("/Applications/" + entry + "/Info.plist");
        if (!info) continue;
        const ns::Value* id = ns::objectForKey(*info, "CFBundleIdentifier");
        const ns::Value* name = ns::objectForKey(*info, "CFBundleDisplayName");
        if (id && id->string()) apps[*id->string()] = name && name->string() ? *name->string() : *id->string();
    }
    return apps;
}

namespace {

// The icon of the app with that identifier, scaled to size points; the
// identifier is matched against the apps' Info.plists, never used as a path.
rt::Id iconOfSize(rt::id, rt::SEL, long size, ns::Str displayIdentifier) {
    if (!displayIdentifier || size <= 0) return nullptr;
    platform::Process& p = platform::Process::current();
    auto bundle = platform::bundlePathForIdentifier(p.device().root(), *displayIdentifier);
    if (!bundle) return nullptr;
    rt::Id icon = ui::imageWithContentsOfFile(ns::hostPath(*bundle + "/Icon.png"));
    if (!icon) return nullptr;
    auto& s = rt::as<ui::UIImageStorage>(icon);
    // Icons are drawn at their nominal size; answer them at the size asked for.
    if (s.bitmap) s.scale = s.bitmap->width() / static_cast<double>(size);
    s.size = cg::CGSize{static_cast<double>(size), static_cast<double>(size)};
    return icon;
}

}  // namespace

void registerAppList(rt::Runtime& rt) {
    rt::ClassBuilder(rt, "ALApplicationList", "NSObject")
        .classMethod(msg::sharedApplicationList,
                     [](rt::id self, rt::SEL) -> rt::Id {
                         rt::Id& shared = platform::Process::current().singleton("ALApplicationList.shared");
                         if (!shared) shared = rt::make(static_cast<rt::Class>(self));
                         return shared;
                     })
        .method(msg::iconOfSize_forDisplayIdentifier, iconOfSize);
}

}  // namespace applist
