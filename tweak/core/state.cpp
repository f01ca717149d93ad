#include "tweak/core/state.h"

#include <atomic>

namespace tintara {

namespace {
const std::size_t kStateKey = platform::allocateExtensionKey();

std::size_t nextClassRefIndex() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

State& stateOf(platform::Process& p) {
    if (State* st = p.extension<State>(kStateKey)) return *st;
    auto fresh = std::make_unique<State>();
    State& ref = *fresh;
    p.setExtension(kStateKey, std::move(fresh));
    return ref;
}
}  // namespace

State& state() { return stateOf(platform::Process::current()); }

State& state(rt::id obj) { return obj ? stateOf(platform::Process::of(obj)) : state(); }

State* stateOrNull() {
    platform::Process* p = platform::Process::currentOrNull();
    return p ? p->extension<State>(kStateKey) : nullptr;
}

ClassRef::ClassRef(const char* name) : name_(name), index_(nextClassRefIndex()) {}

rt::Class ClassRef::get(State& st) const {
    if (st.classCache.size() <= index_) st.classCache.resize(index_ + 1, nullptr);
    rt::Class& slot = st.classCache[index_];
    if (!slot) slot = rt::objc_getClass(name_);
    return slot;
}

const ns::Value* setting(const State& st, std::string_view key) {
    return st.settings ? ns::objectForKey(*st.settings, key) : nullptr;
}

}  // namespace tintara
