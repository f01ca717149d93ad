#include "platform/uikit/bars/bars.h"

#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/text/messages.h"

namespace ui {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

Id newView(id of, const char* className, cg::CGRect frame = cg::CGRectZero) {
    return msg::initWithFrame(msg::alloc(rt::runtimeOf(of).lookUpClass(className)), frame);
}

UINavigationBarStorage& navBar(id self) { return rt::as<UINavigationBarStorage>(self); }
UISearchBarStorage& searchBar(id self) { return rt::as<UISearchBarStorage>(self); }
UIToolbarStorage& toolbar(id self) { return rt::as<UIToolbarStorage>(self); }
UITabBarStorage& tabBar(id self) { return rt::as<UITabBarStorage>(self); }
UITabBarItemStorage& item(id self) { return rt::as<UITabBarItemStorage>(self); }
UITabBarButtonStorage& tabButton(id self) { return rt::as<UITabBarButtonStorage>(self); }

// --- bar backgrounds ------------------------------------------------------------

// The navigation and tab bar backgrounds each hold a backdrop filling them.
Id backgroundInitWithFrame(id self, const char* definingClass, cg::CGRect frame) {
    Id me = callSuper(self, definingClass, msg::initWithFrame, frame);
    Id backdrop = msg::initWithStyle(msg::alloc(rt::runtimeOf(me).lookUpClass("_UIBackdropView")), 0);
    msg::setFrame(backdrop, msg::bounds(me));
    msg::addSubview(me, backdrop);
    return me;
}

void fillWithSubviews(id self) {
    const cg::CGRect bounds = msg::bounds(self);
    for (const Id& sub : msg::subviews(self)) msg::setFrame(sub, bounds);
}

// --- UINavigationBar ----------------------------------------------------------------

Id navBarInitWithFrame(id self, SEL, cg::CGRect frame) {
    Id me = callSuper(self, "UINavigationBar", msg::initWithFrame, frame);
    if (auto* s = rt::asOrNull<UINavigationBarStorage>(me.get())) {
        s->background = newView(me, "_UINavigationBarBackground", msg::bounds(me));
        msg::insertSubview_atIndex(me, s->background, 0);
    }
    return me;
}

// The bar shows the top item's title and, below a pushed item, the back
// button; the item views are made anew when those two items changed since the
// last layout. The back button takes the left part, the title the middle.
void navBarMakeItemViews(id self) {
    UINavigationBarStorage& s = navBar(self);
    Id top = s.items.empty() ? Id() : s.items.back();
    Id back = s.items.size() < 2 ? Id() : s.items[s.items.size() - 2];
    std::vector<Id> wanted{back, top, msg::rightBarButtonItem(top)};
    if (wanted == s.shown) return;
    std::vector<Id> old = std::move(s.itemViews);
    s.itemViews.clear();
    for (const Id& v : old) msg::removeFromSuperview(v);
    std::vector<Id> views;
    Id right = msg::rightBarButtonItem(top);
    const std::pair<Id, const char*> parts[] = {
        {back, "UINavigationItemButtonView"}, {top, "UINavigationItemView"}, {right, "UINavigationButton"}};
    for (const auto& [item, className] : parts) {
        if (!item) continue;
        Id view = newView(self, className);
        rt::setIvarObject(view, "_item", item);
        msg::addSubview(self, view);
        views.push_back(view);
    }
    navBar(self).itemViews = std::move(views);
    navBar(self).shown = std::move(wanted);
}

void navBarSetItems(id self, SEL, std::vector<Id> items) {
    navBar(self).items = std::move(items);
    msg::setNeedsLayout(self);
}

void navBarPushItem(id self, SEL, id item, bool) {
    if (!item) return;
    navBar(self).items.push_back(item);
    msg::setNeedsLayout(self);
}

void navBarLayoutSubviews(id self, SEL) {
    callSuper(self, "UINavigationBar", msg::layoutSubviews);
    msg::setFrame(navBar(self).background, msg::bounds(self));
    navBarMakeItemViews(self);
    const cg::CGRect b = msg::bounds(self);
    for (const Id& v : std::vector<Id>(navBar(self).itemViews)) {
        const bool isBack = msg::isKindOfClass(v, rt::runtimeOf(self).lookUpClass("UINavigationItemButtonView"));
        const bool isRight = msg::isKindOfClass(v, rt::runtimeOf(self).lookUpClass("UINavigationButton"));
        // The back button takes the left 30%; the title is centred on the bar;
        // the right item is a square button at the right edge.
        if (isRight)
            msg::setFrame(v, cg::CGRectMake(b.size.width - b.size.height - 4, 0, b.size.height, b.size.height));
        else
            msg::setFrame(v, isBack ? cg::CGRectMake(0, 0, b.size.width * 3 / 10, b.size.height)
                                    : cg::CGRectMake(b.size.width * 3 / 10, 0, b.size.width * 4 / 10, b.size.height));
    }
}

// --- UISearchBar ----------------------------------------------------------------------

Id searchBarInitWithFrame(id self, SEL, cg::CGRect frame) {
    Id me = callSuper(self, "UISearchBar", msg::initWithFrame, frame);
    if (auto* s = rt::asOrNull<UISearchBarStorage>(me.get())) {
        s->background = newView(me, "UISearchBarBackground", msg::bounds(me));
        msg::insertSubview_atIndex(me, s->background, 0);
    }
    return me;
}

// The search bar's bar tint is drawn by its background view, which receives it by a send.
void searchBarSetBarTintColor(id self, SEL, id colour) {
    UISearchBarStorage& s = searchBar(self);
    s.barTintColor = colour;
    msg::setBarTintColor(s.background, colour);
}

// --- UIToolbar -------------------------------------------------------------------------

void toolbarSetItems(id self, SEL, std::vector<Id> items) {
    toolbar(self).items = std::move(items);
    msg::setNeedsLayout(self);
}

// Makes the buttons anew when the items changed since the last layout, then
// spreads them evenly over the bar.
void toolbarLayoutSubviews(id self, SEL) {
    callSuper(self, "UIToolbar", msg::layoutSubviews);
    UIToolbarStorage& s = toolbar(self);
    if (s.laidOut != s.items) {
        std::vector<Id> old = std::move(s.buttons);
        s.buttons.clear();
        for (const Id& b : old) msg::removeFromSuperview(b);
        std::vector<Id> items = s.items;
        std::vector<Id> buttons;
        for (const Id& it : items) {
            Id button = newView(self, "UIToolbarButton");
            rt::setIvarObject(button, "_item", it);
            msg::addSubview(self, button);
            buttons.push_back(button);
        }
        toolbar(self).buttons = std::move(buttons);
        toolbar(self).laidOut = std::move(items);
    }
    const cg::CGRect bounds = msg::bounds(self);
    std::vector<Id> buttons = toolbar(self).buttons;
    const double width = buttons.empty() ? 0 : bounds.size.width / static_cast<double>(buttons.size());
    for (std::size_t i = 0; i < buttons.size(); ++i)
        msg::setFrame(buttons[i], cg::CGRectMake(width * static_cast<double>(i), 0, width, bounds.size.height));
}

// --- UITabBar ---------------------------------------------------------------------------

Id tabBarInitWithFrame(id self, SEL, cg::CGRect frame) {
    Id me = callSuper(self, "UITabBar", msg::initWithFrame, frame);
    if (auto* s = rt::asOrNull<UITabBarStorage>(me.get())) {
        s->background = newView(me, "_UITabBarBackgroundView", msg::bounds(me));
        msg::insertSubview_atIndex(me, s->background, 0);
    }
    return me;
}

Id tabBarTintColor(id self, SEL) {
    if (Id own = tabBar(self).tintColor) return own;
    return callSuper(self, "UITabBar", msg::tintColor);
}

void tabBarSetItems(id self, SEL, std::vector<Id> items) {
    tabBar(self).items = std::move(items);
    msg::setNeedsLayout(self);
}

// Makes the buttons anew when the items changed since the last layout, then
// spreads them evenly over the bar.
void tabBarLayoutSubviews(id self, SEL) {
    callSuper(self, "UITabBar", msg::layoutSubviews);
    UITabBarStorage& s = tabBar(self);
    msg::setFrame(s.background, msg::bounds(self));
    if (s.laidOut != s.items) {
        std::vector<Id> old = std::move(s.buttons);
        s.buttons.clear();
        for (const Id& b : old) msg::removeFromSuperview(b);
        rt::Class buttonClass = rt::runtimeOf(self).lookUpClass("UITabBarButton");
        std::vector<Id> items = tabBar(self).items;
        for (const Id& it : items) {
            Id button = msg::initWithImage_selectedImage_label_withInsets(
                msg::alloc(buttonClass), msg::image(it), msg::selectedImage(it), msg::title(it), cg::UIEdgeInsets{});
            if (!button) continue;
            msg::addSubview(self, button);
            tabBar(self).buttons.push_back(button);
        }
        tabBar(self).laidOut = std::move(items);
    }
    const cg::CGRect bounds = msg::bounds(self);
    std::vector<Id> buttons = tabBar(self).buttons;
    const std::vector<Id> items = tabBar(self).laidOut;
    const double width = buttons.empty() ? 0 : bounds.size.width / static_cast<double>(buttons.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        msg::setFrame(buttons[i], cg::CGRectMake(width * static_cast<double>(i), 0, width, bounds.size.height));
        msg::setSelected(buttons[i], i < items.size() && items[i].get() == tabBar(self).selectedItem.get());
    }
}

// --- UITabBarButton -----------------------------------------------------------------------

Id tabButtonInit(id self, SEL) {
    return msg::initWithImage_selectedImage_label_withInsets(self, nullptr, nullptr, std::nullopt, cg::UIEdgeInsets{});
}

Id tabButtonInitWith(id self, SEL, id image, id selectedImage, ns::Str label, cg::UIEdgeInsets insets) {
    Id me = callSuper(self, "UITabBarButton", msg::initWithFrame, cg::CGRectZero);
    auto* s = rt::asOrNull<UITabBarButtonStorage>(me.get());
    if (!s) return me;
    rt::Runtime& rt = rt::runtimeOf(me);
    s->selectedImage = selectedImage;
    s->insets = insets;
    s->imageView = msg::initWithImage(msg::alloc(rt.lookUpClass("UITabBarSwappableImageView")), image);
    s->label = newView(me, "UITabBarButtonLabel");
    msg::setText(s->label, std::move(label));
    msg::setFont(s->label, msg::systemFontOfSize(rt.lookUpClass("UIFont"), 10));
    msg::setTextAlignment(s->label, 1);  // NSTextAlignmentCenter
    msg::addSubview(me, s->imageView);
    msg::addSubview(me, s->label);
    return me;
}

// Image above, label below.
void tabButtonLayoutSubviews(id self, SEL) {
    callSuper(self, "UITabBarButton", msg::layoutSubviews);
    UITabBarButtonStorage& s = tabButton(self);
    const cg::CGRect b = msg::bounds(self);
    const double labelHeight = b.size.height / 3;
    msg::setFrame(s.imageView, cg::CGRectMake(0, 0, b.size.width, b.size.height - labelHeight));
    msg::setFrame(s.label, cg::CGRectMake(0, b.size.height - labelHeight, b.size.width, labelHeight));
}

}  // namespace

