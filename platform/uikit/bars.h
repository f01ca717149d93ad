// Bars: UINavigationBar, UISearchBar, UIToolbar and UITabBar with their
// background views, tab bar items and the tab bar's buttons.
//
// Navigation and tab bars hold a background view that holds a _UIBackdropView,
// so such a backdrop's grandparent is the bar, as on the device. A tab bar
// makes one UITabBarButton per item when it lays out; each button holds an image
// view and a label whose class names, like the button's, contain "UITab".
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/foundation/strings.h"
#include "platform/uikit/controls.h"
#include "platform/uikit/view.h"

namespace ui {

// A text-attributes dictionary: attribute name (ns::NSForegroundColorAttributeName,
// ns::NSFontAttributeName, ...) to value. Empty stands for nil.
using TextAttributes = std::map<std::string, ns::AttributeValue>;

struct UINavigationBarStorage : UIViewStorage {
    rt::Id barTintColor;
    TextAttributes titleTextAttributes;
    bool translucent = true;
    rt::Id background;  // a _UINavigationBarBackground subview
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
};

struct UITabBarStorage : UIViewStorage {
    rt::Id tintColor;  // the tab bar's own, apart from UIView's
    rt::Id barTintColor;
    rt::Id selectedImageTintColor;
    bool translucent = true;
    std::vector<rt::Id> items;       // UITabBarItems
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

namespace msg {
using rt::Id;
using rt::id;
using rt::Message;

// Shared by the bars
inline const Message<Id()> barTintColor{"barTintColor"};
inline const Message<void(id)> setBarTintColor{"setBarTintColor:"};
inline const Message<bool()> isTranslucent{"isTranslucent"};
inline const Message<void(bool)> setTranslucent{"setTranslucent:"};

// UINavigationBar
inline const Message<ui::TextAttributes()> titleTextAttributes{"titleTextAttributes"};
inline const Message<void(ui::TextAttributes)> setTitleTextAttributes{"setTitleTextAttributes:"};

// UIToolbar (private)
inline const Message<void(id, bool)> setBarTintColor_force{"setBarTintColor:force:"};

// UITabBar
inline const Message<Id()> selectedImageTintColor{"selectedImageTintColor"};
inline const Message<void(id)> setSelectedImageTintColor{"setSelectedImageTintColor:"};
inline const Message<std::vector<Id>()> items{"items"};
inline const Message<void(std::vector<Id>)> setItems{"setItems:"};

// UITabBarItem (image: platform/uikit/view.h)
inline const Message<Id(ns::Str, id, id)> initWithTitle_image_selectedImage{"initWithTitle:image:selectedImage:"};
inline const Message<ns::Str()> title{"title"};
inline const Message<Id()> selectedImage{"selectedImage"};

// UITabBarButton
inline const Message<Id(id, id, ns::Str, cg::UIEdgeInsets)> initWithImage_selectedImage_label_withInsets{
    "initWithImage:selectedImage:label:withInsets:"};
inline const Message<void(id)> _setUnselectedTintColor{"_setUnselectedTintColor:"};
}  // namespace msg

namespace ui {

// Registers the bars, their backgrounds, UITabBarItem, UITabBarButton and its parts.
void registerBarClasses(rt::Runtime& rt);

// A new tab bar item of the current process.
rt::Id makeTabBarItem(ns::Str title, rt::id image = nullptr, rt::id selectedImage = nullptr);

}  // namespace ui
