// NSBundle: the process's main bundle and its identifier.
#pragma once

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"

namespace msg {
inline const rt::Message<rt::Id()> mainBundle{"mainBundle"};
inline const rt::Message<ns::Str()> bundleIdentifier{"bundleIdentifier"};
}  // namespace msg

namespace ns {

void registerBundleClasses(rt::Runtime& rt);

// `[[NSBundle mainBundle] bundleIdentifier]` in the current process: nil for a
// process without one.
Str mainBundleIdentifier();

}  // namespace ns
