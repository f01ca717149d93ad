// Core Foundation's Darwin notify center, the C library's system() and NSLog, as
// the simulated device provides them to the code running in a process.
#pragma once

#include <string>

#include "platform/foundation/value.h"

namespace platform {
class Device;
}

namespace cf {

using CFNotificationCenterRef = platform::Device*;
using CFNotificationCallback = void (*)(CFNotificationCenterRef center, void* observer, const std::string& name,
                                        const void* object, const ns::Dict* userInfo);
enum CFNotificationSuspensionBehavior {
    CFNotificationSuspensionBehaviorDrop = 1,
    CFNotificationSuspensionBehaviorCoalesce = 2,
    CFNotificationSuspensionBehaviorHold = 3,
    CFNotificationSuspensionBehaviorDeliverImmediately = 4,
};

// The device-wide center of the current process's device.
CFNotificationCenterRef CFNotificationCenterGetDarwinNotifyCenter();
// Registers callback for name in the current process; it is called on that
// process's main run loop. Darwin notifications carry no object or user info.
void CFNotificationCenterAddObserver(CFNotificationCenterRef center, void* observer, CFNotificationCallback callback,
                                     const std::string& name, const void* object,
                                     CFNotificationSuspensionBehavior behavior);
void CFNotificationCenterPostNotification(CFNotificationCenterRef center, const std::string& name, const void* object,
                                          const ns::Dict* userInfo, bool deliverImmediately);

}  // namespace cf

namespace libc {
// system(3) on the simulated device of the current process: never runs
// anything on the host machine.
int system(const std::string& command);
}  // namespace libc

namespace ns {
// NSLog: a line in the system log of the current process's device.
void NSLog(const std::string& line);
}  // namespace ns
