// The Settings app's Preferences framework: specifiers read from a bundle's
// specifier list, list controllers that show them as rows of a grouped table,
// the cells of the standard row kinds, and the Settings app's navigation stack.
//
// A specifier list is a property list with an "items" array; each item is one
// row (or, with "cell" PSGroupCell, the start of a section titled by "label").
// The keys the framework reads:
//   cell      PSGroupCell, PSSwitchCell, PSLinkListCell, PSButtonCell,
//             PSLinkCell, PSStaticTextCell
//   label     the row's title;  cellClass  a PSTableCell subclass to draw it
//   key, defaults, default     the preference a switch or list row shows
//             and writes: key in the file of the defaults domain
//             "/var/mobile/Library/Preferences/<defaults>.plist"
//   PostNotification           a Darwin notification posted after a write
//   validTitles, validValues   a list row's choices
//   action    a selector sent to the controller with the specifier (button and
//             link rows);  height  the row height in points
// Every key stays readable through the specifier's properties.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/strings.h"
#include "platform/foundation/value.h"
#include "platform/runtime/runtime.h"
#include "platform/uikit/views/view_controller.h"

namespace prefs_fw {

// PSCellType, as the specifier's cellType answers it.
enum CellType : long {
    PSGroupCell = 0,
    PSLinkCell = 1,
    PSLinkListCell = 2,
    PSListItemCell = 3,
    PSTitleValueCell = 4,
    PSSliderCell = 5,
    PSSwitchCell = 6,
    PSStaticTextCell = 7,
    PSEditTextCell = 8,
    PSSegmentCell = 9,
    PSGiantIconCell = 10,
    PSGiantCell = 11,
    PSSecureEditTextCell = 12,
    PSButtonCell = 13,
};

struct PSSpecifierStorage : rt::Object {
    ns::Dict properties;
    ns::Str name;
    long cellType = PSStaticTextCell;
    rt::id target = nullptr;  // not owned
    rt::SEL action = nullptr;
};

struct PSViewControllerStorage : ui::UIViewControllerStorage {
    rt::id parentController = nullptr;  // the root controller it was pushed on; not owned
    rt::Id specifier;                   // the specifier that opened it, if any
};

struct PSListControllerStorage : PSViewControllerStorage {
    std::vector<rt::Id> specifiers;  // the cache `_specifiers`
    rt::Id table;
    std::string bundlePath;  // device path of the bundle its lists are read from
};

struct PSRootControllerStorage : ui::UIViewControllerStorage {
    std::vector<rt::Id> stack;  // bottom first
    rt::Id navigationBar;
};

}  // namespace prefs_fw

namespace msg {
using rt::Id;
using rt::id;
using rt::Message;

// PSSpecifier (target: platform/uikit/bars/bars.h)
inline const Message<ns::Dict()> properties{"properties"};
inline const Message<void(ns::Value, ns::Str)> setProperty_forKey{"setProperty:forKey:"};
inline const Message<ns::Str()> name{"name"};
inline const Message<long()> cellType{"cellType"};
// PSViewController and PSListController
inline const Message<void(id, bool)> pushController_animate{"pushController:animate:"};
inline const Message<Id()> parentController{"parentController"};
inline const Message<void(id)> setParentController{"setParentController:"};
inline const Message<Id()> rootController{"rootController"};
inline const Message<Id()> specifier{"specifier"};
inline const Message<void(id)> setSpecifier{"setSpecifier:"};
inline const Message<std::vector<Id>()> specifiers{"specifiers"};
inline const Message<std::vector<Id>(ns::Str, id)> loadSpecifiersFromPlistName_target{
    "loadSpecifiersFromPlistName:target:"};
inline const Message<void()> clearCache{"clearCache"};
inline const Message<void()> reload{"reload"};
inline const Message<Id()> table{"table"};
inline const Message<std::optional<ns::Value>(id)> readPreferenceValue{"readPreferenceValue:"};
inline const Message<void(ns::Value, id)> setPreferenceValue_specifier{"setPreferenceValue:specifier:"};
// PSTableCell
inline const Message<Id(long, ns::Str, id)> initWithStyle_reuseIdentifier_specifier{
    "initWithStyle:reuseIdentifier:specifier:"};
// PSRootController (the Settings app's navigation controller)
inline const Message<void(id, bool)> pushViewController_animated{"pushViewController:animated:"};
inline const Message<Id(bool)> popViewControllerAnimated{"popViewControllerAnimated:"};
inline const Message<Id()> topViewController{"topViewController"};
inline const Message<std::vector<Id>()> viewControllers{"viewControllers"};
}  // namespace msg

namespace prefs_fw {

inline constexpr const char* kPreferencesFolder = "/var/mobile/Library/Preferences";

void registerPreferencesFramework(rt::Runtime& rt);

// The cache of a list controller's specifiers (its `_specifiers`); a subclass
// fills and reads it. Throws for an object that is not a list controller.
std::vector<rt::Id>& specifierCache(rt::id listController);
// Sets the bundle a list controller reads its specifier lists from.
void setBundlePath(rt::id listController, std::string bundlePath);

// A property of a specifier: the string under key, nothing when absent or not a string.
ns::Str stringProperty(rt::id specifier, const std::string& key);

// The path of the file of a defaults domain.
std::string defaultsPath(const std::string& domain);

// Taps a row of a list controller's table as the user does: a switch row
// toggles its switch (and writes), a list row opens its choices, a row with an
// action sends it. Answers NO when there is no such row.
bool tapRow(rt::id listController, long section, long row);
// The row of a list controller whose specifier has that label, or nothing.
std::optional<std::pair<long, long>> findRow(rt::id listController, const std::string& label);

}  // namespace prefs_fw
