// The app-list library stand-in: ALApplicationList answers the installed apps
// of the device and their icons.
#pragma once

#include <map>
#include <string>

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"

namespace msg {
inline const rt::Message<rt::Id()> sharedApplicationList{"sharedApplicationList"};
inline const rt::Message<rt::Id(long, ns::Str)> iconOfSize_forDisplayIdentifier{"iconOfSize:forDisplayIdentifier:"};
}  // namespace msg

namespace applist {

inline constexpr long ALApplicationIconSizeSmall = 29;
inline constexpr long ALApplicationIconSizeLarge = 59;

// Display identifier → display name of every installed app of the current device.
std::map<std::string, std::string> installedApplications();

void registerAppList(rt::Runtime& rt);

}  // namespace applist
