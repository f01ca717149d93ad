/*
 * Registers the classes that turn property lists into settings screens. A list controller reads
 * items from a plist in its bundle, makes a specifier from each dictionary and groups the
 * specifiers into table sections. Cells show values that readPreference finds in the domain's
 * file, and taps write back through writePreference, which also posts the row's notification. A
 * root controller keeps the stack of screens and shows the last one. Many steps go through
 * messages rather than direct calls, so a subclass that overrides one, such as specifiers, changes
 * what the table functions see.
 */
#include "platform/preferences/preferences.h"

#include <map>

#include "platform/foundation/files.h"
#include "platform/foundation/notify.h"
#include "platform/host/process.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/bars/messages.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/tables/tables.h"
#include "platform/uikit/text/messages.h"

namespace prefs_fw {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

// These accessors are for objects known to have the named storage. Where another kind of object
// may arrive, as in rootPush or stringProperty, the code uses rt::asOrNull and tests the result.
PSSpecifierStorage& specifierOf(id self) { return rt::as<PSSpecifierStorage>(self); }
PSViewControllerStorage& psController(id self) { return rt::as<PSViewControllerStorage>(self); }
PSListControllerStorage& list(id self) { return rt::as<PSListControllerStorage>(self); }
PSRootControllerStorage& root(id self) { return rt::as<PSRootControllerStorage>(self); }

// Looks in the runtime that anyObject belongs to, so the class found is of the same process.
// Classes defined by injected libraries can be found too.
rt::Class classNamed(id anyObject, std::string_view name) { return rt::runtimeOf(anyObject).lookUpClass(name); }

// The top 64 points are the 20 above the navigation bar and the bar's own 44, which leaves 568 -
// 64 = 504 for a list.
constexpr double kScreenWidth = 320, kScreenHeight = 568, kTopBars = 64;

// --- specifiers ---------------------------------------------------------------------

long cellTypeNamed(const std::string& name) {
    static const std::map<std::string, long> types = {
        {"PSGroupCell", PSGroupCell},         {"PSLinkCell", PSLinkCell},
        {"PSLinkListCell", PSLinkListCell},   {"PSListItemCell", PSListItemCell},
        {"PSTitleValueCell", PSTitleValueCell}, {"PSSliderCell", PSSliderCell},
        {"PSSwitchCell", PSSwitchCell},       {"PSStaticTextCell", PSStaticTextCell},
        {"PSEditTextCell", PSEditTextCell},   {"PSSegmentCell", PSSegmentCell},
        {"PSButtonCell", PSButtonCell},
    };
    // An unknown kind becomes a static text row, so the item still gets a row with its label.
    auto it = types.find(name);
    return it == types.end() ? PSStaticTextCell : it->second;
}

// Makes one specifier from a plist item; anyObject serves just to find the runtime. The whole
// dictionary is kept, since keys such as "key", "defaults", "validValues" and "height" are read
// from it later. A label, cell or action that is not a string is passed over, leaving that field
// at its initial value.
Id makeSpecifier(id anyObject, const ns::Dict& item, id target) {
    Id s = rt::make(classNamed(anyObject, "PSSpecifier"));
    PSSpecifierStorage& st = specifierOf(s);
    st.properties = item;
    if (const ns::Value* label = ns::objectForKey(item, "label"); label && label->string()) st.name = *label->string();
    if (const ns::Value* cell = ns::objectForKey(item, "cell"); cell && cell->string())
        st.cellType = cellTypeNamed(*cell->string());
    // An empty action counts as a missing one, so no selector is registered for it.
    if (const ns::Value* action = ns::objectForKey(item, "action"); action && action->string() && !action->string()->empty())
        st.action = rt::sel_registerName(*action->string());
    st.target = target;
    return s;
}

// --- the sections of a list -------------------------------------------------------------

struct Section {
    Id group;  // null for rows before the first group
    std::vector<Id> rows;
};

// Splits the flat list at its group specifiers, which become headers and take no row. For example
// link, group A, switch, slider, group B gives three sections: one without a group holding 1 row,
// A with 2 rows and B with none. The split is made anew on every call, so a changed list shows up
// without any cache to clear.
std::vector<Section> sectionsOf(id self) {
    std::vector<Section> out;
    for (const Id& s : msg::specifiers(self)) {
        if (!s) continue;
        if (msg::cellType(s) == PSGroupCell) {
            out.push_back(Section{s, {}});
            continue;
        }
        // Rows ahead of the first group need a section to go into, so one without a group is
        // opened for them.
        if (out.empty()) out.push_back(Section{});
        out.back().rows.push_back(s);
    }
    return out;
}

// Answers null for a missing path or a position outside the current sections. The sizes are cast
// to long so that a negative index is compared as negative rather than as a huge unsigned number.
Id specifierAt(id self, id path) {
    if (!path) return {};
    auto sections = sectionsOf(self);
    const long section = msg::section(path), row = msg::row(path);
    if (section < 0 || section >= static_cast<long>(sections.size())) return {};
    const auto& rows = sections[section].rows;
    if (row < 0 || row >= static_cast<long>(rows.size())) return {};
    return rows[row];
}

// --- reading and writing a preference -------------------------------------------------------

std::optional<ns::Value> readPreference(id, SEL, id specifier) {
    // A stored value wins over the item's "default": with 3 in the file and a default of 5 the
    // answer is 3. A missing key, domain, file or entry falls through to the default, and without
    // one there is no value. The file is read on each call, so a write shows at the next read.
    if (!specifier) return std::nullopt;
    const ns::Dict& p = specifierOf(specifier).properties;
    ns::Str key = stringProperty(specifier, "key"), domain = stringProperty(specifier, "defaults");
    if (key && domain)
        if (auto stored = ns::dictionaryWithContentsOfFile(defaultsPath(*domain)))
            if (const ns::Value* v = ns::objectForKey(*stored, *key)) return *v;
    if (const ns::Value* d = ns::objectForKey(p, "default")) return *d;
    return std::nullopt;
}

// Writes the key into its domain's file and posts the row's notification. A
// file that exists but cannot be read is left alone: writing it would lose
// every other key it holds.
void writePreference(id, SEL, ns::Value value, id specifier) {
    ns::Str key = stringProperty(specifier, "key"), domain = stringProperty(specifier, "defaults");
    if (!key || !domain) return;
    ns::createDirectoryAtPath(kPreferencesFolder, true);
    // The update changes one key in the dictionary it is handed, so the domain's other keys stay.
    // The value is moved in, so it must not be used after this.
    const ns::UpdateResult result = ns::updateFile(defaultsPath(*domain), [&](ns::Dict& stored) {
        stored[*key] = std::move(value);
        return true;
    });
    // The notification follows a completed write, so an observer that reads the file in response
    // finds the new value.
    if (result != ns::UpdateResult::Written) return;
    if (ns::Str note = stringProperty(specifier, "PostNotification"))
        cf::CFNotificationCenterPostNotification(cf::CFNotificationCenterGetDarwinNotifyCenter(), *note, nullptr,
                                                 nullptr, true);
}

// The title a list row shows for the stored value: the title at the index of
// the first equal valid value.
ns::Str titleForValue(id specifier, const std::optional<ns::Value>& value) {
    // With validValues 0, 1, 2 and validTitles Off, Low, High, a stored 1 gives Low. If the two
    // arrays differ in length, the entries beyond the shorter one are ignored.
    const ns::Dict& p = specifierOf(specifier).properties;
    const ns::Value* titles = ns::objectForKey(p, "validTitles");
    const ns::Value* values = ns::objectForKey(p, "validValues");
    if (!value || !titles || !values || !titles->array() || !values->array()) return std::nullopt;
    for (std::size_t i = 0; i < values->array()->size() && i < titles->array()->size(); ++i) {
        const ns::Value& v = (*values->array())[i];
        // Numbers are also compared as doubles, so an integer 1 in the item can match a stored
        // 1.0.
        const bool same = v == *value || (v.isNumber() && value->isNumber() &&
                                          ns::doubleValue(&v) == ns::doubleValue(&*value));
        // An equal value whose title is not a string does not end the search; a later equal value
        // may still supply one.
        if (same && (*titles->array())[i].string()) return *(*titles->array())[i].string();
    }
    return std::nullopt;
}

// --- PSTableCell ------------------------------------------------------------------------------

// The base initialiser shows the specifier's label and the control or detail
// of its row kind.
Id cellInit(id self, SEL, long style, ns::Str reuse, id specifier) {
    // The base initialiser may answer null or a different object, so everything below works on me
    // and not on self.
    Id me = msg::initWithStyle_reuseIdentifier(self, style, std::move(reuse));
    if (!me) return me;
    rt::setIvarObject(me, "_specifier", specifier);
    if (!specifier) return me;
    msg::setText(msg::textLabel(me), specifierOf(specifier).name);
    // Values are asked of the target by message, so a controller with its own readPreferenceValue
    // decides what the cell shows.
    id target = specifierOf(specifier).target;
    switch (specifierOf(specifier).cellType) {
        case PSSwitchCell: {
            // The switch becomes the accessory view because didSelectRow gets it back from there
            // to flip it.
            Id toggle = ui::makeView("UISwitch", cg::CGRectMake(0, 0, 51, 31));
            std::optional<ns::Value> value = msg::readPreferenceValue(target, specifier);
            msg::setOn(toggle, ns::boolValue(value ? &*value : nullptr));
            msg::setAccessoryView(me, toggle);
            break;
        }
        case PSLinkListCell:
            msg::setText(msg::detailTextLabel(me), titleForValue(specifier, msg::readPreferenceValue(target, specifier)));
            msg::setAccessoryType(me, 1);
            break;
        case PSLinkCell:
            msg::setAccessoryType(me, 1);
            break;
        default:
            break;
    }
    return me;
}

// --- PSViewController ---------------------------------------------------------------------------

void pushController(id self, SEL, id other, bool animated) {
    // The parent is set by rootPush, so a push from a controller that is not yet on a root's stack
    // does nothing.
    id parent = psController(self).parentController;
    if (!parent || !other) return;
    msg::pushViewController_animated(parent, other, animated);
}

// --- PSListController ---------------------------------------------------------------------------

void listLoadView(id self, SEL) {
    Id view = ui::makeView("UIView", cg::CGRectMake(0, 0, kScreenWidth, kScreenHeight - kTopBars));
    msg::setView(self, view);
    Id table = msg::initWithFrame_style(msg::alloc(classNamed(self, "UITableView")), msg::bounds(view),
                                        ui::UITableViewStyleGrouped);
    // The controller is both data source and delegate, so the table's questions and taps come to
    // the functions below.
    msg::setDataSource(table, self);
    msg::setDelegate(table, self);
    msg::addSubview(view, table);
    // Kept for reload, tapRow and findRow, which work on this table and so need the view to have
    // been loaded.
    list(self).table = table;
}

// Reads NAME.plist from the controller's bundle folder, so setBundlePath has to come first. The
// specifiers are returned and not put in the cache; the caller must store them for the base
// specifiers method to answer them.
std::vector<Id> loadSpecifiers(id self, SEL, ns::Str name, id target) {
    if (!name) return {};
    const std::string path = list(self).bundlePath + "/" + *name + ".plist";
    auto plist = ns::dictionaryWithContentsOfFile(path);
    if (!plist) return {};
    // The title is applied even when the plist has no usable items.
    if (const ns::Value* title = ns::objectForKey(*plist, "title"); title && title->string())
        msg::setTitle(self, *title->string());
    std::vector<Id> out;
    const ns::Value* items = ns::objectForKey(*plist, "items");
    if (!items || !items->array()) return out;
    // Entries that are not dictionaries are dropped and take no row.
    for (const ns::Value& item : *items->array())
        if (item.dict()) out.push_back(makeSpecifier(self, *item.dict(), target));
    return out;
}

long numberOfSections(id self, SEL, id) { return static_cast<long>(sectionsOf(self).size()); }

long numberOfRows(id self, SEL, id, long section) {
    auto sections = sectionsOf(self);
    // A section outside the list has no rows, which also covers a list that shrank since the table
    // last asked.
    return section >= 0 && section < static_cast<long>(sections.size()) ? static_cast<long>(sections[section].rows.size())
                                                                         : 0;
}

ns::Str titleForHeader(id self, SEL, id, long section) {
    auto sections = sectionsOf(self);
    // A section of rows before the first group has no specifier to take a title from, so it gets
    // no header.
    if (section < 0 || section >= static_cast<long>(sections.size()) || !sections[section].group) return std::nullopt;
    return msg::name(sections[section].group);
}

Id cellForRow(id self, SEL, id, id path) {
    Id s = specifierAt(self, path);
    if (!s) return {};
    rt::Class cls = nullptr;
    // An item may name its own cell class. If this process has no class of that name, the plain
    // PSTableCell is used, so the row still appears.
    if (ns::Str name = stringProperty(s, "cellClass")) cls = classNamed(self, *name);
    if (!cls) cls = classNamed(self, "PSTableCell");
    const long type = msg::cellType(s);
    // A link list row shows its current choice in the detail label, which the default style lacks.
    const long style = type == PSLinkListCell ? ui::UITableViewCellStyleValue1 : ui::UITableViewCellStyleDefault;
    // A new cell is made for every request, so its value is read again and a reload is enough to
    // show a change.
    return msg::initWithStyle_reuseIdentifier_specifier(msg::alloc(cls), style, std::string("PSTableCell"), s);
}

double heightForRow(id self, SEL, id, id path) {
    Id s = specifierAt(self, path);
    const ns::Value* h = s ? ns::objectForKey(specifierOf(s).properties, "height") : nullptr;
    const double height = h ? ns::doubleValue(h) : 0;
    // A missing, zero or negative height gives the standard row height, while 80 gives 80.
    return height > 0 ? height : ui::kTableRowHeight;
}

void didSelectRow(id self, SEL, id table, id path) {
    msg::deselectRowAtIndexPath_animated(table, path, true);
    Id s = specifierAt(self, path);
    if (!s) return;
    switch (msg::cellType(s)) {
        case PSSwitchCell: {
            // The new state is the opposite of what the shown switch says, not of what the file
            // holds. The switch is set first and the value then stored by message, so an
            // overriding setPreferenceValue_specifier receives it.
            Id cell = msg::cellForRowAtIndexPath(table, path);
            Id toggle = msg::accessoryView(cell);
            const bool on = !msg::isOn(toggle);
            msg::setOn(toggle, on);
            msg::setPreferenceValue_specifier(self, ns::Value(on), s);
            return;
        }
        case PSLinkListCell: {
            // The specifier must be set before the push, because pushing loads the new screen's
            // view and its rows are made from that specifier.
            Id items = rt::make(classNamed(self, "PSListItemsController"));
            msg::setSpecifier(items, s);
            msg::setTitle(items, msg::name(s));
            msg::pushController_animate(self, items, true);
            return;
        }
        default:
            break;
    }
    PSSpecifierStorage& st = specifierOf(s);
    // The action runs if the target answers to it, with the specifier as its one argument; s keeps
    // that specifier alive during the call. Switch and link list rows have returned by now, so
    // their actions are not run here.
    if (st.target && st.action && msg::respondsToSelector(st.target, st.action))
        rt::invoke(st.target, st.action, {std::any(static_cast<id>(s.get()))});
}

// --- PSListItemsController ---------------------------------------------------------------------

// The choices of a list row: one row per valid title, the current one checked;
// a tap stores its value through the controller that owns the row.
std::vector<Id> listItemsSpecifiers(id self, SEL) {
    // This is a reference to the controller's own list, filled on the first call that finds titles
    // and reused afterwards. Changing the parent's titles later therefore does not change the
    // rows.
    auto& cache = list(self).specifiers;
    if (!cache.empty()) return cache;
    Id parent = psController(self).specifier;
    if (!parent) return cache;
    const ns::Value* titles = ns::objectForKey(specifierOf(parent).properties, "validTitles");
    if (!titles || !titles->array()) return cache;
    // The group opens section 0 and takes no row itself, so row n stands for validTitles[n] and
    // validValues[n].
    cache.push_back(makeSpecifier(self, ns::Dict{{"cell", "PSGroupCell"}}, self));
    // A title that is not a string still gets a row, with an empty label; leaving it out would
    // shift the rows after it onto the wrong values.
    for (const ns::Value& t : *titles->array())
        cache.push_back(makeSpecifier(self, ns::Dict{{"cell", "PSListItemCell"}, {"label", t.string() ? *t.string() : ""}}, self));
    return cache;
}

Id listItemsCell(id self, SEL cmd, id table, id path) {
    Id cell = cellForRow(self, cmd, table, path);
    Id parent = psController(self).specifier;
    // The check goes to the row whose label equals the current value's title, so two choices with
    // the same title would both be checked.
    if (parent && titleForValue(parent, msg::readPreferenceValue(specifierOf(parent).target, parent)) == msg::name(specifierAt(self, path)))
        msg::setAccessoryType(cell, 3);  // checkmark
    return cell;
}

void listItemsSelect(id self, SEL, id table, id path) {
    msg::deselectRowAtIndexPath_animated(table, path, true);
    Id parent = psController(self).specifier;
    const ns::Value* values = parent ? ns::objectForKey(specifierOf(parent).properties, "validValues") : nullptr;
    const long row = msg::row(path);
    // With three titles but two values, a tap on row 2 stores nothing.
    if (!values || !values->array() || row < 0 || row >= static_cast<long>(values->array()->size())) return;
    msg::setPreferenceValue_specifier(specifierOf(parent).target, (*values->array())[row], parent);
    // The reload makes the cells again from the stored value, which moves the checkmark to the new
    // choice.
    msg::reloadData(table);
}

// --- PSRootController -------------------------------------------------------------------------

void rootLoadView(id self, SEL) {
    Id view = ui::makeView("UIView", cg::CGRectMake(0, 0, kScreenWidth, kScreenHeight));
    msg::setBackgroundColor(view, ui::rgba(247 / 255.0, 247 / 255.0, 247 / 255.0));
    msg::setView(self, view);
    // The bar spans 20 to 64, ending where showTop places the content.
    Id bar = ui::makeView("UINavigationBar", cg::CGRectMake(0, 20, kScreenWidth, kTopBars - 20));
    msg::addSubview(view, bar);
    root(self).navigationBar = bar;
}

// Brings the screen in line with the stack: takes the views of its controllers away, then puts
// back the last one's. Changes to the stack therefore come before this call.
void showTop(id self) {
    auto& stack = root(self).stack;
    // Asking for the view makes it load if needed, and rootLoadView is what sets the navigation
    // bar used below.
    Id view = msg::view(self);
    for (const Id& c : stack) msg::removeFromSuperview(msg::view(c));
    if (stack.empty()) return;
    Id top = stack.back();
    Id topView = msg::view(top);
    msg::setFrame(topView, cg::CGRectMake(0, kTopBars, kScreenWidth, kScreenHeight - kTopBars));
    // Index 0 puts the content behind the navigation bar.
    msg::insertSubview_atIndex(view, topView, 0);
    std::vector<Id> items;
    // The bar gets one item per controller, so its depth follows the stack.
    for (const Id& c : stack) items.push_back(msg::navigationItem(c));
    msg::setItems(root(self).navigationBar, items);
}

void rootPush(id self, SEL, id other, bool animated) {
    if (!other) return;
    // A plain view controller can be pushed too but has no place for a parent. The link is set
    // before the view loads, so code run by loading can already push further screens.
    if (auto* ps = rt::asOrNull<PSViewControllerStorage>(other)) ps->parentController = self;
    root(self).stack.push_back(other);
    msg::view(other);
    showTop(self);
    // Comes after the view is loaded and placed: PSListItemsController reloads its table here, and
    // the table does not exist before loadView.
    msg::viewWillAppear(other, animated);
    msg::layoutIfNeeded(msg::view(self));
}

Id rootPop(id self, SEL, bool animated) {
    auto& stack = root(self).stack;
    // The first screen cannot be popped; the answer is then null and the stack is unchanged.
    if (stack.size() < 2) return {};
    Id top = stack.back();
    stack.pop_back();
    // showTop visits the controllers still on the stack, so the popped one's view has to be
    // removed here.
    msg::removeFromSuperview(msg::view(top));
    showTop(self);
    msg::viewWillAppear(stack.back(), animated);
    return top;
}

}  // namespace

