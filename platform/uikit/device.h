// UIDevice: the shared object describing the device a process runs on. Its
// model is the simulated device's ("iPhone" unless the device was set up as
// another).
#pragma once

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"

namespace msg {
inline const rt::Message<rt::Id()> currentDevice{"currentDevice"};  // class method
inline const rt::Message<ns::Str()> model{"model"};
}  // namespace msg

namespace ui {

// Registers UIDevice.
void registerUIDevice(rt::Runtime& rt);

}  // namespace ui
