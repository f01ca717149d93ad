// A device with the tweak and the settings bundle installed, and its Settings
// app showing the Tintara pane: tests tap through it as a user does.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/foundation/value.h"
#include "platform/preferences/settings_app.h"
#include "tests/support/tweak_fixtures.h"

namespace testing_support {

class PaneTest : public TweakTest {
protected:
    PaneTest();
    ~PaneTest() override;

    // Launches the Settings app and opens the pane; answers the root controller.
    rt::Id openPane();
    prefs_fw::SettingsApp& app() { return *app_; }
    rt::Id top() const { return app_->topController(); }

    // Taps the row with that label on the top controller (a list controller).
    void tap(const std::string& label);
    // The visible alerts of the Settings app, newest last.
    std::vector<rt::Id> alerts() const;
    // Taps the button of the newest visible alert whose title is given.
    void answer(const std::string& title, long button, const std::string& text = {});
    // Saves a preset from the pane with the current settings' colours.
    void savePreset(const std::string& name);

    // Host paths of the bundle's files.
    std::filesystem::path hostFile(const std::string& devicePath) const;
    std::optional<ns::Dict> readHost(const std::string& devicePath) const;

    std::unique_ptr<prefs_fw::SettingsApp> app_;
};

}  // namespace testing_support
