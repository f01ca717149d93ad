// Presets and per-app overrides, tapped through the pane in the simulated
// Settings app, and what the tweak makes of them.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "platform/applist/applist_tables.h"
#include "platform/foundation/files.h"
#include "platform/host/device_setup.h"
#include "platform/preferences/preferences.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/bars/bars.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/modal/alert.h"
#include "platform/uikit/modal/modal.h"
#include "platform/uikit/tables/tables.h"
#include "platform/uikit/text/label.h"
#include "prefs/bundle.h"
#include "tests/prefs/pane_fixture.h"
#include "tweak/core/state.h"

using testing_support::PaneTest;

namespace {

constexpr const char* kSettings = "/var/mobile/Library/Preferences/com.quillmere.Tintara2.plist";
constexpr const char* kIndex = "/var/mobile/Library/Tintara/Presets.plist";

// The name is pasted in unchanged: "Ocean" gives /var/mobile/Library/Tintara/Presets/Ocean.plist.
// The result is a device path and has to pass through hostFile() or readHost() before the host can
// use it.
std::string presetFile(const std::string& name) { return "/var/mobile/Library/Tintara/Presets/" + name + ".plist"; }
// Here app is the display identifier, such as net.whatsapp.WhatsApp, not the name shown on screen.
std::string overrideFile(const std::string& app) {
    return "/var/mobile/Library/Preferences/Tintara/Overrides/" + app + ".plist";
}

std::vector<double> rgbOf(rt::id colour) {
    double r = -1, g = -1, b = -1, a = -1;
    msg::getRed_green_blue_alpha(colour, &r, &g, &b, &a);
    return {r, g, b, a};
}
// Builds the value rgbOf() gives for an opaque colour: rgb8(0xff, 0xb3, 0x00) is about {1, 0.702,
// 0, 1}. Comparing with it therefore also demands an alpha of 1.
std::vector<double> rgb8(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0, 1.0}; }

// Adds the steps the preset tests share. openManager() needs the pane on top; its result is handed
// to listed() and choose(), which work on the table inside it. A test can so compare what the
// screen shows with what indexEntries() and readHost() find on disk.
class PresetsTest : public PaneTest {
protected:
    // Opens the manager from the pane; answers it.
    rt::Id openManager() {
        tap("Manage Presets");
        // Only an expectation, since the fatal assertions cannot be used in a function that
        // returns a value.
        EXPECT_EQ(rt::NSStringFromClass(rt::object_getClass(top())), "PresetsViewController");
        return top();
    }
    // Joins the rows of the sections into one list, top to bottom, with an empty string for a cell
    // that has no text.
    std::vector<std::string> listed(rt::id manager) {
        std::vector<std::string> out;
        for (const auto& section : ui::shownRows(managerTable(manager)))
            for (const rt::Id& cell : section) out.push_back(msg::text(msg::textLabel(cell)).value_or(""));
        return out;
    }
    // Relies on the table being the first subview of the manager's view; a view inserted below it
    // would break the helpers that use it.
    rt::Id managerTable(rt::id manager) { return msg::subviews(msg::view(manager)).at(0); }
    // Taps the preset row with that name and chooses an option (1 Load, 2 Use for apps, 3 Delete).
    void choose(rt::id manager, const std::string& name, long option) {
        // Searches the first section only and takes the first match, so of two rows named "Ocean"
        // the upper one is tapped. The tap raises an alert whose title contains the name, and that
        // is how answer() finds it.
        rt::Id table = managerTable(manager);
        auto rows = ui::shownRows(table);
        for (std::size_t r = 0; r < rows.at(0).size(); ++r)
            if (msg::text(msg::textLabel(rows[0][r])) == name) {
                ASSERT_TRUE(ui::tapRow(table, 0, static_cast<long>(r)));
                answer("Selected \"" + name + "\"", option);
                return;
            }
        FAIL() << "no preset row " << name;
    }
    // Keeps the order of alerts(), so back() is the title of the newest one.
    std::vector<std::string> alertTitles() {
        std::vector<std::string> out;
        for (const rt::Id& a : alerts()) out.push_back(ui::alertInfo(a).title.value_or(""));
        return out;
    }
    ns::Array indexEntries() {
        auto index = readHost(kIndex);
        // A missing file, a missing "All" and an "All" that is no array come out as the same empty
        // list. A test that must tell them apart has to read the index itself. The count() check
        // comes before at() because the key may be absent.
        return index && index->count("All") && index->at("All").array() ? *index->at("All").array() : ns::Array{};
    }
};

