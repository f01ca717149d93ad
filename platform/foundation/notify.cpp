#include "platform/foundation/notify.h"

#include "platform/host/process.h"

namespace cf {

CFNotificationCenterRef CFNotificationCenterGetDarwinNotifyCenter() { return &platform::Process::current().device(); }

void CFNotificationCenterAddObserver(CFNotificationCenterRef center, void* observer, CFNotificationCallback callback,
                                     const std::string& name, const void*, CFNotificationSuspensionBehavior) {
    if (!center || !callback) return;
    center->addObserver(platform::Process::current(), name,
                        [center, observer, callback](platform::Process&, const std::string& posted) {
                            callback(center, observer, posted, nullptr, nullptr);
                        });
}

void CFNotificationCenterPostNotification(CFNotificationCenterRef center, const std::string& name, const void*,
                                          const ns::Dict*, bool) {
    if (center) center->post(name);
}

}  // namespace cf

namespace libc {
int system(const std::string& command) { return platform::Process::current().device().system(command); }
}  // namespace libc

namespace ns {
void NSLog(const std::string& line) { platform::Process::current().device().log(line); }
}  // namespace ns
