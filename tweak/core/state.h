// The tweak's process-wide state: the SettingsStore, the Palette, the start-up
// copies and flags, and the caches of classes looked up by name. Each simulated
// process that loads the library has its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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
    platform::Process* process = nullptr;  // the process it belongs to
    // The SettingsStore: nothing until loaded, then always a dictionary.
    std::optional<ns::Dict> settings;
    Palette palette;
    bool isSpringBoard = false;
    long long statusBarStyle = 0;
    bool colorMessages = false;
    ns::Str bundleIdentifier;  // the host's, read at start-up
    // What the rules ask of bundleIdentifier on every call, answered once when
    // it is read: it is "com.apple.springboard"; it is "com.apple.mobilecal" or
    // "com.apple.Preferences" (no background rule there); it is "com.apple.Preferences".
    bool bundleIsSpringBoard = false;
    bool bundleWithoutBackgroundRule = false;
    bool bundleIsSettings = false;
    bool enabled = false;  // the process enabled test's answer
    // The keep test's recent answers (tweak/uikit/view_rules.cpp): each holds
    // the colour and the Palette colours it was given, so an answer can only
    // be found again for those very objects.
    struct KeepAnswer {
        rt::Id colour, primary, secondary;
        std::uint64_t methodChanges = 0;  // the runtime's count when answered
        bool keep = false;
    };
    std::array<KeepAnswer, 16> keepAnswers;
    rt::Class colourClass = nullptr;  // UIColor of this process, once the keep test has met it
    // What the view rules have learnt of classes of this process (see
    // tweak/uikit/view_rules.h), each entry valid while the process's runtime
    // has the method count it was learnt under.
    struct alignas(32) ViewClassFacts {  // a power of two: the table is indexed without a division
        rt::Class cls = nullptr;
        std::uint64_t methodChanges = 0;
        bool ownClass = false;            // class reaches NSObject's own (an instance's class)
        bool composeBody = false;         // with ownClass: the class is exactly MFComposeBodyField
        bool ownTag = false;              // tag reaches UIView's own getter
        bool ownSuperview = false;        // superview reaches UIView's own getter
        bool heldBackground = false;      // in SpringBoard backgroundColor answers the view's own colour
        bool ownSavedBackground = false;  // the background rule's saved implementation is UIView's own getter
        bool ownKindOf = false;           // isKindOfClass: reaches NSObject's own
        bool cellOrAlert = false;         // with ownKindOf: a table-view cell or an alert background
    };
    std::vector<ViewClassFacts> viewClassFacts;  // indexed by the class's index in the runtime
    std::vector<GroupReport> groups;
    struct CachedClass {
        rt::Class cls = nullptr;
        // When the name was last not found: the number of classes the
        // process's runtime had defined then (none: never asked).
        std::size_t absentAt = SIZE_MAX;
    };
    std::vector<CachedClass> classCache;  // indexed by ClassRef
    std::vector<rt::Id> alertDelegates;   // respring alert delegates, freed on dismissal
};

// The state of the current process, created on first use.
State& state();
// The state of the process an object belongs to.
inline State& state(rt::id obj);
// The Palette of the process an object belongs to (the current process for
// null): the one way a replacement reaches its colours.
inline const Palette& palette(rt::id obj);
// The state of the current process, or null when the library has not started there.
State* stateOrNull();

// A process-wide cache of a class looked up by name: filled on the first use
// that finds the class; while it finds none, looked up again as soon as the
// process has defined another class.
class ClassRef {
public:
    explicit ClassRef(const char* name);
    const char* name() const { return name_; }
    // Answered inline while the class is known, or known to be absent and no
    // class has been defined since; asks the process's runtime otherwise.
    rt::Class get(State& st) const {
        if (index_ < st.classCache.size()) {
            const State::CachedClass& slot = st.classCache[index_];
            if (slot.cls) return slot.cls;
            if (slot.absentAt == st.process->runtime().classesDefined()) return nullptr;
        }
        return lookUp(st);
    }
    rt::Class get() const { return get(state()); }

private:
    rt::Class lookUp(State& st) const;
    const char* name_;
    std::size_t index_;
};

// The settings value for key in the current SettingsStore, or null.
const ns::Value* setting(const State& st, std::string_view key);

namespace detail {
extern const std::size_t kStateKey;
State& stateOf(platform::Process& p);
}  // namespace detail

inline State& state(rt::id obj) {
    if (!obj) return state();
    platform::Process& p = platform::Process::of(obj);
    if (State* st = p.extension<State>(detail::kStateKey)) return *st;
    return detail::stateOf(p);
}

inline const Palette& palette(rt::id obj) { return state(obj).palette; }

}  // namespace tintara
