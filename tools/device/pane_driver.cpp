/*
 * Opens the settings pane on a simulated device and works it as a user does, finding rows and
 * alerts by their visible text. The constructor builds a chain of device, Settings app and pane.
 * Most later calls act on the controller that is on top at that moment, so their effect depends on
 * the pages opened before. What cannot be found or tapped is thrown as PaneError, and so are
 * refusals recorded by the file services, whose record lives outside this class.
 */
#include "tools/device/pane_driver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "colour/components.h"
#include "platform/applist/applist_tables.h"
#include "platform/foundation/files.h"
#include "platform/preferences/preferences.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/modal/modal.h"
#include "platform/uikit/tables/tables.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/views/view.h"
#include "platform/uikit/views/view_controller.h"
#include "tools/device/colour_json.h"
#include "tools/device/device.h"
#include "tools/device/install_layout.h"
#include "tools/device/shown_text.h"

namespace tools {

namespace {

constexpr const char* kBundleName = "TintaraPreferences";

std::filesystem::path preferencesLibrary() {
    return requireInstalled(installLayout().prefsLibrary, "the settings bundle's library");
}
std::filesystem::path preferencesResources() {
    return requireInstalled(installLayout().prefsResources, "the settings bundle's resources", true);
}

// Info.plist is the sign that the bundle is already on the device. In that case only its library
// link is looked after, and the resources are neither checked nor copied again. A library missing
// from the tool's own layout throws in both cases.
void ensureBundle(const std::filesystem::path& root) {
    const std::filesystem::path bundle = root / "Library/PreferenceBundles" / (std::string(kBundleName) + ".bundle");
    if (std::filesystem::exists(bundle / "Info.plist")) {
        relinkIfGone(bundle / kBundleName, preferencesLibrary());  // made by a tool since moved or removed
        return;
    }
    prefs_fw::installPreferenceBundle(root, kBundleName, preferencesLibrary(), preferencesResources(),
                                      "TintaraPreferencesController");
}

}  // namespace

PaneDriver::PaneDriver(const std::string& root, bool inject) {
    // The record is shared and may hold a refusal from earlier work, so it is cleared before the
    // device is opened. From then on failOnRefusal reports what happened under this driver.
    ns::clearFileRefusal();
    device_ = openDevice(deviceRoot(root));
    ensureBundle(device_->root());
    app_ = std::make_unique<prefs_fw::SettingsApp>(*device_, inject);
    std::string error;
    pane_ = app_->openBundle(kBundleName, &error);
    if (!pane_) throw PaneError("cannot open the Tintara pane: " + error);
}

PaneDriver::~PaneDriver() {
    // The pane is released while the app it came from still exists. The app goes next, and the
    // device it was built on goes last, as a member destroyed after this body.
    pane_ = nullptr;
    app_.reset();
}

void PaneDriver::tapRow(const std::string& label) {
    auto row = prefs_fw::findRow(top(), label);
    if (!row || !prefs_fw::tapRow(top(), row->first, row->second)) throw PaneError("the pane has no row \"" + label + "\"");
}

std::optional<ui::AlertInfo> PaneDriver::newestAlert() const {
    // The last alert in the list is the newest.
    auto shown = ui::visibleAlerts();
    if (shown.empty()) return std::nullopt;
    return ui::alertInfo(shown.back());
}

void PaneDriver::answer(const std::string& title, long button, const std::optional<std::string>& text) {
    auto shown = ui::visibleAlerts();
    // Searched from the newest back, so of two alerts with the same title the later one is
    // answered. Alerts with other titles may lie above it.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        if (ui::alertInfo(*it).title != title) continue;
        if (text) msg::setText(msg::textFieldAtIndex(*it, 0), *text);
        if (!ui::tapAlertButton(*it, button)) throw PaneError("the alert \"" + title + "\" has no such button");
        return;
    }
    throw PaneError("the pane showed no alert \"" + title + "\"");
}

void PaneDriver::failOnAlert(const std::vector<std::string>& titles) const {
    auto alert = newestAlert();
    if (!alert || !alert->title) return;
    for (const std::string& t : titles)
        if (*alert->title == t) {
            // A recorded refusal names the cause more exactly than the alert does, so it is thrown
            // in its place when there is one.
            failOnRefusal();
            throw PaneError(t + ": " + alert->message.value_or(""));
        }
}

void PaneDriver::failOnRefusal() const {
    // Nothing here clears the record afterwards: once something has been refused, each later check
    // on this driver throws again.
    if (!ns::lastFileRefusal().empty()) throw PaneError(ns::lastFileRefusal());
}

rt::Id PaneDriver::openManager() {
    tapRow("Manage Presets");
    return top();
}

void PaneDriver::choosePreset(rt::id manager, const std::string& name, long option) {
    // The manager's table is taken to be the first subview of its view, so a view inserted before
    // it would break this lookup.
    rt::Id table = msg::subviews(msg::view(manager)).at(0);
    // Laid out first, so that shownRows has up-to-date rows to find.
    msg::layoutIfNeeded(table);
    auto rows = ui::shownRows(table);
    for (std::size_t r = 0; !rows.empty() && r < rows[0].size(); ++r) {
        if (msg::text(msg::textLabel(rows[0][r])) != name) continue;
        ui::tapRow(table, 0, static_cast<long>(r));
        // The title must match the pane's wording exactly, quotes included, or answer throws.
        answer("Selected \"" + name + "\"", option);
        return;
    }
    throw PaneError("no preset named \"" + shownText(name) + "\"");
}