TEST_F(PresetsTest, SavingCapturesTheColoursAndIndexesEverySave) {
    openPane();
    savePreset("Ocean");  // no settings file: the defaults
    EXPECT_EQ(readHost(presetFile("Ocean")),
              (ns::Dict{{"primary", "#10b6ec"}, {"secondary", "#ce5417"}, {"text", "#121910"}}));
    // Leaves out the secondary colour and adds a key that is no colour. The second save must fill
    // the gap with the default #ce5417, keep the ":0.5" suffix as written and ignore
    // colorKeyboard.
    writeSettings({{"primary", "#ff0000:0.5"}, {"text", "#ffffff"}, {"colorKeyboard", false}});
    savePreset("Ocean");
    EXPECT_EQ(readHost(presetFile("Ocean")),
              (ns::Dict{{"primary", "#ff0000:0.5"}, {"secondary", "#ce5417"}, {"text", "#ffffff"}}));
    savePreset("banana");
    savePreset("Apple");
    // With no text the prompt's field is left alone, which leads to the generated "Untitled_" name
    // checked below.
    savePreset("");
    auto index = readHost(kIndex);
    ASSERT_TRUE(index);
    auto all = *index->at("All").array();
    // Five saves give five entries, although both "Ocean" saves went to one file: the index
    // records saves, in order, without merging duplicates.
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0], ns::Value("Ocean.plist"));
    EXPECT_EQ(all[1], ns::Value("Ocean.plist"));
    const std::string untitled = *all[4].string();
    // The number runs from 0 to 99 without a leading zero and is followed by six zero decimals, as
    // in Untitled_7.000000.plist.
    EXPECT_TRUE(std::regex_match(untitled, std::regex(R"(Untitled_([0-9]|[1-9][0-9])\.000000\.plist)"))) << untitled;
    // Cutting the last 6 characters removes ".plist". The "Preset" key holds the name saved last,
    // without its extension.
    EXPECT_EQ(index->at("Preset"), ns::Value(untitled.substr(0, untitled.size() - 6)));

    rt::Id manager = openManager();
    EXPECT_EQ(msg::title(manager), "Manage Presets");
    // The manager sorts without regard to case. By plain character codes "Ocean" would come before
    // "banana", since capitals have the lower codes.
    const std::vector<std::string> expected = {"Apple", "banana", "Ocean", "Ocean", untitled.substr(0, untitled.size() - 6)};
    EXPECT_EQ(tintara_prefs::pane::presets(manager), expected);
    EXPECT_EQ(listed(manager), expected);
    EXPECT_EQ(msg::tableView_titleForHeaderInSection(manager, managerTable(manager), 0), "PRESETS");
}

TEST_F(PresetsTest, PresetRowsShowTheirColoursAndAreExempt) {
    writeSettings({{"primary", "#102030"}, {"secondary", "#405060:0.5"}, {"text", "#708090"}});
    openPane();
    savePreset("Dusk");
    rt::Id manager = openManager();
    rt::Id cell = ui::shownRows(managerTable(manager)).at(0).at(0);
    EXPECT_EQ(msg::tag(cell), 199);
    EXPECT_EQ(msg::tag(msg::textLabel(cell)), 199);
    EXPECT_EQ(msg::accessoryType(cell), 1);
    EXPECT_EQ(rgbOf(msg::backgroundColor(cell)), rgb8(0x10, 0x20, 0x30));
    EXPECT_EQ(rgbOf(msg::textColor(msg::textLabel(cell))), rgb8(0x70, 0x80, 0x90));
    // The colour was saved as "#405060:0.5", but rgb8() expects an alpha of 1: the accessory view
    // shows it opaque.
    EXPECT_EQ(rgbOf(msg::backgroundColor(msg::accessoryView(cell))), rgb8(0x40, 0x50, 0x60));
}