void registerBarClasses(rt::Runtime& rt) {
    rt::ClassBuilder(rt, "_UINavigationBarBackground", "UIView")
        .method(msg::initWithFrame, [](id self, SEL, cg::CGRect f) {
            return backgroundInitWithFrame(self, "_UINavigationBarBackground", f);
        })
        // The device's background lays out its parts in a layoutSubviews of its own;
        // a replacement of it saves this one.
        .method(msg::layoutSubviews, [](id self, SEL) {
            callSuper(self, "_UINavigationBarBackground", msg::layoutSubviews);
            fillWithSubviews(self);
        });

    rt::ClassBuilder::withStorage<UINavigationBarStorage>(rt, "UINavigationBar", "UIView")
        .method(msg::initWithFrame, navBarInitWithFrame)
        // Own on the device too: a replacement of it saves this one.
        .method(msg::layoutSubviews, navBarLayoutSubviews)
        .method(msg::barTintColor, [](id self, SEL) { return navBar(self).barTintColor; })
        .method(msg::setBarTintColor, [](id self, SEL, id c) { navBar(self).barTintColor = c; })
        .method(msg::titleTextAttributes, [](id self, SEL) { return navBar(self).titleTextAttributes; })
        .method(msg::setTitleTextAttributes,
                [](id self, SEL, TextAttributes a) { navBar(self).titleTextAttributes = std::move(a); })
        .method(msg::isTranslucent, [](id self, SEL) { return navBar(self).translucent; })
        .method(msg::setTranslucent, [](id self, SEL, bool t) { navBar(self).translucent = t; })
        .method(msg::items, [](id self, SEL) { return navBar(self).items; })
        .method(msg::setItems, navBarSetItems)
        .method(msg::pushNavigationItem_animated, navBarPushItem)
        .method(msg::topItem, [](id self, SEL) { return navBar(self).items.empty() ? Id() : navBar(self).items.back(); })
        .method(msg::backItem, [](id self, SEL) {
            const auto& items = navBar(self).items;
            return items.size() < 2 ? Id() : items[items.size() - 2];
        });

    rt::ClassBuilder::withStorage<UIBarItemStorage>(rt, "UINavigationItem", "NSObject")
        .method(msg::initWithTitle,
                [](id self, SEL, ns::Str t) {
                    rt::as<UIBarItemStorage>(self).title = std::move(t);
                    return Id(self);
                })
        .method(msg::title, [](id self, SEL) { return rt::as<UIBarItemStorage>(self).title; })
        .method(msg::setTitle, [](id self, SEL, ns::Str t) { rt::as<UIBarItemStorage>(self).title = std::move(t); })
        .method(msg::rightBarButtonItem, [](id self, SEL) { return rt::as<UIBarItemStorage>(self).rightBarButtonItem; })
        .method(msg::setRightBarButtonItem,
                [](id self, SEL, id item) { rt::as<UIBarItemStorage>(self).rightBarButtonItem = item; });
    rt::ClassBuilder::withStorage<UIBarItemStorage>(rt, "UIBarButtonItem", "NSObject")
        .method(msg::title, [](id self, SEL) { return rt::as<UIBarItemStorage>(self).title; })
        .method(msg::setTitle, [](id self, SEL, ns::Str t) { rt::as<UIBarItemStorage>(self).title = std::move(t); })
        .method(msg::initWithImage_style_target_action,
                [](id self, SEL, id image, long style, id target, SEL action) {
                    auto& s = rt::as<UIBarItemStorage>(self);
                    s.image = image;
                    s.style = style;
                    s.target = target;
                    s.action = action;
                    return Id(self);
                })
        .method(msg::image, [](id self, SEL) { return rt::as<UIBarItemStorage>(self).image; })
        .method(msg::target, [](id self, SEL) { return Id(rt::as<UIBarItemStorage>(self).target); })
        .method(msg::action, [](id self, SEL) { return rt::as<UIBarItemStorage>(self).action; })
        // Only the normal state (0) and the default metrics (0) are kept.
        .method(msg::setBackgroundImage_forState_barMetrics,
                [](id self, SEL, id image, long state, long metrics) {
                    if (state == 0 && metrics == 0) rt::as<UIBarItemStorage>(self).backgroundImage = image;
                })
        .method(msg::backgroundImageForState_barMetrics, [](id self, SEL, long state, long metrics) {
            return state == 0 && metrics == 0 ? rt::as<UIBarItemStorage>(self).backgroundImage : Id();
        });
    rt::ClassBuilder(rt, "UINavigationButton", "UIControl").ivar("_item");
    rt::ClassBuilder(rt, "UINavigationItemView", "UIView").ivar("_item");
    rt::ClassBuilder(rt, "UINavigationItemButtonView", "UIView").ivar("_item");
    rt::ClassBuilder(rt, "UIToolbarButton", "UIControl").ivar("_item");
    // The view that paints a toolbar's bar behind its items. The stand-in's
    // UIToolbar paints its own bar; toolbars of apps that lay out their own
    // background (Safari's) put one in.
    rt::ClassBuilder(rt, "_UIToolbarBackground", "UIView");

    rt::ClassBuilder::withStorage<UISearchBarBackgroundStorage>(rt, "UISearchBarBackground", "UIView")
        .method(msg::barTintColor, [](id self, SEL) { return rt::as<UISearchBarBackgroundStorage>(self).barTintColor; })
        .method(msg::setBarTintColor,
                [](id self, SEL, id c) { rt::as<UISearchBarBackgroundStorage>(self).barTintColor = c; });

    // No setTintColor: of its own: a tint sent to a search bar is UIView's.
    rt::ClassBuilder::withStorage<UISearchBarStorage>(rt, "UISearchBar", "UIView")
        .method(msg::initWithFrame, searchBarInitWithFrame)
        .method(msg::barTintColor, [](id self, SEL) { return searchBar(self).barTintColor; })
        .method(msg::setBarTintColor, searchBarSetBarTintColor);

    rt::ClassBuilder::withStorage<UIToolbarStorage>(rt, "UIToolbar", "UIView")
        .method(msg::barTintColor, [](id self, SEL) { return toolbar(self).barTintColor; })
        // Both setters store the colour as given; neither goes through the other.
        .method(msg::setBarTintColor, [](id self, SEL, id c) { toolbar(self).barTintColor = c; })
        .method(msg::setBarTintColor_force, [](id self, SEL, id c, bool) { toolbar(self).barTintColor = c; })
        // The device's toolbar has a setBackgroundColor: of its own (passing the
        // colour on to UIView's); a replacement of it on UIToolbar saves this one.
        .method(msg::setBackgroundColor,
                [](id self, SEL, id c) { callSuper(self, "UIToolbar", msg::setBackgroundColor, c); })
        .method(msg::isTranslucent, [](id self, SEL) { return toolbar(self).translucent; })
        .method(msg::setTranslucent, [](id self, SEL, bool t) { toolbar(self).translucent = t; })
        .method(msg::items, [](id self, SEL) { return toolbar(self).items; })
        .method(msg::setItems, toolbarSetItems)
        .method(msg::layoutSubviews, toolbarLayoutSubviews);

    rt::ClassBuilder(rt, "_UITabBarBackgroundView", "UIView")
        .method(msg::initWithFrame,
                [](id self, SEL, cg::CGRect f) { return backgroundInitWithFrame(self, "_UITabBarBackgroundView", f); })
        .method(msg::layoutSubviews, [](id self, SEL) {
            callSuper(self, "_UITabBarBackgroundView", msg::layoutSubviews);
            fillWithSubviews(self);
        });

    rt::ClassBuilder::withStorage<UITabBarItemStorage>(rt, "UITabBarItem", "NSObject")
        .method(msg::initWithTitle_image_selectedImage,
                [](id self, SEL, ns::Str title, id image, id selectedImage) {
                    UITabBarItemStorage& s = item(self);
                    s.title = std::move(title);
                    s.image = image;
                    s.selectedImage = selectedImage;
                    return Id(self);
                })
        .method(msg::title, [](id self, SEL) { return item(self).title; })
        .method(msg::image, [](id self, SEL) { return item(self).image; })
        .method(msg::selectedImage, [](id self, SEL) { return item(self).selectedImage; });

    rt::ClassBuilder::withStorage<UITabBarStorage>(rt, "UITabBar", "UIView")
        .method(msg::initWithFrame, tabBarInitWithFrame)
        // The device's tab bar keeps its tint in tintColor and setTintColor: of its
        // own: replacements of them on UITabBar save these, never UIView's (even
        // when UIView's were replaced first). With none set the getter answers
        // UIView's (inherited) tint.
        .method(msg::tintColor, tabBarTintColor)
        .method(msg::setTintColor, [](id self, SEL, id c) { tabBar(self).tintColor = c; })
        .method(msg::barTintColor, [](id self, SEL) { return tabBar(self).barTintColor; })
        .method(msg::setBarTintColor, [](id self, SEL, id c) { tabBar(self).barTintColor = c; })
        .method(msg::selectedImageTintColor, [](id self, SEL) { return tabBar(self).selectedImageTintColor; })
        .method(msg::setSelectedImageTintColor, [](id self, SEL, id c) { tabBar(self).selectedImageTintColor = c; })
        .method(msg::isTranslucent, [](id self, SEL) { return tabBar(self).translucent; })
        .method(msg::setTranslucent, [](id self, SEL, bool t) { tabBar(self).translucent = t; })
        .method(msg::items, [](id self, SEL) { return tabBar(self).items; })
        .method(msg::setItems, tabBarSetItems)
        .method(msg::selectedItem, [](id self, SEL) { return tabBar(self).selectedItem; })
        .method(msg::setSelectedItem,
                [](id self, SEL, id item) {
                    tabBar(self).selectedItem = item;
                    msg::setNeedsLayout(self);
                })
        // Own on the device too: it makes and arranges the buttons.
        .method(msg::layoutSubviews, tabBarLayoutSubviews);

    rt::ClassBuilder(rt, "UITabBarSwappableImageView", "UIImageView");
    rt::ClassBuilder(rt, "UITabBarButtonLabel", "UILabel");

    rt::ClassBuilder::withStorage<UITabBarButtonStorage>(rt, "UITabBarButton", "UIControl")
        // init is the button's own and sends the designated initialiser.
        .method(msg::init, tabButtonInit)
        .method(msg::initWithImage_selectedImage_label_withInsets, tabButtonInitWith)
        .method(msg::layoutSubviews, tabButtonLayoutSubviews)
        .method(msg::selectedImage, [](id self, SEL) { return tabButton(self).selectedImage; })
        .method(msg::_setUnselectedTintColor, [](id self, SEL, id c) { tabButton(self).unselectedTintColor = c; });
}

rt::Id makeTabBarItem(ns::Str title, rt::id image, rt::id selectedImage) {
    return msg::initWithTitle_image_selectedImage(msg::alloc(rt::objc_getClass("UITabBarItem")), std::move(title),
                                                  image, selectedImage);
}

rt::Id makeNavigationItem(ns::Str title) {
    return msg::initWithTitle(msg::alloc(rt::objc_getClass("UINavigationItem")), std::move(title));
}

rt::Id makeBarButtonItem(ns::Str title) {
    rt::Id item = rt::make("UIBarButtonItem");
    msg::setTitle(item, std::move(title));
    return item;
}

bool tapBarButtonItem(rt::id item) {
    auto* s = rt::asOrNull<UIBarItemStorage>(item);
    if (!s || !s->target || !s->action || !msg::respondsToSelector(s->target, s->action)) return false;
    rt::invoke(s->target, s->action, {std::any(item)});
    return true;
}

}  // namespace ui
