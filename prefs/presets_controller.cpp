// PresetsViewController: the preset manager. Lists the saved presets in their
// colours and offers, for a tapped one, to load it into the main settings,
// hand it to the per-app override list, or delete it.
#include "platform/foundation/files.h"
#include "platform/foundation/notify.h"
#include "platform/preferences/preferences.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/modal/messages.h"
#include "platform/uikit/tables/tables.h"
#include "platform/uikit/text/messages.h"
#include "prefs/bundle.h"

namespace tintara_prefs {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

// Holds what has to outlive a single callback. A tap stores `plist`, and the alert's handler,
// which learns only the alert and a button index, reads it back to know which preset is meant.
// `presets` feeds both the row count and the cells, so a change to it has to be followed by a
// reload of `tableView`.
struct PresetsStorage : prefs_fw::PSViewControllerStorage {
    Id tableView;  // `_tableView`
    // Holds the name with its extension, as the index does; readers strip it with withoutExtension
    // before building a path. A successful load empties it.
    ns::Str plist;  // the file name of the preset last tapped
    std::vector<std::string> presets;
    // The controller that opened this pane. It is set through setSender before the push, and
    // useForApps pushes the next pane through it.
    Id sender;
};

// Returns a reference into the object's storage, so assigning through `presets(self)` changes the
// controller itself.
PresetsStorage& presets(id self) { return rt::as<PresetsStorage>(self); }

constexpr const char* kClass = "PresetsViewController";

// The preset file of a name; nothing for a name that is not a safe file name.
std::optional<ns::Dict> readPreset(const std::string& name) {
    // The name becomes part of a path, so it is checked before the path is built.
    if (!layout::isSafeFileName(name)) return std::nullopt;
    return readDict(layout::presetFilePath(name));
}

// Index entries and `plist` carry file names, while readPreset and presetFilePath take the bare
// name; this converts the first to the second.
std::string withoutExtension(const std::string& file) { return layout::nameOfFile(file); }

// Every alert of this controller names it as delegate, so `tag` is what tells alertClicked which
// alert was answered. The cancel button has index 0 and `others` count from 1 in the order given.
Id alertWith(id delegate, const std::string& title, const std::string& message, const std::string& cancel,
             std::vector<std::string> others, long tag) {
    Id alert = msg::initWithTitle_message_delegate_cancelButtonTitle_otherButtonTitles(
        msg::alloc(rt::objc_getClass("UIAlertView")), title, message, delegate, cancel, std::move(others));
    msg::setTag(alert, tag);
    msg::show(alert);
    return alert;
}

Id init(id self, SEL) {
    // The superclass may answer null or another object, so the storage is reached through `me`,
    // and only when it is set.
    Id me = ui::callSuper(self, kClass, msg::init);
    // Read before the view exists, so the table's first question about its row count already has
    // the names.
    if (me) presets(me).presets = presetNames();
    return me;
}

void viewDidLoad(id self, SEL) {
    ui::callSuper(self, kClass, msg::viewDidLoad);
    Id view = msg::view(self);
    // The table gets the size the view has at this moment and starts at the view's own origin.
    const cg::CGSize size = msg::frame(view).size;
    Id table = msg::initWithFrame_style(msg::alloc(rt::objc_getClass("UITableView")),
                                        cg::CGRectMake(0, 0, size.width, size.height), ui::UITableViewStyleGrouped);
    msg::setDataSource(table, self);
    msg::setDelegate(table, self);
    msg::setEditing(table, false);
    // Kept so that deletePreset can reload the rows later.
    presets(self).tableView = table;
    msg::setTitle(self, std::string("Manage Presets"));
    msg::addSubview(view, table);
}

// A row in the preset's own colours: primary behind, the name in the text
// colour, a disc of the secondary colour at the right. Tagged so that the
// tweak running in the Settings app leaves them alone.
Id cellForRow(id self, SEL, id, id path) {
    // A new cell is made for each call and none is dequeued here, so no disc or colour of another
    // row can linger.
    Id cell = msg::initWithStyle_reuseIdentifier(msg::alloc(rt::objc_getClass("UITableViewCell")),
                                                 ui::UITableViewCellStyleDefault, std::string("Cell"));
    Id label = msg::textLabel(cell);
    msg::setTag(cell, kExemptTag);
    msg::setTag(label, kExemptTag);
    msg::setSelected(cell, false);
    // An accessory view takes precedence over an accessory type, so this shows only on a cell
    // returned before the disc is attached.
    msg::setAccessoryType(cell, 1);
    const auto& names = presets(self).presets;
    const long row = msg::row(path);
    // With three names, rows 0 to 2 go on and row 3 gets the plain cell. The size is cast to long
    // so that the comparison stays signed.
    if (row < 0 || row >= static_cast<long>(names.size())) return cell;
    const std::string& name = names[row];
    // A preset that cannot be read still gets a row, drawn from an empty dictionary, so it can be
    // tapped and deleted.
    const ns::Dict preset = readPreset(name).value_or(ns::Dict{});
    msg::setBackgroundColor(cell, rowColour(preset, "primary"));
    msg::setTextColor(label, rowColour(preset, "text"));
    // didSelectRow reads the preset's name back from this label, so the text has to stay the bare
    // name without decoration.
    msg::setText(label, name);
    Id disc = ui::makeView("UIView", cg::CGRectMake(0, 0, 30, 30));
    // Half of the 30-point side, which turns the square into a circle.
    msg::calayer::setCornerRadius(msg::layer(disc), 15.0);
    msg::setBackgroundColor(disc, rowColour(preset, "secondary"));
    msg::setAccessoryView(cell, disc);
    return cell;
}

void didSelectRow(id self, SEL, id table, id path) {
    if (msg::isEditing(table)) return;
    msg::deselectRowAtIndexPath_animated(table, path, true);
    // The name comes from the cell's label, not from `presets`; a cell without text gives an empty
    // name.
    const std::string name = msg::text(msg::textLabel(msg::cellForRowAtIndexPath(table, path))).value_or("");
    // Stored before the alert is shown, because the button's handler has nothing else to identify
    // the preset by.
    presets(self).plist = layout::presetFileName(name);
    std::optional<ns::Dict> preset = readPreset(name);
    // Covers a preset that gives no dictionary as well as one without "primary". The options alert
    // follows in either case, so Delete stays within reach.
    if (!preset || !ns::objectForKey(*preset, "primary"))
        alertWith(self, "Error Loading",
                  "You are trying to load a preset created with version 1.1 (no longer supported). \n[Please delete "
                  "this preset]",
                  "I understand.", {}, 0);
    // The order of the buttons is a contract with alertClicked: Load is 1, Use Preset for Apps is
    // 2 and Delete is 3. Inserting a button means renumbering the tests there.
    alertWith(self, "Selected \"" + name + "\"", "Choose an option:", "Cancel",
              {"Load", "Use Preset for Apps...", "Delete"}, kOptionsAlertTag);
}

void deletePreset(id self) {
    const std::string file = presets(self).plist.value_or("");
    ns::NSLog("deleting: " + file);
    const std::string name = withoutExtension(file);
    // The lock's file lies in the presets' folder, so the folders are made before the lock is
    // asked for.
    createPresetFolders();
    // The file and its index entry go together under the index's lock.
    if (std::optional<ns::FileLock> lock = ns::lockFile(layout::kPresetIndexPath)) {
        // A name that fails the check removes no file, but its index entry is still taken out
        // below.
        if (layout::isSafeFileName(name)) ns::removeItemAtPath(layout::presetFilePath(name));
        // An index that cannot be read is left as it is: rewriting it would
        // lose the presets it names.
        ns::updateFile(
            layout::kPresetIndexPath,
            [&](ns::Dict& index) {
                // Without an array under "All" there is nothing to take out, and false reports the
                // index as unchanged.
                auto all = index.find("All");
                if (all == index.end() || !all->second.array()) return false;
                ns::Array entries = *all->second.array();
                // Erases each equal entry, duplicates included: A, B, A without A becomes B. A
                // count of zero means the index needs no rewrite.
                if (std::erase(entries, ns::Value(file)) == 0) return false;
                all->second = entries;
                return true;
            },
            *lock);
    }
    // Read again from disk instead of edited in memory, so the list is right even when the lock
    // was not had and nothing was deleted. The reload comes after it because the table counts its
    // rows from this vector.
    presets(self).presets = presetNames();
    msg::reloadData(presets(self).tableView);
}

void useForApps(id self) {
    Id overrides = msg::initWithNibName_bundle(msg::alloc(rt::objc_getClass("OverrideViewController")),
                                               std::nullopt, nullptr);
    // The preset is handed over before the push, so the override list has it by the time it
    // appears.
    pane::setSelectedPreset(overrides, withoutExtension(presets(self).plist.value_or("")));
    msg::pushController_animate(presets(self).sender, overrides, true);
}

// Copies the preset's colours into the main settings file. A settings file
// that cannot be read is not replaced; with none, a new one holds the three
// colours (the tweak fills in the rest). Only a written file is reported as loaded.
void loadPreset(id self) {
    const std::string name = withoutExtension(presets(self).plist.value_or(""));
    std::optional<ns::Dict> preset = readPreset(name);
    // One colour stored as a string is enough: a preset with only "text" passes, an empty
    // dictionary does not. The test comes before the settings file is touched.
    const bool usable = preset && (stringValue(*preset, "primary") || stringValue(*preset, "secondary") ||
                                   stringValue(*preset, "text"));
    if (!usable) {
        alertWith(self, "Error Loading", "This preset cannot be read. Nothing was changed.", "OK", {}, 0);
        return;
    }
    ns::createDirectoryAtPath(layout::kSystemPreferencesFolder, true);
    const ns::UpdateResult result = ns::updateFile(layout::kSettingsPath, [&](ns::Dict& settings) {
        // The current settings are moved into the merge and its result is assigned back, so
        // `settings` is whole again when the lambda returns.
        settings = setNewValsFromDict(*preset, std::move(settings));
        return true;
    });
    if (result == ns::UpdateResult::Unreadable) {
        alertWith(self, "Error Loading", "The settings file cannot be read, so it was left as it is. Nothing was changed.",
                  "OK", {}, 0);
        return;
    }
    // Unreadable has been dealt with above, so whatever else is not Written counts as a failed
    // write.
    if (result != ns::UpdateResult::Written) {
        alertWith(self, "Error Loading", "The settings file could not be written.", "OK", {}, 0);
        return;
    }
    // Cleared only on success; the error paths above return with the tapped preset still
    // remembered.
    presets(self).plist = std::string();
    alertWith(self, "Loaded Successfully", "Your preset has been loaded. Please respring to apply changes.", "Cancel",
              {"Respring"}, kLoadedAlertTag);
}

// Button 0 matches none of the tests, so Cancel and the single button of a message alert simply
// close.
void alertClicked(id self, SEL, id alert, long index) {
    const long tag = msg::tag(alert);
    if (tag == kOptionsAlertTag && index == 3) return deletePreset(self);
    if (tag == kOptionsAlertTag && index == 2) return useForApps(self);
    if (tag == kLoadedAlertTag && index == 1) {
        libc::system(kRespringCommand);
        return;
    }
    if (tag == kOptionsAlertTag && index == 1) return loadPreset(self);
}

}  // namespace

