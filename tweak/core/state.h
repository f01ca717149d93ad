// The tweak's process-wide state: the SettingsStore, the Palette, the start-up
// copies and flags, and the caches of classes looked up by name. Each simulated
// process that loads the library has its own.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/strings.h"
#include "platform/foundation/value.h"
#include "platform/host/process.h"
#include "platform/runtime/runtime.h"

namespace tintara {

inline constexpr long kExemptTag = 199;

struct Palette {
    rt::Id primary;
    rt::Id secondary;
    rt::Id text;
    bool empty() const { return !primary && !secondary && !text; }
};

// What start-up did with one HookGroup, for tools and tests.
struct GroupReport {
    bool installed = false;  // the guard held
    int active = 0;          // rows whose class was present
};

struct State : platform::Extension {
    // The SettingsStore: nothing until loaded, then always a dictionary.
    std::optional<ns::Dict> settings;
    Palette palette;
    bool isSpringBoard = false;
    long long statusBarStyle = 0;
    bool colorMessages = false;
    ns::Str bundleIdentifier;  // the host's, read at start-up
    bool enabled = false;      // the process enabled test's answer
    std::vector<GroupReport> groups;
    std::vector<rt::Class> classCache;  // indexed by ClassRef
    std::vector<rt::Id> alertDelegates;  // respring alert delegates, freed on dismissal
};

// The state of the current process, created on first use.
State& state();
// The state of the process an object belongs to.
State& state(rt::id obj);
// The Palette of the process an object belongs to (the current process for
// null): the one way a replacement reaches its colours.
inline const Palette& palette(rt::id obj);
// The state of the current process, or null when the library has not started there.
State* stateOrNull();

// A process-wide cache of a class looked up by name: filled on the first use
// that finds the class, looked up again while it finds none.
class ClassRef {
public:
    explicit ClassRef(const char* name);
    const char* name() const { return name_; }
    rt::Class get(State& st) const;
    rt::Class get() const { return get(state()); }

private:
    const char* name_;
    std::size_t index_;
};

// The settings value for key in the current SettingsStore, or null.
const ns::Value* setting(const State& st, std::string_view key);

inline const Palette& palette(rt::id obj) { return state(obj).palette; }

}  // namespace tintara
