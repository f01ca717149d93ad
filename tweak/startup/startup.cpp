#include "tweak/startup/startup.h"

#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "colour/categories.h"
#include "layout/device_layout.h"
#include "platform/foundation/bundle.h"
#include "platform/springboard/springboard.h"
#include "tweak/settings/palette.h"
#include "tweak/settings/settings_store.h"
#include "tweak/startup/registry.h"
#include "tweak/uikit/view_facts.h"

namespace tintara {

namespace {

bool is(const ns::Str& bundle, std::string_view id) { return bundle && *bundle == id; }

// One process-wide class pointer per class name the guards test, filled by the
// first lookup that finds the class.
const ClassRef& guardClass(std::size_t group, std::size_t which) {
    // Only the names of Class groups fill a slot, so callers must ask for a non-null name of such
    // a group or the dereference below finds no value. Safari, index 12, fills [12][0] and leaves
    // [12][1] empty.
    static const auto refs = [] {
        std::vector<std::array<std::optional<ClassRef>, 2>> r(kGroupCount);
        for (std::size_t g = 0; g < kGroupCount; ++g)
            for (std::size_t i = 0; i < 2; ++i)
                if (kGroups[g].guard == GuardKind::Class && kGroups[g].names[i]) r[g][i].emplace(kGroups[g].names[i]);
        return r;
    }();
    return *refs[group][which];
}

ns::Str overridePath(rt::id self, rt::SEL) {
    ns::Str id = msg::displayIdentifier(self);
    return layout::overrideFilePath(id.value_or("(null)"));
}

// The rows of each group, in registry order, gathered once for the program.
const std::vector<const HookRow*>& groupRows(Group g) {
    static const auto rows = [] {
        std::vector<std::vector<const HookRow*>> r(kGroupCount);
        for (const HookRow& row : hookRegistry()) r[static_cast<std::size_t>(row.group)].push_back(&row);
        return r;
    }();
    return rows[static_cast<std::size_t>(g)];
}

void installGroup(Group g, State& st) {
    GroupReport& report = st.groups[static_cast<std::size_t>(g)];
    report.installed = true;
    // Rows of one class follow each other: its class is looked up once for
    // them (installing replacements defines no class, so the answer holds).
    const char* lastName = nullptr;
    rt::Class found = nullptr;
    for (const HookRow* r : groupRows(g)) {
        if (!lastName || (r->className != lastName && std::strcmp(r->className, lastName) != 0)) {
            found = rt::objc_getClass(r->className);
            lastName = r->className;
        }
        rt::Class cls = r->kind == Kind::ClassMethod ? rt::object_getClass(found) : found;
        r->install(cls, r->message, r->replacement);
        if (cls) ++report.active;
    }
}

}  // namespace

bool processEnabled(const State& st, const ns::Str& bundleIdentifier) {
    if (!ns::boolValue(setting(st, "enabled"))) return false;
    // Without a bundle identifier there is no per-app key to look up, so the process counts as
    // enabled.
    return !bundleIdentifier || !ns::boolValue(setting(st, kDisabledAppPrefix + *bundleIdentifier));
}

bool guardHolds(Group g, State& st, const ns::Str& bundle) {
    const std::size_t index = static_cast<std::size_t>(g);
    const GroupInfo& info = kGroups[index];
    switch (info.guard) {
        case GuardKind::Enabled: return ns::boolValue(setting(st, "enabled"));
        case GuardKind::BundleIdentifier:
            for (const char* name : info.names)
                if (name && is(bundle, name)) return true;
            return false;
        case GuardKind::Class:
            // The second class is looked up only when the first is absent.
            for (std::size_t i = 0; i < info.names.size(); ++i)
                if (info.names[i] && guardClass(index, i).get(st)) return true;
            return false;
    }
    return false;
}

void mainInitialiser() {
    State& st = state();
    st.groups.assign(kGroupCount, GroupReport{});
    // Before anything is replaced: what the platform's own getters are.
    notePlatformGetters(st);
    // The library's own class and categories, registered as the runtime does when it loads.
    registerAlertDelegateClass();
    colour::addCategories();

    createSharedDirectories();
    st.bundleIdentifier = ns::mainBundleIdentifier();
    st.bundleIsSpringBoard = is(st.bundleIdentifier, "com.apple.springboard");
    st.bundleWithoutBackgroundRule =
        is(st.bundleIdentifier, "com.apple.mobilecal") || is(st.bundleIdentifier, "com.apple.Preferences");
    st.bundleIsSettings = is(st.bundleIdentifier, "com.apple.Preferences");
    st.settings = loadSettings();
    registerSettingsObserver();

    if (ns::boolValue(setting(st, "enabled"))) {
        rt::class_addMethod(rt::objc_getClass("SBApplication"), msg::overridePath, overridePath, "@@:");
        installGroup(Group::SpringBoard, st);
    }

    st.enabled = processEnabled(st, st.bundleIdentifier);
    if (!st.enabled) {
        // The SpringBoard group tints SpringBoard's own surfaces whenever "enabled" is on, so an excluded
        // SpringBoard still resolves the colours those rows use; nothing else of an enabled process happens.
        if (ns::boolValue(setting(st, "enabled")) && is(st.bundleIdentifier, springboard::kBundleIdentifier))
            resolvePalette();
        return;
    }
    st.isSpringBoard = is(st.bundleIdentifier, "com.apple.springboard");
    resolvePalette();

    for (const GroupInfo& g : kGroups)
        if (g.guard != GuardKind::Enabled && guardHolds(g.group, st, st.bundleIdentifier)) installGroup(g.group, st);
}

// Runs in disabled processes too, since the early return above leaves only the main initialiser.
void secondInitialiser() {
    State& st = state();
    st.statusBarStyle = ns::longLongValue(setting(st, "statusBarStyle"));
    st.colorMessages = ns::boolValue(setting(st, "colorSMS"));
}

platform::InitialiserList initialisers() {
    // Static, because the returned list refers to this array after the call ends.
    static const platform::Initialiser list[] = {&mainInitialiser, &secondInitialiser};
    return {list, 2};
}

}  // namespace tintara

extern "C" __attribute__((visibility("default"))) platform::InitialiserList substrate_initialisers() {
    return tintara::initialisers();
}