// Superclasses come before subclasses here, and the UIKit classes named as bases must already be
// in the runtime.
void registerPreferencesFramework(rt::Runtime& rt) {
    rt::ClassBuilder::withStorage<PSSpecifierStorage>(rt, "PSSpecifier", "NSObject")
        .method(msg::properties, [](id self, SEL) { return specifierOf(self).properties; })
        .method(msg::setProperty_forKey,
                [](id self, SEL, ns::Value v, ns::Str key) {
                    // This changes the dictionary alone. The name, cell type and action were
                    // derived when the specifier was made, so setting "label" later does not
                    // rename the row.
                    if (key) specifierOf(self).properties[*key] = std::move(v);
                })
        .method(msg::name, [](id self, SEL) { return specifierOf(self).name; })
        .method(msg::cellType, [](id self, SEL) { return specifierOf(self).cellType; })
        .method(msg::target, [](id self, SEL) { return Id(specifierOf(self).target); })
        .method(msg::action, [](id self, SEL) { return specifierOf(self).action; });

    // rootController and parentController give the same object, the root controller that pushed
    // this one.
    rt::ClassBuilder::withStorage<PSViewControllerStorage>(rt, "PSViewController", "UIViewController")
        .method(msg::pushController_animate, pushController)
        .method(msg::parentController, [](id self, SEL) { return Id(psController(self).parentController); })
        .method(msg::setParentController, [](id self, SEL, id p) { psController(self).parentController = p; })
        .method(msg::rootController, [](id self, SEL) { return Id(psController(self).parentController); })
        .method(msg::specifier, [](id self, SEL) { return psController(self).specifier; })
        .method(msg::setSpecifier, [](id self, SEL, id s) { psController(self).specifier = s; });

    // The base specifiers method answers a copy of the cache and loads nothing by itself, so a
    // list is empty until its cache has been filled.
    rt::ClassBuilder::withStorage<PSListControllerStorage>(rt, "PSListController", "PSViewController")
        .method(msg::loadView, listLoadView)
        .method(msg::specifiers, [](id self, SEL) { return list(self).specifiers; })
        .method(msg::loadSpecifiersFromPlistName_target, loadSpecifiers)
        .method(msg::clearCache, [](id, SEL) {})
        .method(msg::reload, [](id self, SEL) { msg::reloadData(list(self).table); })
        .method(msg::table, [](id self, SEL) { return list(self).table; })
        .method(msg::readPreferenceValue, readPreference)
        .method(msg::setPreferenceValue_specifier, writePreference)
        .method(msg::numberOfSectionsInTableView, numberOfSections)
        .method(msg::tableView_numberOfRowsInSection, numberOfRows)
        .method(msg::tableView_titleForHeaderInSection, titleForHeader)
        .method(msg::tableView_cellForRowAtIndexPath, cellForRow)
        .method(msg::tableView_heightForRowAtIndexPath, heightForRow)
        .method(msg::tableView_didSelectRowAtIndexPath, didSelectRow);

    // Adds no storage of its own and uses that of PSListController, which is why list(self) works
    // on it. Preference reading and writing are inherited.
    rt::ClassBuilder(rt, "PSListItemsController", "PSListController")
        .method(msg::specifiers, listItemsSpecifiers)
        .method(msg::tableView_cellForRowAtIndexPath, listItemsCell)
        .method(msg::tableView_didSelectRowAtIndexPath, listItemsSelect)
        .method(msg::viewWillAppear, [](id self, SEL, bool) { msg::reload(self); });

    // The specifier lives in a named ivar, so the name here, in cellInit and in the getter must
    // stay the same.
    rt::ClassBuilder(rt, "PSTableCell", "UITableViewCell")
        .ivar("_specifier")
        .method(msg::initWithStyle_reuseIdentifier_specifier, cellInit)
        .method(msg::specifier, [](id self, SEL) { return rt::ivarObject(self, "_specifier"); });

    // Both push messages lead to rootPush, so a screen pushed through a child's pushController is
    // handled like one pushed on the root directly.
    rt::ClassBuilder::withStorage<PSRootControllerStorage>(rt, "PSRootController", "UIViewController")
        .method(msg::loadView, rootLoadView)
        .method(msg::pushViewController_animated, rootPush)
        .method(msg::pushController_animate, rootPush)
        .method(msg::popViewControllerAnimated, rootPop)
        .method(msg::topViewController,
                [](id self, SEL) { return root(self).stack.empty() ? Id() : root(self).stack.back(); })
        .method(msg::viewControllers, [](id self, SEL) { return root(self).stack; });
}