TEST_F(PresetsTest, NamesThatWouldLeaveThePresetsFolderAreRefused) {
    openPane();
    savePreset("Keep");
    const auto indexBefore = readHost(kIndex);
    // The first name would climb from Tintara/Presets to Library and, with ".plist" added, land on
    // the main settings file, whose absence is checked below. The last is 260 characters long,
    // more than the 255 that common file systems allow in a file name.
    for (const std::string& name : std::vector<std::string>{"../../Preferences/com.quillmere.Tintara2", "a/b", ".", "..",
                                                            ".hidden", std::string(260, 'x')}) {
        savePreset(name);
        auto shown = alertTitles();
        ASSERT_FALSE(shown.empty()) << name;
        EXPECT_EQ(shown.back(), "Invalid Name") << name;
        // Dismissed in each round, so that a name which raises no alert cannot pass on the one
        // before it.
        answer("Invalid Name", 0);
    }
    EXPECT_EQ(readHost(kIndex), indexBefore);
    EXPECT_FALSE(std::filesystem::exists(hostFile(kSettings)));
    std::vector<std::string> files;
    // The folder is listed in full, so a file saved under an altered name would be noticed as
    // well.
    for (const auto& e : std::filesystem::directory_iterator(hostFile("/var/mobile/Library/Tintara/Presets")))
        files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"Keep.plist"});
}

TEST_F(PresetsTest, LoadingReplacesOnlyTheColours) {
    writeSettings({{"primary", "#111111"}, {"secondary", "#222222"}, {"text", "#333333"}});
    openPane();
    savePreset("Greys");
    // Written after the preset was saved and with only one of the three colours, so the load has
    // to replace primary, add secondary and text, and leave the other three keys as they are.
    writeSettings({{"primary", "#aaaaaa"}, {"enabled", false}, {"statusBarStyle", 4}, {"extra", "kept"}});
    rt::Id manager = openManager();
    choose(manager, "Greys", 1);
    EXPECT_EQ(readHost(kSettings), (ns::Dict{{"primary", "#111111"}, {"secondary", "#222222"}, {"text", "#333333"},
                                             {"enabled", false}, {"statusBarStyle", 4}, {"extra", "kept"}}));
    EXPECT_EQ(alertTitles().back(), "Loaded Successfully");
    EXPECT_EQ(tintara_prefs::pane::plist(manager), "");
    answer("Loaded Successfully", 1);  // Respring
    EXPECT_EQ(device().commandsRun(), std::vector<std::string>{"killall -9 SpringBoard"});
}

TEST_F(PresetsTest, LoadingWithoutASettingsFileWritesTheColoursIntoANewOne) {
    openPane();
    savePreset("Default");
    rt::Id manager = openManager();
    choose(manager, "Default", 1);
    // Exactly the three colours: the load adds no other keys to the file it creates.
    EXPECT_EQ(readHost(kSettings), (ns::Dict{{"primary", "#10b6ec"}, {"secondary", "#ce5417"}, {"text", "#121910"}}));
    EXPECT_EQ(alertTitles().back(), "Loaded Successfully");
}

TEST_F(PresetsTest, AnUnreadableSettingsFileIsNeverOverwrittenByALoad) {
    openPane();
    savePreset("Any");
    {
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the load reads the file.
        std::ofstream(hostFile(kSettings)) << "not a property list";
    }
    rt::Id manager = openManager();
    choose(manager, "Any", 1);
    std::ifstream in(hostFile(kSettings));
    // The raw text is compared, since it is no property list that readHost() could return.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a property list");
    EXPECT_EQ(alertTitles().back(), "Error Loading");
}

