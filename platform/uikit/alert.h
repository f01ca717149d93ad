// UIAlertView: a shown alert is visible to tests and tools (title, message,
// buttons, tag, delegate) and can be tapped by button index, which calls the
// delegate as the platform does.
#pragma once

#include <string>
#include <vector>

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"

namespace msg {
inline const rt::Message<rt::Id(ns::Str, ns::Str, rt::id, ns::Str, std::vector<std::string>)>
    initWithTitle_message_delegate_cancelButtonTitle_otherButtonTitles{
        "initWithTitle:message:delegate:cancelButtonTitle:otherButtonTitles:"};
inline const rt::Message<void()> show{"show"};
// Delegate messages.
inline const rt::Message<void(rt::id, long)> alertView_clickedButtonAtIndex{"alertView:clickedButtonAtIndex:"};
inline const rt::Message<void(rt::id, long)> alertView_didDismissWithButtonIndex{
    "alertView:didDismissWithButtonIndex:"};
}  // namespace msg

namespace ui {

struct AlertInfo {
    ns::Str title;
    ns::Str message;
    std::vector<std::string> buttons;  // cancel button first, when there is one
    long tag = 0;
    rt::id delegate = nullptr;  // not owned, as on the platform
};

// Alerts shown and not yet dismissed in the current process, oldest first.
std::vector<rt::Id> visibleAlerts();
AlertInfo alertInfo(rt::id alert);
// Taps a button: the delegate receives alertView:clickedButtonAtIndex:, the
// alert is dismissed, then the delegate receives alertView:didDismissWithButtonIndex:.
// Answers NO for an index without a button or an alert that is not shown.
bool tapAlertButton(rt::id alert, long index);

void registerUIAlertView(rt::Runtime& rt);

}  // namespace ui
