/*
 * Builds the UIViewController class from small functions over one storage struct, and runs a
 * layout pass on a controller. Code that needs the view sends the view message, which loads it on
 * demand, so presenting or laying out a controller also loads it. The title has no field of its
 * own: it is read from and written to the navigation item, also made on demand. Loading and layout
 * go through message sends, so a subclass's override takes part in the same order.
 */
#include "platform/uikit/views/view_controller.h"

#include "platform/host/process.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/bars/bars.h"

namespace ui {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

UIViewControllerStorage& controller(id self) { return rt::as<UIViewControllerStorage>(self); }

// The view is loaded (loadView, then viewDidLoad) the first time it is asked for.
Id view(id self, SEL) {
    if (!controller(self).view) {
        msg::loadView(self);
        // The field is tested again because an override of loadView may leave it null. viewDidLoad
        // is then not sent, and the next ask tries the load again.
        if (controller(self).view) msg::viewDidLoad(self);
    }
    return controller(self).view;
}

// A plain view the size of the screen of a phone.
void loadView(id self, SEL) {
    rt::Class viewClass = rt::runtimeOf(self).lookUpClass("UIView");
    msg::setView(self, msg::initWithFrame(msg::alloc(viewClass), cg::CGRectMake(0, 0, 320, 568)));
}

Id navigationItem(id self, SEL) {
    // A reference to the stored field, so the assignment below fills the storage and later calls
    // return the same item.
    Id& item = controller(self).navigationItem;
    if (!item) item = makeNavigationItem(std::nullopt);
    return item;
}

// Presenting shows the other controller's view over this one; the completion
// runs once it is shown.
void present(id self, SEL, id other, bool, std::function<void()> completion) {
    controller(self).presented = other;
    // Sent only for its effect: the other controller's view is loaded before the completion runs.
    msg::view(other);
    if (completion) completion();
}

}  // namespace

void registerViewControllerClasses(rt::Runtime& rt) {
    rt::ClassBuilder::withStorage<UIViewControllerStorage>(rt, "UIViewController", "UIResponder")
        .method(msg::view, view)
        .method(msg::setView, [](id self, SEL, id v) { controller(self).view = v; })
        .method(msg::isViewLoaded, [](id self, SEL) { return controller(self).view != nullptr; })
        .method(msg::loadView, loadView)
        .method(msg::viewDidLoad, [](id, SEL) {})
        .method(msg::viewWillAppear, [](id, SEL, bool) {})
        .method(msg::viewWillLayoutSubviews, [](id, SEL) {})
        .method(msg::viewDidLayoutSubviews, [](id, SEL) {})
        .method(msg::initWithNibName_bundle, [](id self, SEL, ns::Str, id) { return msg::init(self); })
        .method(msg::navigationItem, navigationItem)
        .method(msg::title, [](id self, SEL) { return msg::title(msg::navigationItem(self)); })
        .method(msg::setTitle, [](id self, SEL, ns::Str t) { msg::setTitle(msg::navigationItem(self), std::move(t)); })
        .method(msg::presentViewController_animated_completion, present)
        .method(msg::presentedViewController, [](id self, SEL) { return controller(self).presented; });
}

void layoutControllerView(rt::id controller) {
    if (!controller) return;
    msg::viewWillLayoutSubviews(controller);
    msg::layoutIfNeeded(msg::view(controller));
    msg::viewDidLayoutSubviews(controller);
}

}  // namespace ui
