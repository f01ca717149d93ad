// The whole HookRegistry: its rows against the list of every group's classes
// and selectors as the recolouring was planned; each row's replacement named
// for the selector it is installed on; and, against the stand-ins, every
// group, in each process a device can start where its guard holds, installs
// each row whose class the process has on a method that class answered before
// the tweak loaded (an instance or a class method, as the row says), and fills
// the row's saved implementation slot. The last walk goes over the group table
// and the installed apps, so groups and rows added later are checked without
// touching it; a group guarded by classes that no stand-in provides yet is
// reported as skipped.
#include "tweak/startup/registry.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/device_setup.h"
#include "tests/support/tweak_fixtures.h"

using namespace tintara;

namespace {

// Every process a test device can start: each installed app, SpringBoard, the
// bundle identifiers the guards name, and a process without an identifier.
std::vector<std::optional<std::string>> candidateProcesses() {
    std::vector<std::optional<std::string>> out;
    std::set<std::string> seen;
    auto add = [&](const std::string& id) {
        if (seen.insert(id).second) out.emplace_back(id);
    };
    add("com.apple.springboard");
    for (const platform::InstalledApp& app : platform::defaultApps()) add(app.bundleIdentifier);
    for (const GroupInfo& g : hookGroups())
        if (g.guard == GuardKind::BundleIdentifier)
            for (const char* name : g.names)
                if (name) add(name);
    out.emplace_back(std::nullopt);
    return out;
}

std::string describe(const HookRow& r) {
    return std::string(r.kind == Kind::ClassMethod ? "+[" : "-[") + r.className + " " + rt::sel_getName(r.sel()) + "]";
}

// The class a row installs on in the current process: the class itself or, for
// a class method, its metaclass; null when the process lacks the class.
rt::Class targetOf(const HookRow& r) {
    rt::Class cls = rt::objc_getClass(r.className);
    return r.kind == Kind::ClassMethod ? rt::object_getClass(cls) : cls;
}

// Every group's classes and their selectors in the order of installation, as
// the recolouring was planned: the groups in table order, a group's classes in
// the order of its list and a class's selectors in the order given for it.
struct PlannedClass {
    Group group;
    Kind kind;
    const char* className;
    std::vector<const char*> selectors;
};

using enum Group;
using enum Kind;

// clang-format off
const std::vector<PlannedClass> kPlannedRows = {
    // SpringBoard group, 10 rows
    {SpringBoard, Instance, "SBApplication", {"_defaultPNGForScreen:launchingOrientation:orientation:"}},
    {SpringBoard, Instance, "SBControlCenterContentContainerView", {"layoutSubviews"}},
    {SpringBoard, Instance, "SBControlCenterSettings", {"highlightColor"}},
    {SpringBoard, Instance, "SBLockScreenView", {"layoutSubviews"}},
    {SpringBoard, Instance, "SBNotificationCenterViewController", {"viewDidLoad", "viewWillAppear:",
        "_loadContainerView", "backdropView", "viewWillLayoutSubviews"}},
    {SpringBoard, Instance, "SBHUDView", {"didMoveToSuperview"}},
    // WhatsApp group, 13 rows
    {WhatsApp, Instance, "WAChatSessionCell", {"layoutSubviews"}},
    {WhatsApp, Instance, "WAInputTextView", {"textColor", "setTextColor:", "layoutSubviews"}},
    {WhatsApp, Instance, "WATheme", {"tintColor", "contactNameColor", "tableViewCellSeparatorColor",
        "tableViewTextFieldTextColor", "tableViewCellTextColor"}},
    {WhatsApp, Instance, "MultilineHeaderView", {"layoutSubviews"}},
    {WhatsApp, Instance, "_WANoBlurNavigationBar", {"layoutSubviews"}},
    {WhatsApp, Instance, "WAContactNameLabel", {"backgroundColor", "init"}},
    // UIKit group, 127 rows
    {UIKit, Instance, "UIActionSheet", {"setTintColor:", "layoutSubviews"}},
    {UIKit, Instance, "_UIModalItemActionSheetContentView", {"layoutSubviews",
        "tableView:willDisplayCell:forRowAtIndexPath:"}},
    {UIKit, Instance, "_UIModalItemAlertContentView", {"layoutSubviews"}},
    {UIKit, Instance, "UIAlertButton", {"layoutSubviews"}},
    {UIKit, Instance, "_UIModalItemContentView", {"messageLabel", "setMessageLabel:", "subtitleLabel",
        "setSubtitleLabel:", "titleLabel", "setTitleLabel:", "passwordTextField", "setPasswordTextField:",
        "loginTextField", "setLoginTextField:"}},
    {UIKit, Instance, "_UIModalItemAlertBackgroundView", {"_gradientImageForBoundsSize:withInnerColor:outerColor:"}},
    {UIKit, Instance, "_UIModalItemTextFiledBGView", {"image", "setImage:", "didMoveToSuperview"}},
    {UIKit, Instance, "UIActivityGroupListViewController", {"viewDidLayoutSubviews"}},
    {UIKit, Instance, "UINavigationBar", {"setTintColor:", "setBarTintColor:", "layoutSubviews"}},
    {UIKit, Instance, "_UINavigationBarBackground", {"layoutSubviews"}},
    {UIKit, Instance, "UISearchBar", {"didMoveToSuperview"}},
    {UIKit, Instance, "UISearchBarBackground", {"barTintColor", "layoutSubviews"}},
    {UIKit, Instance, "UIToolbar", {"setTintColor:", "setBarTintColor:force:", "setBackgroundColor:",
        "didMoveToSuperview", "setBarTintColor:"}},
    {UIKit, Instance, "UISwitch", {"didMoveToSuperview", "setOnTintColor:", "setTintColor:"}},
    {UIKit, Instance, "UISlider", {"didMoveToSuperview", "setMinimumTrackTintColor:", "setMaximumTrackTintColor:",
        "minimumValueImage", "setMinimumValueImage:", "setMinimumTrackImage:forState:"}},
    {UIKit, Instance, "UIKeyboard", {"initWithFrame:"}},
    {UIKit, Instance, "UIKBRenderConfig", {"lightKeyboard"}},
    {UIKit, Instance, "UITextInputTraits", {"keyboardAppearance"}},
    {UIKit, Instance, "UIKBBackdropView", {"layoutSubviews"}},
    {UIKit, Instance, "_UIBackdropView", {"layoutSubviews"}},
    {UIKit, Instance, "SBDockIconListView", {"layoutSubviews"}},
    {UIKit, Instance, "_SBFakeBlurView", {"didMoveToSuperview"}},
    {UIKit, Instance, "SBFolderIconBackgroundView", {"setWallpaperColor:phase:"}},
    {UIKit, Instance, "UIButton", {"setImage:forState:"}},
    {UIKit, Instance, "UIView", {"tintColor", "setTintColor:", "didMoveToSuperview", "backgroundColor",
        "setBackgroundColor:"}},
    {UIKit, Instance, "UITabBar", {"setTintColor:", "tintColor", "setBarTintColor:", "setBackgroundColor:",
        "selectedImageTintColor", "layoutSubviews"}},
    {UIKit, Instance, "UITabBarButton", {"init", "initWithImage:selectedImage:label:withInsets:"}},
    {UIKit, Instance, "UITextField", {"insertionPointColor", "layoutSubviews", "textColor"}},
    {UIKit, Instance, "UITextSelectionView", {"layoutSubviews"}},
    {UIKit, Instance, "UICalloutBarButton", {"layoutSubviews"}},
    {UIKit, Instance, "UILabel", {"init", "layoutSubviews", "textColor", "setTextColor:"}},
    {UIKit, Instance, "_UITextFieldRoundedRectBackgroundViewNeue", {"fillColor", "setFillColor:", "strokeColor",
        "setStrokeColor:"}},
    {UIKit, Instance, "UIApplication", {"setStatusBarStyle:", "statusBarStyle", "setStatusBarStyle:animated:",
        "setStatusBarStyle:duration:", "setStatusBarStyle:animation:",
        "setStatusBarStyle:animation:startTime:duration:curve:", "_setStatusBarStyle:animationParameters:",
        "setStatusBarStyle:animationParameters:"}},
    {UIKit, Instance, "UIStatusBarNewUIStyleAttributes", {"initWithRequest:backgroundColor:foregroundColor:"}},
    {UIKit, Instance, "MPUVignetteBackgroundView", {"layoutSubviews"}},
    {UIKit, Instance, "UIGroupTableViewCellBackground", {"_fillColor", "_separatorColor", "backgroundColor",
        "setBackgroundColor:"}},
    {UIKit, Instance, "UITableViewIndex", {"indexColor", "indexBackgroundColor"}},
    {UIKit, Instance, "UITableViewHeaderFooterView", {"init"}},
    {UIKit, Instance, "_UITableViewHeaderFooterContentView", {"layoutSubviews", "setBackgroundColor:",
        "backgroundColor"}},
    {UIKit, Instance, "UITableViewWrapperView", {"backgroundColor", "layoutSubviews"}},
    {UIKit, Instance, "UITableView", {"_setSectionIndexColor:", "initWithFrame:", "layoutSubviews",
        "setSeparatorColor:", "setBackgroundColor:", "setTableHeaderBackgroundColor:"}},
    {UIKit, Instance, "_UITableViewHeaderFooterViewBackground", {"setBackgroundColor:", "layoutSubviews"}},
    {UIKit, Instance, "ABStyleProvider", {"membersBackgroundColor", "memberNameTextColor"}},
    {UIKit, Instance, "ABContactHeaderView", {"backgroundColor", "didMoveToSuperview"}},
    {UIKit, Instance, "_UITableViewHeaderFooterViewLabel", {"didMoveToSuperview"}},
    {UIKit, Instance, "_UIDatePickerView", {"didMoveToSuperview"}},
    {UIKit, Instance, "UITableViewCellDeleteConfirmationButton", {"tag", "setTag:", "layoutSubviews"}},
    {UIKit, Instance, "UITableViewCellScrollView", {"layoutSubviews", "init", "didMoveToSuperview"}},
    {UIKit, Instance, "UITableViewCell", {"contentView", "setBackgroundColor:", "didMoveToSuperview", "init",
        "selectionTintColor", "textLabel", "backgroundColor", "textColor"}},
    // Instagram group, 9 rows
    {Instagram, Instance, "IGKeyboardTextViewViewController", {"viewDidLoad"}},
    {Instagram, Instance, "IGStringStyle", {"defaultColor", "setDefaultColor:", "linkColor", "setLinkColor:"}},
    {Instagram, Instance, "IGTimelineHeaderView", {"navbarUnderlayView", "setNavbarUnderlayView:",
        "statusBarUnderlayView", "setStatusBarUnderlayView:"}},
    // Telegram group, 15 rows
    {Telegram, Instance, "TGDialogListTextView", {"textColor", "setTextColor:", "drawRect:"}},
    {Telegram, Instance, "TGContactCellContents", {"drawRect:"}},
    {Telegram, Instance, "TGGroupInfoUserCollectionItemViewContent", {"drawRect:"}},
    {Telegram, Instance, "TGDialogListCell", {"layoutSubviews"}},
    {Telegram, Instance, "TGContactCell", {"layoutSubviews"}},
    {Telegram, Instance, "TGDialogListSearchCell", {"layoutSubviews"}},
    {Telegram, Instance, "TGFlatActionCell", {"layoutSubviews"}},
    {Telegram, Instance, "TGUserInfoAddPhoneCollectionItemView", {"layoutSubviews"}},
    {Telegram, Instance, "TGUserInfoButtonCollectionItemView", {"layoutSubviews"}},
    {Telegram, Instance, "TGUserInfoEditingPhoneCollectionItemView", {"layoutSubviews"}},
    {Telegram, Instance, "TGUserInfoEditingVariantCollectionItemView", {"layoutSubviews"}},
    {Telegram, Instance, "TGUserInfoPhoneCollectionItemView", {"layoutSubviews"}},
    {Telegram, Instance, "TGUserInfoVariantCollectionItemView", {"layoutSubviews"}},
    // Twitter group, 13 rows
    {Twitter, ClassMethod, "UIColor", {"tfn_cellSeparatorColor", "twitterColorTextLink", "twitterColorTextUsername",
        "twitterColorTextTimestamp", "twitterColorTextSocial", "twitterColorTextLinkSubtle",
        "twitterColorActivityTitle", "twitterColorChangeTrendsLocationText", "twitterColorTextDetails",
        "twitterColorConversationLine", "twitterColorTextDarkBackground", "twitterColorDMInboxMessageTextRead",
        "twitterColorText"}},
    // Tweetbot group, 2 rows
    {Tweetbot, Instance, "PTHStaticSectionCell", {"backgroundColor", "layoutSubviews"}},
    // Mail group, 7 rows
    {Mail, Instance, "MailboxContentViewCell", {"layoutSubviews"}},
    {Mail, Instance, "MailboxGroupedPickerTableCell", {"initWithStyle:reuseIdentifier:", "layoutSubviews"}},
    {Mail, Instance, "MFSimpleLabel", {"setAttributedText:"}},
    {Mail, Instance, "MFComposeBodyField", {"backgroundColor", "setBackgroundColor:", "layoutSubviews"}},
    // Messages group, 13 rows
    {Messages, Instance, "CKMessageEntryTextView", {"backdropView", "setAttributedText:", "attributedText",
        "setTextColor:", "textColor", "didMoveToSuperview", "textViewDidChange:"}},
    {Messages, Instance, "CKTranscriptBalloonCell", {"init", "layoutSubviews"}},
    {Messages, Instance, "CKColoredBalloonView", {"wantsGradient"}},
    {Messages, Instance, "CKTextBalloonView", {"setCanUseOpaqueMask:", "setImage:"}},
    {Messages, Instance, "CKImageBalloonView", {"setCanUseOpaqueMask:"}},
    // Music group, 7 rows
    {Music, Instance, "MusicNowPlayingViewController", {"viewDidLoad"}},
    {Music, Instance, "MusicNowPlayingVolumeSlider", {"init", "maximumTrackTintColor", "minimumTrackTintColor"}},
    {Music, Instance, "MPDetailSlider", {"layoutSubviews", "currentThumbImage"}},
    {Music, Instance, "MPButton", {"layoutSubviews"}},
    // App Store group, 4 rows
    {AppStore, Instance, "SKUIProductPageHeaderLabel", {"setTextColor:"}},
    {AppStore, Instance, "SKUIItemTableViewCell", {"setBackgroundColor:"}},
    {AppStore, Instance, "SKUITextBoxView", {"setBackgroundColor:", "drawRect:"}},
    // Phone group, 20 rows
    {Phone, Instance, "TPSuperBottomBarButton", {"didMoveToSuperview"}},
    {Phone, Instance, "PhoneRootView", {"layoutSubviews"}},
    {Phone, Instance, "TPRevealingRingView", {"colorInsideRing", "setColorInsideRing:"}},
    {Phone, Instance, "PHHandsetDialerLCDView", {"layoutSubviews", "numberLabel"}},
    {Phone, Instance, "PHHandsetDialerNameLabelView", {"nameAndLabelLabel"}},
    {Phone, ClassMethod, "TPNumberPadLightStyleButton", {"imageForCharacter:highlighted:whiteVersion:",
        "imageForCharacter:highlighted:", "imageForCharacter:"}},
    {Phone, Instance, "TPButton", {"layoutSubviews"}},
    {Phone, Instance, "TPBackgroundRoundedRectView", {"drawRect:"}},
    {Phone, Instance, "PHAbstractDialerView", {"didMoveToSuperview"}},
    {Phone, Instance, "PHHandsetDialerView", {"backgroundColor", "dimmingView", "didMoveToSuperview", "topBlankView",
        "bottomBlankView", "rightBlankView", "leftBlankView"}},
    // Safari group, 1 row
    {Safari, Instance, "BrowserToolbar", {"layoutSubviews"}},
};
// clang-format on

// The rows each group was planned with, in group order.
const std::pair<Group, int> kPlannedGroupSizes[] = {
    {SpringBoard, 10}, {WhatsApp, 13}, {UIKit, 127}, {Instagram, 9}, {Telegram, 15}, {Twitter, 13}, {Tweetbot, 2},
    {Mail, 7},         {Messages, 13}, {Music, 7},   {AppStore, 4},  {Phone, 20},    {Safari, 1},
};

struct PlannedRow {
    Group group;
    Kind kind;
    std::string className, selector;
};

std::vector<PlannedRow> plannedRows() {
    std::vector<PlannedRow> out;
    for (const PlannedClass& c : kPlannedRows)
        for (const char* sel : c.selectors) out.push_back({c.group, c.kind, c.className, sel});
    return out;
}

std::string describe(Group g, Kind kind, std::string_view cls, std::string_view sel) {
    return std::string(groupInfo(g).name) + ": " + (kind == ClassMethod ? "+[" : "-[") + std::string(cls) + " " +
           std::string(sel) + "]";
}

TEST(RegistryTableTest, HoldsEveryPlannedRowInThePlannedOrder) {
    const std::vector<PlannedRow> planned = plannedRows();
    // The list above against the group sizes it was planned with, so that a
    // slip in typing it shows here rather than as a row of the table.
    for (const auto& [group, size] : kPlannedGroupSizes) {
        EXPECT_EQ(std::count_if(planned.begin(), planned.end(), [&](const PlannedRow& r) { return r.group == group; }),
                  size)
            << groupInfo(group).name << " in the planned list";
        EXPECT_EQ(groupInfo(group).plannedRows, size) << groupInfo(group).name << " in the group table";
    }
    ASSERT_EQ(planned.size(), 241u);

    const auto rows = hookRegistry();
    const std::size_t common = std::min(rows.size(), planned.size());
    for (std::size_t i = 0; i < common; ++i) {
        const HookRow& r = rows[i];
        const PlannedRow& p = planned[i];
        const std::string got = describe(r.group, r.kind, r.className, rt::sel_getName(r.sel()));
        const std::string want = describe(p.group, p.kind, p.className, p.selector);
        if (got != want) {
            ADD_FAILURE() << "row " << i << " is " << got << ", planned " << want;
            break;  // every later row would differ too
        }
    }
    EXPECT_EQ(rows.size(), planned.size());
}

// The names a replacement written for a method may carry: the class without
// its leading underscores, "_", and the selector with underscores for colons
// (its own leading underscores kept or dropped), whole or cut after one of its
// words ("SBApplication_defaultPNG" for
// _defaultPNGForScreen:launchingOrientation:orientation:).
std::vector<std::string> namesFor(std::string_view cls, std::string_view sel) {
    while (cls.starts_with('_')) cls.remove_prefix(1);
    std::string full(sel);
    std::replace(full.begin(), full.end(), ':', '_');
    while (full.ends_with('_')) full.pop_back();
    std::vector<std::string> out;
    for (std::string_view stem : {std::string_view(full), std::string_view(full).substr(full.find_first_not_of('_'))})
        for (std::size_t end = 1; end <= stem.size(); ++end)
            if (end == stem.size() || stem[end] == '_' || std::isupper(static_cast<unsigned char>(stem[end])))
                out.push_back(std::string(cls) + "_" + std::string(stem.substr(0, end)));
    return out;
}

// The object the tweak library exports as tintara::NAME, or null.
const void* exportedReplacement(const std::string& name) {
    // A type that holds a std::string gives the name the cxx11 ABI tag.
    for (const char* tag : {"", "B5cxx11"}) {
        const std::string mangled = "_ZN7tintara" + std::to_string(name.size()) + name + tag + "E";
        if (const void* p = dlsym(RTLD_DEFAULT, mangled.c_str())) return p;
    }
    return nullptr;
}

// What the object at p is exported as, for messages.
std::string exportedName(const void* p) {
    Dl_info info{};
    if (!dladdr(p, &info) || !info.dli_sname || info.dli_saddr != p) return "an object the library does not name";
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status),
                                                 std::free);
    return status == 0 && plain ? plain.get() : info.dli_sname;
}

