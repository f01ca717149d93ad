// The messages of alerts and action sheets: UIAlertView, UIActionSheet and the
// modal item content views.
#pragma once

#include <string>
#include <vector>

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"
#include "platform/uikit/drawing/geometry.h"

namespace msg {
using rt::Id;
using rt::id;
using rt::Message;

// UIAlertView
inline const rt::Message<rt::Id(ns::Str, ns::Str, rt::id, ns::Str, std::vector<std::string>)>
    initWithTitle_message_delegate_cancelButtonTitle_otherButtonTitles{
        "initWithTitle:message:delegate:cancelButtonTitle:otherButtonTitles:"};
inline const rt::Message<void()> show{"show"};
// UIAlertViewStyle: 0 default, 1 secure text input, 2 plain text input, 3 login and password.
inline const rt::Message<long()> alertViewStyle{"alertViewStyle"};
inline const rt::Message<void(long)> setAlertViewStyle{"setAlertViewStyle:"};
// The text field at that index (0 for the plain text input); nil when the style has none.
inline const rt::Message<rt::Id(long)> textFieldAtIndex{"textFieldAtIndex:"};
// Delegate messages.
inline const rt::Message<void(rt::id, long)> alertView_clickedButtonAtIndex{"alertView:clickedButtonAtIndex:"};
inline const rt::Message<void(rt::id, long)> alertView_didDismissWithButtonIndex{
    "alertView:didDismissWithButtonIndex:"};

// UIActionSheet (title and setTitle: are shared, platform/uikit/views/messages.h) and the content views
inline const Message<long(ns::Str)> addButtonWithTitle{"addButtonWithTitle:"};
inline const Message<long()> numberOfButtons{"numberOfButtons"};
inline const Message<ns::Str(long)> buttonTitleAtIndex{"buttonTitleAtIndex:"};
inline const Message<void(id)> showInView{"showInView:"};

// _UIModalItemContentView (titleLabel is shared, platform/uikit/views/messages.h;
// the action sheet tells it of its rows with a table delegate message,
// platform/uikit/tables/messages.h)
inline const Message<Id()> messageLabel{"messageLabel"};
inline const Message<void(id)> setMessageLabel{"setMessageLabel:"};
inline const Message<Id()> subtitleLabel{"subtitleLabel"};
inline const Message<void(id)> setSubtitleLabel{"setSubtitleLabel:"};
inline const Message<void(id)> setTitleLabel{"setTitleLabel:"};
inline const Message<Id()> passwordTextField{"passwordTextField"};
inline const Message<void(id)> setPasswordTextField{"setPasswordTextField:"};
inline const Message<Id()> loginTextField{"loginTextField"};
inline const Message<void(id)> setLoginTextField{"setLoginTextField:"};

// _UIModalItemAlertBackgroundView: the background image for a size, a radial
// gradient from the inner colour at the centre to the outer colour at the corners.
inline const Message<Id(cg::CGSize, id, id)> _gradientImageForBoundsSize_withInnerColor_outerColor{
    "_gradientImageForBoundsSize:withInnerColor:outerColor:"};


}  // namespace msg
