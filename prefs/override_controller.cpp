// OverrideViewController: the installed apps in two sections (system and
// user), where a tapped app takes the chosen preset's colours as its
// OverrideFile or loses its override; and the decoration that shows apps with
// an override in their colours, with the preset's name.
#include "platform/applist/applist_tables.h"
#include "platform/foundation/array.h"
#include "platform/foundation/files.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/modal/messages.h"
#include "platform/uikit/tables/messages.h"
#include "platform/uikit/text/messages.h"
#include "platform/uikit/views/application.h"
#include "platform/uikit/views/view_controller.h"
#include "prefs/bundle.h"

namespace tintara_prefs {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

// Both titles serve twice: they name the sections made in initWithNib, and decorateCell compares
// against them to recognise those sections. The comparison is exact, including the colon and the
// trailing space.
constexpr const char* kSystemTitle = "System Applications: ";
constexpr const char* kUserTitle = "User Applications: ";

struct OverrideStorage : ui::UIViewControllerStorage {
    ~OverrideStorage() override {
        // The data source outlives nothing it points at.
        if (dataSource) msg::setTableView(dataSource, nullptr);
    }
    // Made in initWithNib, before there is a table; viewDidLoad connects the two.
    Id dataSource;
    // The app of the last tapped row, kept from didSelectRow until alertClicked acts on it.
    ns::Str currentId;
    rt::id tableView = nullptr;  // not retained; the view holds it
    // Set from outside through setSelectedPreset:. While it is null, the Use button changes no
    // file.
    ns::Str selectedPreset;
};

OverrideStorage& overrides(id self) { return rt::as<OverrideStorage>(self); }

// Used both to register the class and to find its superclass in callSuper, so the two cannot drift
// apart.
constexpr const char* kClass = "OverrideViewController";

// The two sections differ only in title and predicate; cell class, icon size and the hiding of
// hidden apps are shared.
ns::Dict descriptor(const char* title, const char* predicate) {
    return ns::Dict{{applist::ALSectionDescriptorTitleKey, title},
                    {applist::ALSectionDescriptorPredicateKey, predicate},
                    {applist::ALSectionDescriptorCellClassNameKey, "UITableViewCell"},
                    {applist::ALSectionDescriptorIconSizeKey, 29},
                    {applist::ALSectionDescriptorSuppressHiddenAppsKey, true}};
}

Id initWithNib(id self, SEL, ns::Str nib, id bundle) {
    Id me = ui::callSuper(self, kClass, msg::initWithNibName_bundle, std::move(nib), bundle);
    if (!me) return me;
    overrides(me).dataSource = rt::make("ALApplicationTableDataSource");
    msg::setSectionDescriptors(overrides(me).dataSource,
                               ns::Array{descriptor(kSystemTitle, "isSystemApplication = TRUE"),
                                         descriptor(kUserTitle, "isSystemApplication = FALSE")});
    return me;
}

void viewDidLoad(id self, SEL) {
    ui::callSuper(self, kClass, msg::viewDidLoad);
    std::vector<Id> windows = msg::windows(ui::sharedApplication());
    // With no window to measure, the table takes 320 by 568, the size loadView gives a plain view.
    const cg::CGSize size = windows.empty() ? cg::CGSize{320, 568} : msg::frame(windows.front()).size;
    Id table = msg::initWithFrame(msg::alloc(rt::objc_getClass("UITableView")),
                                  cg::CGRectMake(0, 0, size.width, size.height));
    OverrideStorage& s = overrides(self);
    s.tableView = table;
    msg::setTableView(s.dataSource, table);
    msg::setDataSource(table, s.dataSource);
    msg::setDelegate(table, self);
    msg::setTitle(self, std::string("App Overrides"));
    // The controller keeps only a raw pointer to the table, so adding it to the view is what keeps
    // it alive once the local reference goes. The view field is already set when viewDidLoad runs,
    // so asking for it here does not start a second load.
    msg::addSubview(msg::view(self), table);
}

void didSelectRow(id self, SEL, id table, id path) {
    msg::deselectRowAtIndexPath_animated(table, path, true);
    OverrideStorage& s = overrides(self);
    // Saved before the alert is shown, because the answer brings a button index but not the row.
    s.currentId = msg::displayIdentifierForIndexPath(s.dataSource, path);
    const ns::Str title = msg::text(msg::textLabel(msg::cellForRowAtIndexPath(table, path)));
    // The button order fixes the indices alertClicked tests: Cancel is 0, Use is 1 and Clear is 2.
    // With no preset chosen the second button reads "Use (null)".
    Id alert = msg::initWithTitle_message_delegate_cancelButtonTitle_otherButtonTitles(
        msg::alloc(rt::objc_getClass("UIAlertView")), title, std::string(), self, std::string("Cancel"),
        {"Use " + s.selectedPreset.value_or("(null)"), "Clear"});
    msg::show(alert);
}

// Use writes the preset's colours and its name over the app's OverrideFile in
// one atomic replacement; a preset that is missing or cannot be read changes
// nothing. Identifiers and preset names that are not safe file names are
// never put into a path.
void alertClicked(id self, SEL, id, long index) {
    OverrideStorage& s = overrides(self);
    const std::string app = s.currentId.value_or("");
    if (layout::isSafeFileName(app)) {
        const std::string path = layout::overrideFilePath(app);
        // Clearing deletes the whole file, since decorateCell takes the file's existence as the
        // sign of an override.
        if (index == 2 && ns::fileExistsAtPath(path)) ns::removeItemAtPath(path);
        if (index == 1 && s.selectedPreset && layout::isSafeFileName(*s.selectedPreset)) {
            // The preset's whole dictionary is carried over, and the added Preset entry is the
            // name decorateCell later shows.
            if (std::optional<ns::Dict> preset = readDict(layout::presetFilePath(*s.selectedPreset))) {
                (*preset)["Preset"] = *s.selectedPreset;
                // Parent before child: each call makes one level only and ignores errors, so the
                // overrides folder could not be made first.
                createDirectoryIfNeeded(layout::kPreferencesFolder);
                createDirectoryIfNeeded(layout::kOverridesFolder);
                writeDict(*preset, path);
            }
        }
    }
    // Runs after every answer, Cancel included, so that the rows are asked for again and pass
    // through decorateCell with the files as they now stand.
    msg::reloadData(s.tableView);
}

// --- the decoration of AppList's rows -----------------------------------------------------

rt::Saved<rt::Id(rt::id, long)> savedCellForRow;

// Stands in for the section's own cell method. The saved original runs first, and each early
// return hands back its cell undecorated, so a row that fails a check looks as it would without
// the hook.
Id decorateCell(id self, SEL cmd, id table, long row) {
    Id cell = savedCellForRow(self, cmd, table, row);
    // The identifiers are reached by ivar name, so the ivar is looked up first; a class without it
    // leaves the cell as it is.
    const rt::Ivar* ivar = rt::class_getInstanceVariable(rt::object_getClass(self), "_displayIdentifiers");
    if (!ivar || !cell) return cell;
    ns::Array identifiers = ns::arrayItems(rt::ivarObject(self, ivar->name));
    // The bounds are tested before the array is indexed, with the size cast to long so that the
    // comparison is signed. With three identifiers, rows 0 to 2 pass.
    if (row < 0 || row >= static_cast<long>(identifiers.size()) || !identifiers[row].string()) return cell;
    const std::string& app = *identifiers[row].string();
    if (!layout::isSafeFileName(app) || !ns::fileExistsAtPath(layout::overrideFilePath(app))) return cell;
    const ns::Str title = msg::title(self);
    // The hook sits on the section class itself, which other lists in the process may use too;
    // sections with other titles stay plain.
    if (title != kSystemTitle && title != kUserTitle) return cell;
    // Table views reuse cells by identifier, so a separate one keeps a coloured cell from being
    // handed to a row without an override.
    msg::setReuseIdentifier(cell, std::string("TintaraCell"));
    // The file can exist and still be unreadable. The row is then decorated from an empty
    // dictionary, with "(null)" as the preset's name.
    const ns::Dict file = readDict(layout::overrideFilePath(app)).value_or(ns::Dict{});
    Id label = msg::textLabel(cell);
    msg::setTag(cell, kExemptTag);
    msg::setTag(label, kExemptTag);
    msg::setBackgroundColor(cell, rowColour(file, "primary"));
    msg::setTextColor(label, rowColour(file, "text"));
    // Appends to the text the original method set: the app Mail with the preset Ocean reads "Mail
    // (Ocean)".
    msg::setText(label, msg::text(label).value_or("") + " (" + stringValue(file, "Preset").value_or("(null)") + ")");
    Id disc = ui::makeView("UIView", cg::CGRectMake(0, 0, 30, 30));
    // 15 is half of the 30-point side, which makes the view a circle.
    msg::calayer::setCornerRadius(msg::layer(disc), 15.0);
    msg::setBackgroundColor(disc, rowColour(file, "secondary"));
    msg::setTag(disc, 1000000);
    msg::setAccessoryView(cell, disc);
    return cell;
}

}  // namespace

