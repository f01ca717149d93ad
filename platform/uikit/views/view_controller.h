// UIViewController: a controller that loads its view on first use and takes
// part in the layout of that view (viewWillLayoutSubviews before it,
// viewDidLayoutSubviews after it).
#pragma once

#include <functional>

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"
#include "platform/uikit/views/messages.h"
#include "platform/uikit/views/view.h"

namespace ui {

struct UIViewControllerStorage : rt::Object {
    rt::Id view;            // null until loaded
    rt::Id navigationItem;  // made on first use; holds the controller's title
    rt::Id presented;       // the controller presented over this one, if any
};

}  // namespace ui

namespace ui {

// Registers UIViewController.
void registerViewControllerClasses(rt::Runtime& rt);

// One layout pass of a controller's view as the platform runs it: the
// controller's viewWillLayoutSubviews, the view's layoutIfNeeded (the view
// loaded first when it is not), then viewDidLayoutSubviews. All are sends.
void layoutControllerView(rt::id controller);

}  // namespace ui
