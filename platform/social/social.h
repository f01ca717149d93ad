// The Social framework's compose view controller: what a share sheet for a
// service was given (initial text, URLs) is kept for tests and tools.
#pragma once

#include <string>
#include <vector>

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"

namespace msg {
inline const rt::Message<rt::Id(ns::Str)> composeViewControllerForServiceType{
    "composeViewControllerForServiceType:"};  // class method
inline const rt::Message<bool(ns::Str)> setInitialText{"setInitialText:"};
inline const rt::Message<bool(ns::Str)> addURL{"addURL:"};
}  // namespace msg

namespace social {

inline constexpr const char* SLServiceTypeTwitter = "com.apple.social.twitter";

struct ComposeSheet {
    std::string serviceType;
    ns::Str initialText;
    std::vector<std::string> urls;
};
// What a compose view controller holds; empty for anything else.
ComposeSheet composeSheet(rt::id controller);

void registerSocial(rt::Runtime& rt);

}  // namespace social
