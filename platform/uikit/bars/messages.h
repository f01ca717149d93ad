// The messages of bars and their items: UINavigationBar, UIToolbar, UITabBar,
// UINavigationItem, UIBarButtonItem, UITabBarItem and UITabBarButton.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"
#include "platform/uikit/drawing/geometry.h"

namespace ui {

// A text-attributes dictionary: attribute name (ns::NSForegroundColorAttributeName,
// ns::NSFontAttributeName, ...) to value. Empty stands for nil.
using TextAttributes = std::map<std::string, ns::AttributeValue>;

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

// UINavigationBar's items (items and setItems: below are shared with the
// tab bar and the toolbar)
inline const Message<void(id, bool)> pushNavigationItem_animated{"pushNavigationItem:animated:"};
inline const Message<Id()> topItem{"topItem"};
inline const Message<Id()> backItem{"backItem"};

// UINavigationItem (title and setTitle: are shared, platform/uikit/views/messages.h)
inline const Message<Id(ns::Str)> initWithTitle{"initWithTitle:"};

// UINavigationItem's right item
inline const Message<Id()> rightBarButtonItem{"rightBarButtonItem"};
inline const Message<void(id)> setRightBarButtonItem{"setRightBarButtonItem:"};
// UIBarButtonItem (image is UIImageView's)
inline const Message<Id(id, long, id, rt::SEL)> initWithImage_style_target_action{
    "initWithImage:style:target:action:"};
inline const Message<void(id, long, long)> setBackgroundImage_forState_barMetrics{
    "setBackgroundImage:forState:barMetrics:"};
inline const Message<Id(long, long)> backgroundImageForState_barMetrics{"backgroundImageForState:barMetrics:"};
inline const Message<Id()> target{"target"};
inline const Message<rt::SEL()> action{"action"};
// UIToolbar (private)
inline const Message<void(id, bool)> setBarTintColor_force{"setBarTintColor:force:"};

// UITabBar
inline const Message<Id()> selectedImageTintColor{"selectedImageTintColor"};
inline const Message<void(id)> setSelectedImageTintColor{"setSelectedImageTintColor:"};
inline const Message<std::vector<Id>()> items{"items"};
inline const Message<void(std::vector<Id>)> setItems{"setItems:"};
inline const Message<Id()> selectedItem{"selectedItem"};
inline const Message<void(id)> setSelectedItem{"setSelectedItem:"};

// UITabBarItem (image is UIImageView's)
inline const Message<Id(ns::Str, id, id)> initWithTitle_image_selectedImage{"initWithTitle:image:selectedImage:"};
inline const Message<Id()> selectedImage{"selectedImage"};

// UITabBarButton
inline const Message<Id(id, id, ns::Str, cg::UIEdgeInsets)> initWithImage_selectedImage_label_withInsets{
    "initWithImage:selectedImage:label:withInsets:"};
inline const Message<void(id)> _setUnselectedTintColor{"_setUnselectedTintColor:"};

}  // namespace msg