void registerOverrideController(rt::Runtime& rt) {
    const rt::Message<bool(long)> shouldAutorotate{"shouldAutorotateToInterfaceOrientation:"};
    rt::ClassBuilder::withStorage<OverrideStorage>(rt, kClass, "UIViewController")
        .method(msg::initWithNibName_bundle, initWithNib)
        .method(msg::viewDidLoad, viewDidLoad)
        .method(shouldAutorotate, [](id, SEL, long) { return true; })
        .method(msg::tableView_didSelectRowAtIndexPath, didSelectRow)
        .method(msg::alertView_clickedButtonAtIndex, alertClicked)
        .method(pane::selectedPreset, [](id self, SEL) { return overrides(self).selectedPreset; })
        .method(pane::setSelectedPreset, [](id self, SEL, ns::Str p) { overrides(self).selectedPreset = std::move(p); })
        .method(pane::currentId, [](id self, SEL) { return overrides(self).currentId; })
        .method(msg::tableView, [](id self, SEL) { return Id(overrides(self).tableView); });
}

void installOverrideDecoration() {
    createDirectoryIfNeeded(layout::kPreferencesFolder);
    createDirectoryIfNeeded(layout::kOverridesFolder);
    // The hook stores the original method in savedCellForRow, which decorateCell calls for its
    // starting cell.
    rt::MSHookMessageEx(rt::objc_getClass("ALApplicationTableDataSourceSection"), msg::tableView_cellForRow,
                        &decorateCell, savedCellForRow);
}

}  // namespace tintara_prefs