TEST_F(PresetsTest, OldFormatPresetsAreReportedAndCanStillBeDeleted) {
    openPane();
    savePreset("Old");
    // Overwrites the saved file with one that has none of the three colour keys. The index still
    // lists "Old", so the manager goes on showing its row.
    ASSERT_TRUE(ns::writePlistHost({{"color", "#ffffff"}}, hostFile(presetFile("Old"))));
    rt::Id manager = openManager();
    rt::Id table = managerTable(manager);
    ASSERT_TRUE(ui::tapRow(table, 0, 0));
    // The warning comes first and the options on top of it, so a preset that cannot be loaded
    // still offers Delete.
    EXPECT_EQ(alertTitles(), (std::vector<std::string>{"Error Loading", "Selected \"Old\""}));
    EXPECT_EQ(ui::alertInfo(alerts()[0]).buttons, std::vector<std::string>{"I understand."});
    EXPECT_EQ(ui::alertInfo(alerts()[1]).buttons,
              (std::vector<std::string>{"Cancel", "Load", "Use Preset for Apps...", "Delete"}));
    answer("Selected \"Old\"", 1);  // Load: nothing to load, nothing written
    // There was no settings file before, so its absence shows that nothing was written.
    EXPECT_FALSE(std::filesystem::exists(hostFile(kSettings)));
    EXPECT_EQ(alertTitles().back(), "Error Loading");
    choose(manager, "Old", 3);
    EXPECT_FALSE(std::filesystem::exists(hostFile(presetFile("Old"))));
    EXPECT_TRUE(indexEntries().empty());
    EXPECT_TRUE(listed(manager).empty());
}

TEST_F(PresetsTest, DeletingRemovesTheFileAndItsIndexEntriesOnly) {
    openPane();
    savePreset("Ocean");
    // The repeated save puts "Ocean.plist" in the index twice, and one deletion has to take out
    // both entries.
    savePreset("Ocean");
    savePreset("Forest");
    rt::Id manager = openManager();
    choose(manager, "Ocean", 3);
    EXPECT_FALSE(std::filesystem::exists(hostFile(presetFile("Ocean"))));
    EXPECT_EQ(indexEntries(), ns::Array{"Forest.plist"});
    // Logged in the device's system log, not on the host's terminal.
    const auto& log = app().process().device().logged();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "deleting: Ocean.plist");
    EXPECT_EQ(listed(manager), std::vector<std::string>{"Forest"});

    // A file the index does not list goes without touching the index.
    ASSERT_TRUE(ns::writePlistHost({{"primary", "#000000"}}, hostFile(presetFile("Stray"))));
    const auto before = std::filesystem::last_write_time(hostFile(kIndex));
    // No row shows the unlisted file, so the "Forest" row is given its name. This works because
    // the manager takes the preset's name from the cell's label; "Forest" itself must survive.
    msg::setText(msg::textLabel(ui::shownRows(managerTable(manager))[0][0]), std::string("Stray"));
    choose(manager, "Stray", 3);
    EXPECT_FALSE(std::filesystem::exists(hostFile(presetFile("Stray"))));
    // The time is compared besides the entries, because rewriting the index with the same content
    // would change only the time.
    EXPECT_EQ(std::filesystem::last_write_time(hostFile(kIndex)), before);
    EXPECT_EQ(indexEntries(), ns::Array{"Forest.plist"});
}

