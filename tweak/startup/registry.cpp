#include "tweak/startup/registry.h"

#include <vector>

#include "platform/springboard/springboard.h"
#include "tweak/springboard/launch_image.h"

namespace tintara {

namespace {
using enum Group;

const GroupInfo kGroups[] = {
    {SpringBoard, "SpringBoard", 10}, {WhatsApp, "WhatsApp", 13}, {UIKit, "UIKit", 127},
    {Instagram, "Instagram", 9},      {Telegram, "Telegram", 15}, {Twitter, "Twitter", 13},
    {Tweetbot, "Tweetbot", 2},        {Mail, "Mail", 7},          {Messages, "Messages", 13},
    {Music, "Music", 7},              {AppStore, "App Store", 4}, {Phone, "Phone", 20},
    {Safari, "Safari", 1},
};

std::vector<HookRow> buildTable() {
    return {
        // SpringBoard group
        row(SpringBoard, "SBApplication", msg::_defaultPNGForScreen_launchingOrientation_orientation,
            SBApplication_defaultPNG),

        // UIKit group
        // -- alerts, action sheets and activity views (UIActionSheet ... UIActivityGroupListViewController)
        // -- bars (UINavigationBar ... UIToolbar)
        // -- controls and keyboard (UISwitch ... _UIBackdropView)
        // -- SpringBoard views of the UIKit group (SBDockIconListView ... SBFolderIconBackgroundView)
        // -- button images (UIButton)
        // -- view colour rules (UIView)
        // -- tab bars (UITabBar, UITabBarButton)
        // -- text (UITextField ... _UITextFieldRoundedRectBackgroundViewNeue)
        // -- status bar (UIApplication, UIStatusBarNewUIStyleAttributes)
        // -- vignette (MPUVignetteBackgroundView)
        // -- tables, cells and pickers (UIGroupTableViewCellBackground ... UITableViewCell)
    };
}

}  // namespace

std::span<const GroupInfo> hookGroups() { return kGroups; }

const GroupInfo& groupInfo(Group g) { return kGroups[static_cast<std::size_t>(g)]; }

std::span<const HookRow> hookRegistry() {
    static const std::vector<HookRow> table = buildTable();
    return table;
}

}  // namespace tintara
