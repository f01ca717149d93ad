/*
 * Installs the settings bundle when a fixture is built and drives a simulated Settings app that
 * shows its pane. openPane() has to come before the taps, since it creates the app whose top
 * controller they act on. savePreset() chains the two basic steps: tap() raises the name prompt
 * and answer() finds it by title, fills it in and presses a button. The files that result are then
 * read back through host paths.
 */
#include "tests/prefs/pane_fixture.h"

#include "platform/foundation/files.h"
#include "platform/preferences/preferences.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/modal/alert.h"
#include "platform/uikit/text/label.h"

namespace testing_support {

PaneTest::PaneTest() {
    prefs_fw::installPreferenceBundle(dir_.path(), "TintaraPreferences", TINTARA_PREFS_LIBRARY, TINTARA_PREFS_RESOURCES,
                                      "TintaraPreferencesController");
}

PaneTest::~PaneTest() {
    scope_.reset();
    app_.reset();
}

rt::Id PaneTest::openPane() {
    scope_.reset();
    app_ = std::make_unique<prefs_fw::SettingsApp>(device());
    std::string error;
    rt::Id pane = app_->openBundle("TintaraPreferences", &error);
    EXPECT_TRUE(pane) << error;
    return pane;
}

void PaneTest::tap(const std::string& label) {
    auto row = prefs_fw::findRow(top(), label);
    // A failed assertion leaves only this helper, so the calling test carries on after it.
    ASSERT_TRUE(row) << "no row " << label;
    ASSERT_TRUE(prefs_fw::tapRow(top(), row->first, row->second));
}

std::vector<rt::Id> PaneTest::alerts() const { return ui::visibleAlerts(); }

void PaneTest::answer(const std::string& title, long button, const std::string& text) {
    auto shown = alerts();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        if (ui::alertInfo(*it).title != title) continue;
        // Empty text leaves the field as the alert made it, so savePreset("") submits a name
        // nobody typed.
        if (!text.empty()) msg::setText(msg::textFieldAtIndex(*it, 0), text);
        ASSERT_TRUE(ui::tapAlertButton(*it, button));
        return;
    }
    FAIL() << "no alert titled " << title;
}

void PaneTest::savePreset(const std::string& name) {
    tap("Save Preset");
    answer("Save Preset", 1, name);
}

std::filesystem::path PaneTest::hostFile(const std::string& devicePath) const {
    return device_->hostPath(devicePath);
}

std::optional<ns::Dict> PaneTest::readHost(const std::string& devicePath) const {
    return ns::readPlistHost(hostFile(devicePath));
}

}  // namespace testing_support
