/*
 * Registers a device class whose shared instance is made on first request and kept per process,
 * and whose model is read from the process's device at each call.
 */
#include "platform/uikit/device.h"

#include "platform/host/process.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"

namespace ui {

void registerUIDevice(rt::Runtime& rt) {
    rt::ClassBuilder(rt, "UIDevice", "NSObject")
        .classMethod(msg::currentDevice,
                     [](rt::id self, rt::SEL) -> rt::Id {
                         // Held by reference, so the assignment below fills the process's own slot
                         // for later calls.
                         rt::Id& shared = platform::Process::current().singleton("UIDevice.current");
                         if (!shared) shared = rt::make(static_cast<rt::Class>(self));
                         return shared;
                     })
        .method(msg::model, [](rt::id self, rt::SEL) -> ns::Str {
            return platform::Process::of(self).device().model();
        });
}

}  // namespace ui
