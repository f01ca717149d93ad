// Telegram's own classes, in the processes of "ph.telegra.Telegraph" and
// "org.telegram.TelegramHD": the three rows that draw themselves (a dialog in
// the dialog list, a contact, a group member), and the cells and collection
// items that draw their separator with a layer ("_separatorLayer").
#pragma once

#include <array>

#include "platform/apps/telegram/messages.h"
#include "platform/foundation/strings.h"
#include "platform/host/process.h"
#include "platform/runtime/runtime.h"
#include "platform/uikit/views/view.h"

namespace telegram {

inline constexpr std::array<const char*, 2> kBundleIdentifiers = {"ph.telegra.Telegraph", "org.telegram.TelegramHD"};

// The ten classes whose separator is a layer in "_separatorLayer".
inline constexpr std::array<const char*, 10> kSeparatorClasses = {
    "TGDialogListCell",
    "TGContactCell",
    "TGDialogListSearchCell",
    "TGFlatActionCell",
    "TGUserInfoAddPhoneCollectionItemView",
    "TGUserInfoButtonCollectionItemView",
    "TGUserInfoEditingPhoneCollectionItemView",
    "TGUserInfoEditingVariantCollectionItemView",
    "TGUserInfoPhoneCollectionItemView",
    "TGUserInfoVariantCollectionItemView",
};

struct TGDialogListTextViewStorage : ui::UIViewStorage {
    ns::Str text;
    ns::Str typingText;
    rt::Id titleFont;
    rt::Id textFont;
    rt::Id authorNameFont;
    rt::Id textColor;
    bool isMultichat = false;
    bool showTyping = false;
};

struct TGContactCellContentsStorage : ui::UIViewStorage {
    ns::Str titleFirst;
    ns::Str titleSecond;
    rt::Id titleFont;
    rt::Id dateLabel;
};

struct TGGroupInfoUserContentStorage : ui::UIViewStorage {
    ns::Str firstName;
    ns::Str lastName;
    ns::Str status;
};

// The pack of these classes, listed in platform/app_packs.cpp.
platform::ClassPack classPack();

}  // namespace telegram
