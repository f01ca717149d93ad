// UIAlertView: a shown alert is visible to tests and tools (title, message,
// buttons, tag, delegate) and can be tapped by button index, which calls the
// delegate as the platform does.
#pragma once

#include <string>
#include <vector>

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"
#include "platform/uikit/modal/messages.h"

namespace ui {

struct AlertInfo {
    ns::Str title;
    ns::Str message;
    std::vector<std::string> buttons;  // cancel button first, when there is one
    long tag = 0;
    rt::id delegate = nullptr;  // not owned, as on the platform
    long style = 0;
};

inline constexpr long UIAlertViewStylePlainTextInput = 2;

// Alerts shown and not yet dismissed in the current process, oldest first.
std::vector<rt::Id> visibleAlerts();
// The titles of every alert shown in the current process so far, dismissed ones
// too, in the order they were shown (a title as it was when shown).
std::vector<ns::Str> shownAlertTitles();
AlertInfo alertInfo(rt::id alert);
// Taps a button: the delegate receives alertView:clickedButtonAtIndex:, the
// alert is dismissed, then the delegate receives alertView:didDismissWithButtonIndex:.
// Answers NO for an index without a button or an alert that is not shown.
bool tapAlertButton(rt::id alert, long index);

void registerUIAlertView(rt::Runtime& rt);

}  // namespace ui
