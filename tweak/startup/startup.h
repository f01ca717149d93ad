// The tweak library's entry points: the main and second initialisers, which
// the injection host runs in that order once per process.
#pragma once

#include "platform/foundation/strings.h"
#include "platform/host/injection.h"
#include "platform/runtime/runtime.h"
#include "tweak/core/hooks.h"
#include "tweak/core/state.h"

namespace msg {
// Added to SBApplication at start-up: the path of the app's OverrideFile.
inline const rt::Message<ns::Str()> overridePath{"overridePath"};
}  // namespace msg

namespace tintara {

void mainInitialiser();
void secondInitialiser();
// Both, in order, as the loader runs them.
platform::InitialiserList initialisers();

// The process enabled test on the current SettingsStore.
bool processEnabled(const State& st, const ns::Str& bundleIdentifier);
// Whether a group's guard holds in the current process (classes looked up and cached).
bool guardHolds(Group g, State& st, const ns::Str& bundleIdentifier);

}  // namespace tintara

extern "C" platform::InitialiserList substrate_initialisers();
