// The StoreKit UI framework's views that the App Store's product pages are
// made of, loaded by the store apps (App Store and iTunes Store).
//  - SKUIColorScheme: background, primary and secondary text colours of a
//    store view; nil until set.
//  - SKUITextBoxView: a titled block of text (a product's description) with a
//    colour scheme in "_colorScheme" (nil until one is set). Its drawRect:
//    fills the rectangle with the scheme's background colour; its texts are
//    shown in the scheme's text colours (primary for the title, secondary for
//    the text), in black and grey without a scheme.
//  - SKUIProductPageHeaderLabel: a label of the product page's header.
//  - SKUIItemTableViewCell: a table cell listing an item.
#pragma once

#include "platform/foundation/strings.h"
#include "platform/host/process.h"
#include "platform/runtime/runtime.h"

namespace store {

inline constexpr const char* kAppStoreBundleIdentifier = "com.apple.AppStore";
inline constexpr const char* kITunesStoreBundleIdentifier = "com.apple.MobileStore";
inline constexpr const char* kStoreKitUIFramework = "com.apple.StoreKitUI";

struct SKUIColorSchemeStorage : rt::Object {
    rt::Id backgroundColor;
    rt::Id primaryTextColor;
    rt::Id secondaryTextColor;
};

}  // namespace store

namespace msg {
// SKUIColorScheme (backgroundColor and setBackgroundColor: are UIView's messages)
inline const rt::Message<rt::Id()> primaryTextColor{"primaryTextColor"};
inline const rt::Message<void(rt::id)> setPrimaryTextColor{"setPrimaryTextColor:"};
inline const rt::Message<rt::Id()> secondaryTextColor{"secondaryTextColor"};
inline const rt::Message<void(rt::id)> setSecondaryTextColor{"setSecondaryTextColor:"};
// SKUITextBoxView (its text is the label's text message)
inline const rt::Message<rt::Id()> colorScheme{"colorScheme"};
inline const rt::Message<void(rt::id)> setColorScheme{"setColorScheme:"};
inline const rt::Message<ns::Str()> textBoxTitle{"title"};
inline const rt::Message<void(ns::Str)> setTextBoxTitle{"setTitle:"};
}  // namespace msg

namespace store {

// The pack of these classes, listed in platform/app_packs.cpp.
platform::ClassPack classPack();

}  // namespace store