TEST_F(PresetsTest, AnUnreadableIndexIsNeverReplaced) {
    openPane();
    // The index is written by hand before any preset has been saved, and opening a file for
    // writing does not create its folder.
    std::filesystem::create_directories(hostFile("/var/mobile/Library/Tintara"));
    // Two kinds of damage: text that is no property list, and a valid one whose "All" is a string.
    // The empty string merely selects the second.
    for (const std::string& content : {std::string("garbage"), std::string()}) {
        if (content.empty())
            ASSERT_TRUE(ns::writePlistHost({{"All", "not an array"}}, hostFile(kIndex)));
        else
            std::ofstream(hostFile(kIndex)) << content;
        const auto before = std::filesystem::file_size(hostFile(kIndex));
        savePreset("Lost");
        EXPECT_EQ(alertTitles().back(), "Cannot Save Preset");
        answer("Cannot Save Preset", 0);
        EXPECT_EQ(std::filesystem::file_size(hostFile(kIndex)), before);
        EXPECT_FALSE(std::filesystem::exists(hostFile(presetFile("Lost"))));
        rt::Id manager = openManager();
        EXPECT_TRUE(listed(manager).empty()) << "read as empty";
        // The next round taps "Save Preset", which is on the pane, so the manager has to be off
        // the top by then.
        ASSERT_TRUE(app().goBack());
    }
}

TEST_F(PresetsTest, APresetUsedForAnAppBecomesItsOverrideAndItsColours) {
    writeSettings({{"primary", "#2e7d32"}, {"secondary", "#ffb300"}, {"text", "#ffffff"}});
    openPane();
    savePreset("Ocean");
    // The main settings are emptied so that the colours found later cannot have come from them.
    writeSettings({});
    rt::Id manager = openManager();
    choose(manager, "Ocean", 2);
    rt::Id overrides = top();
    ASSERT_EQ(rt::NSStringFromClass(rt::object_getClass(overrides)), "OverrideViewController");
    EXPECT_EQ(tintara_prefs::pane::selectedPreset(overrides), "Ocean");
    EXPECT_EQ(msg::title(overrides), "App Overrides");
    rt::Id table = msg::tableView(overrides);
    msg::layoutIfNeeded(table);
    auto rows = ui::shownRows(table);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(msg::tableView_titleForHeaderInSection(msg::dataSource(table), table, 0), "System Applications: ");
    EXPECT_EQ(msg::tableView_titleForHeaderInSection(msg::dataSource(table), table, 1), "User Applications: ");

    // Finds an app's section and row by asking the data source for the identifier at each
    // position. The label would not do, as it changes from "WhatsApp" to "WhatsApp (Ocean)" once
    // an override exists.
    auto find = [&](const std::string& app) -> std::pair<long, long> {
        auto r = ui::shownRows(table);
        for (std::size_t s = 0; s < r.size(); ++s)
            for (std::size_t i = 0; i < r[s].size(); ++i) {
                rt::Id path = msg::indexPathForRow_inSection(rt::objc_getClass("NSIndexPath"), static_cast<long>(i),
                                                             static_cast<long>(s));
                if (msg::displayIdentifierForIndexPath(msg::dataSource(table), path) == app)
                    return {static_cast<long>(s), static_cast<long>(i)};
            }
        // Returning a value rules out a fatal assertion, so the failure is recorded and the test
        // goes on with the first row.
        ADD_FAILURE() << "no row for " << app;
        return {0, 0};
    };
    auto [section, row] = find("net.whatsapp.WhatsApp");
    EXPECT_EQ(section, 1);
    ASSERT_TRUE(ui::tapRow(table, section, row));
    EXPECT_EQ(ui::alertInfo(alerts().back()).title, "WhatsApp");
    EXPECT_EQ(ui::alertInfo(alerts().back()).buttons, (std::vector<std::string>{"Cancel", "Use Ocean", "Clear"}));
    // Buttons count from 0 with "Cancel", so 1 is "Use Ocean" and 2, further down, is "Clear".
    ui::tapAlertButton(alerts().back(), 1);
    EXPECT_EQ(readHost(overrideFile("net.whatsapp.WhatsApp")),
              (ns::Dict{{"primary", "#2e7d32"}, {"secondary", "#ffb300"}, {"text", "#ffffff"}, {"Preset", "Ocean"}}));

    // Its row now shows the preset's name in the preset's colours; others keep the plain look.
    std::tie(section, row) = find("net.whatsapp.WhatsApp");
    rt::Id cell = ui::shownRows(table)[section][row];
    EXPECT_EQ(msg::text(msg::textLabel(cell)), "WhatsApp (Ocean)");
    EXPECT_EQ(msg::reuseIdentifier(cell), "TintaraCell");
    EXPECT_EQ(msg::tag(cell), 199);
    EXPECT_EQ(rgbOf(msg::backgroundColor(cell)), rgb8(0x2e, 0x7d, 0x32));
    EXPECT_EQ(rgbOf(msg::textColor(msg::textLabel(cell))), rgb8(0xff, 0xff, 0xff));
    EXPECT_EQ(msg::tag(msg::accessoryView(cell)), 1000000);
    auto [s2, r2] = find("ph.telegra.Telegraph");
    rt::Id plain = ui::shownRows(table)[s2][r2];
    EXPECT_EQ(msg::text(msg::textLabel(plain)), "Telegram");
    EXPECT_NE(msg::reuseIdentifier(plain), "TintaraCell");
    EXPECT_FALSE(msg::accessoryView(plain));

    // The tweak gives WhatsApp the preset's colours, not the main settings'.
    platform::Process& whatsapp = device().launch(std::string("net.whatsapp.WhatsApp"));
    {
        // The tweak's state is read inside the launched app's scope, so that it is WhatsApp's and
        // not that of the Settings app.
        platform::Process::Scope in(whatsapp);
        EXPECT_EQ(rgbOf(tintara::state().palette.text), rgb8(0xff, 0xff, 0xff));
        // Without the override this would be the default #ce5417, as the main settings no longer
        // name a secondary colour.
        EXPECT_EQ(rgbOf(tintara::state().palette.secondary), rgb8(0xff, 0xb3, 0x00));
    }

    // A preset whose file has gone leaves the override as it is; Clear removes it.
    std::filesystem::remove(hostFile(presetFile("Ocean")));
    ASSERT_TRUE(ui::tapRow(table, section, row));
    ui::tapAlertButton(alerts().back(), 1);
    // "Use Ocean" was pressed with no preset file to copy from; the earlier override must not be
    // lost by that.
    EXPECT_TRUE(readHost(overrideFile("net.whatsapp.WhatsApp")));
    ASSERT_TRUE(ui::tapRow(table, section, row));
    ui::tapAlertButton(alerts().back(), 2);
    EXPECT_FALSE(std::filesystem::exists(hostFile(overrideFile("net.whatsapp.WhatsApp"))));
}

