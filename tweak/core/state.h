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
    // The implementations the platform answers with for the sends the view
    // rules make most, noted at start-up before anything is replaced (see
    // tweak/uikit/view_facts.h); null where the process lacks the class.
    struct PlatformGetters {
        rt::VoidFn tag = nullptr, superview = nullptr, backgroundColor = nullptr;  // UIView's
        rt::VoidFn class_ = nullptr, isKindOfClass = nullptr;                      // NSObject's
    };
    PlatformGetters platformGetters;
    // What the view rules have learnt of classes of this process (see
    // tweak/uikit/view_facts.h), each entry valid while the process's runtime
    // has the method count it was learnt under.
    struct alignas(32) ViewClassFacts {  // a power of two: the table is indexed without a division
        static constexpr std::int16_t kSent = -1;  // the getter's answer is asked by a send
        rt::Class cls = nullptr;
        std::uint64_t methodChanges = 0;
        // Byte offsets, in the class's instances, of the UIView variables that
        // the platform's getters read, where a send would reach such a getter:
        std::int16_t tagAt = kSent;              // tag: _tag
        std::int16_t superviewAt = kSent;        // superview: _superview
        std::int16_t heldBackgroundAt = kSent;   // backgroundColor, in SpringBoard: _backgroundColor
        std::int16_t savedBackgroundAt = kSent;  // the background rule's saved getter: _backgroundColor
        bool ownClass = false;                   // class reaches NSObject's own: the instance's class
        bool ownKindOf = false;                  // isKindOfClass: reaches NSObject's own
        std::uint8_t exactly = 0;                // with ownClass: the class tests it is exactly (bits)
        std::uint8_t kindOf = 0;                 // with ownKindOf: the class tests it is a kind of (bits)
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