rt::Id PaneDriver::openOverrides(const std::string& preset) {
    if (!preset.empty()) {
        choosePreset(openManager(), preset, 2);
    } else {
        // This is the way to a list with no preset chosen: the controller is created and pushed
        // directly, without passing through the manager.
        rt::Id list = msg::initWithNibName_bundle(msg::alloc(rt::objc_getClass("OverrideViewController")), std::nullopt,
                                                  nullptr);
        msg::pushController_animate(pane_, list, true);
    }
    // Both routes end with the override list on top, and its table is laid out here because appRow
    // and the callers read its shown rows next.
    rt::Id overrides = top();
    msg::layoutIfNeeded(msg::tableView(overrides));
    return overrides;
}

std::pair<long, long> PaneDriver::appRow(rt::id overrides, const std::string& app) {
    rt::Id table = msg::tableView(overrides);
    rt::Id source = msg::dataSource(table);
    auto rows = ui::shownRows(table);
    // Apps are matched by the identifier the data source gives for each position, not by the name
    // on the row, which two apps could share.
    for (std::size_t s = 0; s < rows.size(); ++s)
        for (std::size_t r = 0; r < rows[s].size(); ++r) {
            rt::Id path = msg::indexPathForRow_inSection(rt::objc_getClass("NSIndexPath"), static_cast<long>(r),
                                                         static_cast<long>(s));
            if (msg::displayIdentifierForIndexPath(source, path) == app)
                return {static_cast<long>(s), static_cast<long>(r)};
        }
    if (app == "com.apple.springboard")
        throw PaneError("SpringBoard is not in the pane's override list (it lists the apps SpringBoard starts), so it "
                        "cannot have an override; its colours are the settings'");
    throw PaneError("no installed app \"" + shownText(app) + "\" in the override list");
}

const std::vector<std::string>& PaneDriver::pages() {
    static const std::vector<std::string> names{"root", "presets", "overrides", "picker"};
    return names;
}

void PaneDriver::openPage(const std::string& page, const std::string& colour, const std::string& preset) {
    if (page == "presets") {
        openManager();
    } else if (page == "overrides") {
        std::string chosen = preset;
        if (chosen.empty()) {
            // The list as the manager opens it, for its first preset when there is one.
            std::vector<std::string> names = pane_msg::presets(openManager());
            if (!names.empty()) chosen = names.front();
            // Back to the root list, because openOverrides opens the manager again by tapping a
            // row that is found there. With no presets, chosen stays empty and the list is opened
            // directly.
            app_->goBack();
        }
        openOverrides(chosen);
    } else if (page == "picker") {
        static const std::map<std::string, std::string> rows = {
            {"primary", "Primary"}, {"secondary", "Secondary"}, {"text", "Text"}};
        auto row = rows.find(colour);
        if (row == rows.end()) throw PaneError("the picker has no colour \"" + shownText(colour) + "\"");
        tapRow(row->second);
    } else if (page != "root") {
        throw PaneError("the pane has no page \"" + shownText(page) + "\"");
    }
    app_->settle();
}

double PaneDriver::layoutWholePage(double height) {
    rt::Id screen = msg::view(app_->rootController());
    msg::layoutIfNeeded(screen);
    rt::Id page = msg::view(top());
    for (const rt::Id& sub : msg::subviews(page)) {
        // Subviews that are not tables have no wrapper view and are skipped. The loop ends at the
        // first table.
        rt::Id wrapper = ui::tableWrapperView(sub);
        if (!wrapper) continue;
        double bottom = 0;
        for (const rt::Id& row : msg::subviews(wrapper)) {
            const cg::CGRect f = msg::frame(row);
            bottom = std::max(bottom, f.origin.y + f.size.height);
        }
        const double pageTop = msg::frame(page).origin.y;
        // The page's top, the lowest row edge and a margin of 20 must fit in the height. With a
        // top of 64, rows ending at 900 and a height of 568, 984 is needed, so the screen becomes
        // 984 tall and the page and its table 920.
        if (pageTop + bottom + 20 <= height) break;
        height = std::min(4000.0, std::ceil(pageTop + bottom + 20));
        cg::CGRect frame = msg::frame(screen);
        frame.size.height = height;
        msg::setFrame(screen, frame);
        cg::CGRect pageFrame = msg::frame(page);
        pageFrame.size.height = height - pageTop;
        msg::setFrame(page, pageFrame);
        cg::CGRect tableFrame = msg::frame(sub);
        tableFrame.size.height = height - pageTop;
        msg::setFrame(sub, tableFrame);
        // The table is marked for layout after its frame has grown, so that the pass below fills
        // the added space with rows.
        msg::setNeedsLayout(sub);
        msg::layoutIfNeeded(screen);
        break;
    }
    return height;
}

std::optional<ns::Dict> PaneDriver::read(const std::string& devicePath) const {
    return ns::dictionaryWithContentsOfFile(devicePath);
}

// Gives "none" both for a colour with no JSON form and for one without a hex value.
std::string hexOf(rt::id colour) {
    const nlohmann::json c = colourJson(colour);
    return c.is_null() || c["hex"].is_null() ? "none" : c["hex"].get<std::string>();
}

}  // namespace tools
