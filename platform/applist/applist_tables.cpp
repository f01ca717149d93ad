/*
 * Builds table sections of installed apps from descriptor dictionaries and answers a table's
 * questions from them. Setting the descriptors does the main work: it filters and sorts the apps
 * for each section, stores their identifiers in the section object and reloads the table. Row
 * counts and identifiers are then read from those stored lists, so a newly installed app is listed
 * only after the descriptors are set again. A cell, in contrast, looks up its app's name and icon
 * when it is made.
 */
#include "platform/applist/applist_tables.h"

#include <algorithm>

#include "platform/applist/applist.h"
#include "platform/foundation/array.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/tables/messages.h"
#include "platform/uikit/text/messages.h"
#include "platform/uikit/views/messages.h"

namespace applist {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

struct DataSourceStorage : rt::Object {
    ns::Array descriptors;
    rt::id table = nullptr;  // not owned
    std::vector<Id> sections;
};

// The initial values stand for keys a descriptor leaves out: no title, a plain UITableViewCell and
// 29 point icons.
struct SectionStorage : rt::Object {
    ns::Str title;
    std::string cellClassName = "UITableViewCell";
    long iconSize = ALApplicationIconSizeSmall;
};

DataSourceStorage& source(id self) { return rt::as<DataSourceStorage>(self); }
SectionStorage& section(id self) { return rt::as<SectionStorage>(self); }

std::string lower(std::string s) {
    // The unsigned char parameter keeps bytes above 127 from reaching tolower as negative numbers,
    // for which its behaviour is undefined.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The display identifiers a predicate selects, sorted by display name.
ns::Array appsMatching(const ns::Str& predicate) {
    // Stays empty, meaning no filter, both without a predicate and for text that matches neither
    // form below.
    std::optional<bool> wantSystem;
    if (predicate) {
        std::string p;
        // Spaces are dropped before comparing, so "isSystemApplication=TRUE" and
        // "isSystemApplication = TRUE" are the same; letter case still counts.
        for (char c : *predicate)
            if (c != ' ') p += c;
        if (p == "isSystemApplication=TRUE") wantSystem = true;
        if (p == "isSystemApplication=FALSE") wantSystem = false;
    }
    std::vector<std::pair<std::string, std::string>> apps;  // name, identifier
    for (const auto& [identifier, name] : installedApplications()) {
        // A search from position 0 can match only at the start: "com.apple.mobilemail" is a system
        // app, "org.com.apple.x" is not.
        const bool system = identifier.rfind("com.apple.", 0) == 0;
        if (wantSystem && *wantSystem != system) continue;
        apps.emplace_back(name, identifier);
    }
    std::sort(apps.begin(), apps.end(), [](const auto& a, const auto& b) {
        // The identifier breaks ties, so two apps named "Notes" and "notes" keep a fixed order.
        return std::make_pair(lower(a.first), a.second) < std::make_pair(lower(b.first), b.second);
    });
    ns::Array out;
    for (const auto& app : apps) out.push_back(app.second);
    return out;
}

// A value that is not a string counts as a missing key.
ns::Str stringIn(const ns::Dict* d, const char* key) {
    const ns::Value* v = ns::objectForKey(d, key);
    return v && v->string() ? ns::Str(*v->string()) : std::nullopt;
}

// Rebuilds every section from the new descriptors; section objects from an earlier call are
// dropped, not updated. The reload comes last because the table then asks for counts and cells,
// which must come from the finished sections.
void setDescriptors(id self, SEL, ns::Array descriptors) {
    DataSourceStorage& s = source(self);
    s.descriptors = std::move(descriptors);
    s.sections.clear();
    rt::Class sectionClass = rt::runtimeOf(self).lookUpClass("ALApplicationTableDataSourceSection");
    for (const ns::Value& d : s.descriptors) {
        Id sec = rt::make(sectionClass);
        SectionStorage& st = section(sec);
        st.title = stringIn(d.dict(), ALSectionDescriptorTitleKey);
        if (ns::Str cls = stringIn(d.dict(), ALSectionDescriptorCellClassNameKey)) st.cellClassName = *cls;
        if (const ns::Value* size = ns::objectForKey(d.dict(), ALSectionDescriptorIconSizeKey))
            st.iconSize = ns::intValue(size);
        rt::setIvarObject(sec, "_displayIdentifiers",
                          ns::makeArray(appsMatching(stringIn(d.dict(), ALSectionDescriptorPredicateKey))));
        s.sections.push_back(sec);
    }
    msg::reloadData(s.table);
}

// A null Id for an index out of range, negative ones included.
Id sectionAt(id self, long index) {
    const auto& sections = source(self).sections;
    return index >= 0 && index < static_cast<long>(sections.size()) ? sections[index] : Id();
}

ns::Array identifiersOf(id sec) { return ns::arrayItems(rt::ivarObject(sec, "_displayIdentifiers")); }

// The path's section picks the section object and its row the entry in that list: with three apps,
// rows 0 to 2 answer and row 3 gives nothing.
ns::Str displayIdentifier(id self, SEL, id path) {
    if (!path) return std::nullopt;
    ns::Array ids = identifiersOf(sectionAt(self, msg::section(path)));
    const long row = msg::row(path);
    if (row < 0 || row >= static_cast<long>(ids.size()) || !ids[row].string()) return std::nullopt;
    return *ids[row].string();
}

// A row: the app's display name and its icon, in a cell of the section's class.
Id sectionCellForRow(id self, SEL, id, long row) {
    ns::Array ids = identifiersOf(self);
    if (row < 0 || row >= static_cast<long>(ids.size()) || !ids[row].string()) return {};
    const std::string& identifier = *ids[row].string();
    rt::Class cls = rt::runtimeOf(self).lookUpClass(section(self).cellClassName);
    // A descriptor may name a class this process does not have; the row then gets a plain cell.
    if (!cls) cls = rt::runtimeOf(self).lookUpClass("UITableViewCell");
    // Every call makes a new cell; the table passed in is not asked for one to reuse.
    Id cell = msg::initWithStyle_reuseIdentifier(msg::alloc(cls), 0, std::string("ALApplicationCell"));
    auto apps = installedApplications();
    auto it = apps.find(identifier);
    // The app may have gone since the section's list was built; its identifier is shown then.
    msg::setText(msg::textLabel(cell), it != apps.end() ? it->second : identifier);
    Id list = msg::sharedApplicationList(rt::runtimeOf(self).lookUpClass("ALApplicationList"));
    msg::setImage(msg::imageView(cell), msg::iconOfSize_forDisplayIdentifier(list, section(self).iconSize, identifier));
    return cell;
}

}  // namespace

void registerAppListTables(rt::Runtime& rt) {
    rt::ClassBuilder::withStorage<SectionStorage>(rt, "ALApplicationTableDataSourceSection", "NSObject")
        .ivar("_displayIdentifiers")
        .method(msg::title, [](id self, SEL) { return section(self).title; })
        .method(msg::tableView_cellForRow, sectionCellForRow);

    rt::ClassBuilder::withStorage<DataSourceStorage>(rt, "ALApplicationTableDataSource", "NSObject")
        .method(msg::sectionDescriptors, [](id self, SEL) { return source(self).descriptors; })
        .method(msg::setSectionDescriptors, setDescriptors)
        .method(msg::tableView, [](id self, SEL) { return Id(source(self).table); })
        .method(msg::setTableView, [](id self, SEL, id t) { source(self).table = t; })
        .method(msg::displayIdentifierForIndexPath, displayIdentifier)
        .method(msg::numberOfSectionsInTableView,
                [](id self, SEL, id) { return static_cast<long>(source(self).sections.size()); })
        .method(msg::tableView_numberOfRowsInSection,
                [](id self, SEL, id, long index) { return static_cast<long>(identifiersOf(sectionAt(self, index)).size()); })
        .method(msg::tableView_titleForHeaderInSection,
                [](id self, SEL, id, long index) { return msg::title(sectionAt(self, index)); })
        .method(msg::tableView_cellForRowAtIndexPath, [](id self, SEL, id table, id path) {
            // The data source only finds the section, which makes the cell itself, in its own
            // class and icon size.
            return path ? msg::tableView_cellForRow(sectionAt(self, msg::section(path)), table, msg::row(path)) : Id();
        });
}

}  // namespace applist
