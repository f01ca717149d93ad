// UIViewController: a controller that loads its view on first use and takes
// part in the layout of that view (viewWillLayoutSubviews before it,
// viewDidLayoutSubviews after it).
#pragma once

#include <functional>

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"
#include "platform/uikit/views/view.h"

namespace ui {

struct UIViewControllerStorage : rt::Object {
    rt::Id view;            // null until loaded
    rt::Id navigationItem;  // made on first use; holds the controller's title
    rt::Id presented;       // the controller presented over this one, if any
};

}  // namespace ui

namespace msg {
using rt::Id;
using rt::id;
using rt::Message;

inline const Message<Id()> view{"view"};
inline const Message<void(id)> setView{"setView:"};
inline const Message<bool()> isViewLoaded{"isViewLoaded"};
inline const Message<void()> loadView{"loadView"};
inline const Message<void()> viewDidLoad{"viewDidLoad"};
inline const Message<void(bool)> viewWillAppear{"viewWillAppear:"};
inline const Message<void()> viewWillLayoutSubviews{"viewWillLayoutSubviews"};
inline const Message<void()> viewDidLayoutSubviews{"viewDidLayoutSubviews"};
// The title is the navigation item's (title and setTitle: are shared with the
// bar items, platform/uikit/bars/bars.h and modal.h).
inline const Message<Id(ns::Str, id)> initWithNibName_bundle{"initWithNibName:bundle:"};
inline const Message<Id()> navigationItem{"navigationItem"};
inline const Message<void(id, bool, std::function<void()>)> presentViewController_animated_completion{
    "presentViewController:animated:completion:"};
inline const Message<Id()> presentedViewController{"presentedViewController"};
}  // namespace msg

namespace ui {

// Registers UIViewController.
void registerViewControllerClasses(rt::Runtime& rt);

// One layout pass of a controller's view as the platform runs it: the
// controller's viewWillLayoutSubviews, the view's layoutIfNeeded (the view
// loaded first when it is not), then viewDidLayoutSubviews. All are sends.
void layoutControllerView(rt::id controller);

}  // namespace ui