// Gives the live list, unlike the specifiers method, which answers a copy. A shown table still
// needs a reload after a change, and the reference must not outlive the controller.
std::vector<rt::Id>& specifierCache(rt::id listController) { return list(listController).specifiers; }

void setBundlePath(rt::id listController, std::string bundlePath) {
    list(listController).bundlePath = std::move(bundlePath);
}

ns::Str stringProperty(rt::id specifier, const std::string& key) {
    auto* s = rt::asOrNull<PSSpecifierStorage>(specifier);
    if (!s) return std::nullopt;
    const ns::Value* v = ns::objectForKey(s->properties, key);
    // A property of another type, such as a number under "key", counts as absent, so
    // readPreference and writePreference treat the row as having no key.
    if (!v || !v->string()) return std::nullopt;
    return *v->string();
}

std::string defaultsPath(const std::string& domain) { return std::string(kPreferencesFolder) + "/" + domain + ".plist"; }

bool tapRow(rt::id listController, long section, long row) {
    auto* l = rt::asOrNull<PSListControllerStorage>(listController);
    if (!l) return false;
    return ui::tapRow(l->table, section, row);
}

std::optional<std::pair<long, long>> findRow(rt::id listController, const std::string& label) {
    auto* l = rt::asOrNull<PSListControllerStorage>(listController);
    if (!l) return std::nullopt;
    // The search covers the rows the table shows, in section and then row order, so the first of
    // two equal labels wins. The pair found can be passed to tapRow.
    auto rows = ui::shownRows(l->table);
    for (std::size_t s = 0; s < rows.size(); ++s)
        for (std::size_t r = 0; r < rows[s].size(); ++r) {
            // A cell of some other class may have no specifier method, so it is skipped before the
            // message is sent.
            if (!msg::respondsToSelector(rows[s][r], msg::specifier.sel())) continue;
            if (msg::name(msg::specifier(rows[s][r])) == label) return std::make_pair(static_cast<long>(s), static_cast<long>(r));
        }
    return std::nullopt;
}

}  // namespace prefs_fw
