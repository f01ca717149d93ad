/*
 * Attaches one State to each process on first use and fills its class cache. A ClassRef holds just
 * a name and an index, so one global ClassRef serves several processes, each with its own cached
 * answer.
 */
#include "tweak/core/state.h"

#include <atomic>

namespace tintara {

const std::size_t detail::kStateKey = platform::allocateExtensionKey();

namespace {
std::size_t nextClassRefIndex() {
    static std::atomic<std::size_t> next{0};
    return next++;
}
}  // namespace

State& detail::stateOf(platform::Process& p) {
    if (State* st = p.extension<State>(kStateKey)) return *st;
    auto fresh = std::make_unique<State>();
    // Set before the state is attached, since class lookups reach the runtime through it.
    fresh->process = &p;
    State& ref = *fresh;
    p.setExtension(kStateKey, std::move(fresh));
    return ref;
}

State& state() { return detail::stateOf(platform::Process::current()); }

// Unlike state(), this never creates a State.
State* stateOrNull() {
    platform::Process* p = platform::Process::currentOrNull();
    return p ? p->extension<State>(detail::kStateKey) : nullptr;
}

ClassRef::ClassRef(const char* name) : name_(name), index_(nextClassRefIndex()) {}

rt::Class ClassRef::lookUp(State& st) const {
    // Index 5 with a cache of 2 entries grows it to 6.
    if (st.classCache.size() <= index_) st.classCache.resize(index_ + 1);
    State::CachedClass& slot = st.classCache[index_];
    // The state's own process, which need not be the current one.
    const rt::Runtime& runtime = st.process->runtime();
    slot.cls = runtime.lookUpClass(name_);
    // A miss with 120 classes defined stores 120, and get() answers null until that count changes.
    slot.absentAt = slot.cls ? SIZE_MAX : runtime.classesDefined();
    return slot.cls;
}

const ns::Value* setting(const State& st, std::string_view key) {
    return st.settings ? ns::objectForKey(*st.settings, key) : nullptr;
}

}  // namespace tintara