// Has to run before openPresetsController makes the class by name.
void registerPresetsController(rt::Runtime& rt) {
    // The selector takes the source first and the target second, the same order setNewValsFromDict
    // is called in.
    const rt::Message<ns::Dict(ns::Dict, ns::Dict)> setNewVals{"setNewValsFromDict:intoDict:"};
    const rt::Message<ns::Str()> presetsPlistPath{"presetsPlistPath"};
    const rt::Message<ns::Array()> presetsPathsMsg{"presetsPaths"};
    rt::ClassBuilder::withStorage<PresetsStorage>(rt, kClass, "PSViewController")
        .method(msg::init, init)
        .method(msg::viewDidLoad, viewDidLoad)
        .method(msg::numberOfSectionsInTableView, [](id, SEL, id) { return 1L; })
        .method(msg::tableView_titleForHeaderInSection, [](id, SEL, id, long) { return ns::Str("PRESETS"); })
        .method(msg::tableView_numberOfRowsInSection,
                [](id self, SEL, id, long) { return static_cast<long>(presets(self).presets.size()); })
        .method(msg::tableView_cellForRowAtIndexPath, cellForRow)
        .method(msg::tableView_didSelectRowAtIndexPath, didSelectRow)
        .method(msg::tableView_editingStyleForRowAtIndexPath, [](id, SEL, id, id) { return 3L; })
        .method(msg::alertView_clickedButtonAtIndex, alertClicked)
        .method(presetsPlistPath,
                [](id, SEL) {
                    // The folders are made before the path is handed out, so a caller can go on to
                    // use it.
                    createPresetFolders();
                    return ns::Str(layout::kPresetIndexPath);
                })
        .method(presetsPathsMsg, [](id, SEL) { return presetsPaths(); })
        .method(pane::presets, [](id self, SEL) { return presets(self).presets; })
        .method(pane::plist, [](id self, SEL) { return presets(self).plist; })
        .method(pane::sender, [](id self, SEL) { return presets(self).sender; })
        .method(pane::setSender, [](id self, SEL, id s) { presets(self).sender = s; })
        .method(setNewVals, [](id, SEL, ns::Dict source, ns::Dict target) { return setNewValsFromDict(source, target); });
}

}  // namespace tintara_prefs
