// The HookRegistry: the table of HookGroups (name, planned size, guard) and
// every method replacement, in guarded groups, in the order of installation.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "tweak/core/hooks.h"

namespace tintara {

// What a group's guard tests, beside the process enabled test (which every
// group but SpringBoard's also needs).
enum class GuardKind {
    Enabled,           // "enabled" is YES, whatever the process enabled test says
    BundleIdentifier,  // the host's bundle identifier is one of the names
    Class,             // a class of one of the names is loaded, tried in order
};

struct GroupInfo {
    Group group;
    const char* name;
    int plannedRows;  // the rows the group holds
    GuardKind guard;
    std::array<const char*, 2> names;  // bundle identifiers or class names; unused ones are null
};

// The thirteen groups in installation order.
inline constexpr GroupInfo kGroups[] = {
    {Group::SpringBoard, "SpringBoard", 10, GuardKind::Enabled, {}},
    {Group::WhatsApp, "WhatsApp", 13, GuardKind::BundleIdentifier, {"net.whatsapp.WhatsApp"}},
    {Group::UIKit, "UIKit", 127, GuardKind::Class, {"UIView"}},
    {Group::Instagram, "Instagram", 9, GuardKind::BundleIdentifier, {"com.burbn.instagram"}},
    {Group::Telegram, "Telegram", 15, GuardKind::BundleIdentifier, {"ph.telegra.Telegraph", "org.telegram.TelegramHD"}},
    {Group::Twitter, "Twitter", 13, GuardKind::BundleIdentifier, {"com.atebits.Tweetie2"}},
    {Group::Tweetbot, "Tweetbot", 2, GuardKind::BundleIdentifier, {"com.tapbots.Tweetbot3"}},
    {Group::Mail, "Mail", 7, GuardKind::Class, {"MailboxContentViewCell", "MFComposeBodyField"}},
    {Group::Messages, "Messages", 13, GuardKind::Class, {"CKTextBalloonView"}},
    {Group::Music, "Music", 7, GuardKind::Class, {"MPButton", "MusicNowPlayingVolumeSlider"}},
    {Group::AppStore, "App Store", 4, GuardKind::Class, {"SKUITextBoxView"}},
    {Group::Phone, "Phone", 20, GuardKind::BundleIdentifier, {"com.apple.mobilephone"}},
    {Group::Safari, "Safari", 1, GuardKind::Class, {"BrowserToolbar"}},
};
inline constexpr std::size_t kGroupCount = std::size(kGroups);

namespace detail {
constexpr bool groupsInEnumOrder() {
    for (std::size_t i = 0; i < kGroupCount; ++i)
        if (static_cast<std::size_t>(kGroups[i].group) != i) return false;
    return true;
}
constexpr int plannedTotal() {
    int n = 0;
    for (const GroupInfo& g : kGroups) n += g.plannedRows;
    return n;
}
}  // namespace detail
static_assert(detail::groupsInEnumOrder(), "the group table must list the groups in the order of enum Group");
static_assert(kGroups[0].group == Group::SpringBoard && kGroups[0].guard == GuardKind::Enabled,
              "the SpringBoard group comes first and is guarded only by \"enabled\"");
static_assert(detail::plannedTotal() == 241, "the registry plans 241 rows in all");

std::span<const GroupInfo> hookGroups();
const GroupInfo& groupInfo(Group g);
// All rows, grouped, in table order.
std::span<const HookRow> hookRegistry();

}  // namespace tintara