TEST_F(PresetsTest, UnsafeDisplayIdentifiersNeverBecomePaths) {
    // An installed app whose Info.plist claims an identifier that climbs out of the folder.
    platform::InstalledApp evil{"Evil", "../../../Tintara/Presets/Ocean", "Evil", 0x000000};
    // Three steps up from Preferences/Tintara/Overrides lead to Library, so the identifier plus
    // ".plist" would name Library/Tintara/Presets/Ocean.plist, the very preset saved below. The
    // app is installed before the pane opens so that the list contains it.
    platform::installApp(dir_.path(), evil);
    openPane();
    savePreset("Ocean");
    const auto oceanBefore = readHost(presetFile("Ocean"));
    rt::Id manager = openManager();
    choose(manager, "Ocean", 2);
    rt::Id table = msg::tableView(top());
    msg::layoutIfNeeded(table);
    auto rows = ui::shownRows(table);
    // Without this flag the test would pass untried if the app were missing from the list.
    bool tapped = false;
    for (std::size_t i = 0; i < rows.at(1).size(); ++i)
        if (msg::text(msg::textLabel(rows[1][i])) == "Evil") {
            ASSERT_TRUE(ui::tapRow(table, 1, static_cast<long>(i)));
            ui::tapAlertButton(alerts().back(), 1);
            ASSERT_TRUE(ui::tapRow(table, 1, static_cast<long>(i)));
            ui::tapAlertButton(alerts().back(), 2);
            tapped = true;
        }
    ASSERT_TRUE(tapped);
    // Use would have overwritten the preset and Clear removed it.
    EXPECT_EQ(readHost(presetFile("Ocean")), oceanBefore);
}

}  // namespace
