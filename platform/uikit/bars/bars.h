// Bars: UINavigationBar, UISearchBar, UIToolbar and UITabBar with their
// background views, tab bar items and the tab bar's buttons, and the items that
// navigation bars and toolbars show (UINavigationItem, UIBarButtonItem).
//
// Navigation and tab bars hold a background view that holds a _UIBackdropView,
// so such a backdrop's grandparent is the bar, as on the device. A tab bar
// makes one UITabBarButton per item when it lays out; each button holds an image
// view and a label whose class names, like the button's, contain "UITab".
//
// A navigation bar shows its top item's title in a UINavigationItemView and,
// when there is an item below it, that item's title as the back button in a
// UINavigationItemButtonView; a toolbar shows each of its bar button items in a
// UIToolbarButton. These views are made when the bar lays out after its items
// changed, and keep their item in the instance variable _item, as the
// device's do. They draw the item's title themselves (no label subview).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/foundation/strings.h"
#include "platform/uikit/bars/messages.h"
#include "platform/uikit/controls/controls.h"
#include "platform/uikit/views/view.h"

namespace ui {

struct UINavigationBarStorage : UIViewStorage {
    rt::Id barTintColor;
    TextAttributes titleTextAttributes;
    bool translucent = true;
    rt::Id background;  // a _UINavigationBarBackground subview
    std::vector<rt::Id> items;      // UINavigationItems, the top one last
    std::vector<rt::Id> shown;      // the back and top items the item views were made for
    std::vector<rt::Id> itemViews;  // UINavigationItemButtonView and UINavigationItemView subviews
};

// UINavigationItem and UIBarButtonItem (a UIBarItem on the device) keep a
// title; a bar button item also its image, background image and target-action,
// a navigation item the bar button item shown at the right of the bar.
struct UIBarItemStorage : rt::Object {
    ns::Str title;
    rt::Id image;
    rt::Id backgroundImage;  // for the normal state and default metrics
    long style = 0;
    rt::id target = nullptr;  // not owned, as on the platform
    rt::SEL action = nullptr;
    rt::Id rightBarButtonItem;
};

struct UISearchBarStorage : UIViewStorage {
    rt::Id barTintColor;
    rt::Id background;  // a UISearchBarBackground subview
};

struct UISearchBarBackgroundStorage : UIViewStorage {
    rt::Id barTintColor;
};

struct UIToolbarStorage : UIViewStorage {
    rt::Id barTintColor;
    bool translucent = true;
    std::vector<rt::Id> items;    // UIBarButtonItems
    std::vector<rt::Id> laidOut;  // the items the buttons were made for
    std::vector<rt::Id> buttons;  // UIToolbarButton subviews, one per item
};

struct UITabBarStorage : UIViewStorage {
    rt::Id tintColor;  // the tab bar's own, apart from UIView's
    rt::Id barTintColor;
    rt::Id selectedImageTintColor;
    bool translucent = true;
    std::vector<rt::Id> items;       // UITabBarItems
    rt::Id selectedItem;             // one of the items, or nil; its button is selected at layout
    std::vector<rt::Id> laidOut;     // the items the buttons were made for
    std::vector<rt::Id> buttons;     // UITabBarButton subviews, one per item
    rt::Id background;               // a _UITabBarBackgroundView subview
};

struct UITabBarItemStorage : rt::Object {
    ns::Str title;
    rt::Id image;
    rt::Id selectedImage;
};

struct UITabBarButtonStorage : UIControlStorage {
    rt::Id selectedImage;
    cg::UIEdgeInsets insets;
    rt::Id unselectedTintColor;  // set by _setUnselectedTintColor:
    rt::Id imageView;            // a UITabBarSwappableImageView subview
    rt::Id label;                // a UITabBarButtonLabel subview
};

}  // namespace ui

namespace ui {

// Registers the bars, their backgrounds, UITabBarItem, UITabBarButton and its parts.
void registerBarClasses(rt::Runtime& rt);

// A new tab bar item of the current process.
rt::Id makeTabBarItem(ns::Str title, rt::id image = nullptr, rt::id selectedImage = nullptr);

// A new navigation item (initWithTitle:) and a new bar button item (init, then
// setTitle:) of the current process.
rt::Id makeNavigationItem(ns::Str title);
rt::Id makeBarButtonItem(ns::Str title);
// Taps a bar button item: its action is sent to its target with the item as
// the sender. Answers NO when it has no target or the target does not answer.
bool tapBarButtonItem(rt::id item);

}  // namespace ui