TEST(RegistryTableTest, EachRowInstallsTheReplacementWrittenForItsSelector) {
    ASSERT_NE(exportedReplacement("UIView_backgroundColor"), nullptr) << "the tweak library exports no replacements";
    std::set<const void*> replacements;
    for (const HookRow& r : hookRegistry()) {
        const std::string row = describe(r.group, r.kind, r.className, rt::sel_getName(r.sel()));
        const std::vector<std::string> names = namesFor(r.className, rt::sel_getName(r.sel()));
        const bool written = std::any_of(names.begin(), names.end(),
                                         [&](const std::string& n) { return exportedReplacement(n) == r.replacement; });
        EXPECT_TRUE(written) << row << " installs " << exportedName(r.replacement) << ", not "
                             << testing::PrintToString(names);
        EXPECT_TRUE(replacements.insert(r.replacement).second) << row << ": its replacement is installed twice";
    }
}

class RegistryTest : public testing_support::TweakTest {};

TEST_F(RegistryTest, EveryGroupInstallsEachRowWhoseClassExistsOnAMethodItAnswers) {
    // SpringBoard not excluded, so that every group can hold there too.
    writeSettings({{"DisabledApp-com.apple.springboard", false}});
    const auto rows = hookRegistry();
    std::vector<int> processesInstalling(kGroupCount, 0);
    std::vector<std::set<std::size_t>> rowsChecked(kGroupCount);

    for (const std::optional<std::string>& bundle : candidateProcesses()) {
        const std::string where = bundle.value_or("(no bundle identifier)");

        // What the platform's classes answer before the tweak touches them.
        platform::Process& bare = device().launch(bundle, /*inject=*/false);
        enter(bare);
        std::vector<bool> answeredBefore(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            rt::Class cls = targetOf(rows[i]);
            answeredBefore[i] = cls && cls->findMethod(rows[i].sel());
        }
        scope_.reset();
        device().terminate(bare);

        platform::Process& p = launch(bundle);
        ASSERT_TRUE(st().enabled) << where;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const HookRow& r = rows[i];
            const std::size_t g = static_cast<std::size_t>(r.group);
            if (!st().groups.at(g).installed) continue;
            rt::Class cls = targetOf(r);
            if (!cls) continue;
            EXPECT_TRUE(answeredBefore[i])
                << describe(r) << " in " << where << ": the stand-in class has no such method to replace";
            EXPECT_NE(cls->ownMethod(r.sel()), nullptr) << describe(r) << " in " << where << ": not installed";
            EXPECT_NE(p.runtime().savedSlot(r.savedSlot), nullptr)
                << describe(r) << " in " << where << ": the saved implementation slot is empty";
            rowsChecked[g].insert(i);
        }
        for (std::size_t g = 0; g < kGroupCount; ++g) processesInstalling[g] += st().groups[g].installed;
        scope_.reset();
        device().terminate(p);
    }

    for (const GroupInfo& g : hookGroups()) {
        const std::size_t index = static_cast<std::size_t>(g.group);
        if (processesInstalling[index] == 0) {
            // Only a class guard can lack a process today: its classes come with
            // stand-ins still to be written.
            EXPECT_EQ(g.guard, GuardKind::Class) << g.name << " is installed in no process";
            std::printf("  %-12s skipped: no stand-in provides %s%s%s\n", g.name, g.names[0], g.names[1] ? " or " : "",
                        g.names[1] ? g.names[1] : "");
            continue;
        }
        std::printf("  %-12s %3zu rows checked, installed in %d processes\n", g.name, rowsChecked[index].size(),
                    processesInstalling[index]);
    }
}

}  // namespace
