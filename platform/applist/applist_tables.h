// AppList's table data source: a UITableView data source listing the device's
// installed apps in sections described by section descriptors. Each section is
// an ALApplicationTableDataSourceSection holding its apps' display
// identifiers, sorted by display name, in the instance variable
// "_displayIdentifiers" (an NSArray of strings); it makes the cells of its rows
// with tableView:cellForRow:.
//
// The one predicate form understood is "isSystemApplication = TRUE" (or
// FALSE); a section without a predicate lists every app. An app is a system
// application when its bundle identifier starts with "com.apple.".
#pragma once

#include "platform/foundation/strings.h"
#include "platform/foundation/value.h"
#include "platform/runtime/runtime.h"

namespace applist {

// Section descriptor keys.
inline constexpr const char* ALSectionDescriptorTitleKey = "title";
inline constexpr const char* ALSectionDescriptorPredicateKey = "predicate";
inline constexpr const char* ALSectionDescriptorCellClassNameKey = "cell-class-name";
inline constexpr const char* ALSectionDescriptorIconSizeKey = "icon-size";
inline constexpr const char* ALSectionDescriptorSuppressHiddenAppsKey = "suppress-hidden-apps";

void registerAppListTables(rt::Runtime& rt);

}  // namespace applist

namespace msg {
inline const rt::Message<ns::Array()> sectionDescriptors{"sectionDescriptors"};
inline const rt::Message<void(ns::Array)> setSectionDescriptors{"setSectionDescriptors:"};
inline const rt::Message<rt::Id()> tableView{"tableView"};
inline const rt::Message<void(rt::id)> setTableView{"setTableView:"};
inline const rt::Message<ns::Str(rt::id)> displayIdentifierForIndexPath{"displayIdentifierForIndexPath:"};
// ALApplicationTableDataSourceSection (title: platform/uikit/bars/bars.h)
inline const rt::Message<rt::Id(rt::id, long)> tableView_cellForRow{"tableView:cellForRow:"};
}  // namespace msg
