// The Tintara pane open in the Settings app of a simulated device, for the
// commands that work through it: they tap its rows and answer its alerts as a
// user does, and report what the pane showed.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/foundation/value.h"
#include "platform/host/process.h"
#include "platform/preferences/settings_app.h"
#include "platform/uikit/modal/alert.h"

namespace tools {

// Messages of the pane's own controllers that the commands send.
namespace pane_msg {
inline const rt::Message<std::vector<std::string>()> presets{"presets"};  // PresetsViewController
// The root controller's colours captured by Save Preset, kept until the preset is written.
inline const rt::Message<ns::Dict()> capturedColours{"prefs"};
inline const rt::Message<void(ns::Dict)> setCapturedColours{"setPrefs:"};
}  // namespace pane_msg

// A failure the command reports on one line and exits 1 for.
struct PaneError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class PaneDriver {
public:
    // Opens the device at root (a new one when it does not exist), installs the
    // settings bundle when it is missing, launches the Settings app (with the
    // tweak injected unless inject is false: the pane opens without it too)
    // and opens the pane. Throws PaneError when that fails.
    explicit PaneDriver(const std::string& root, bool inject = true);
    ~PaneDriver();

    platform::Device& device() { return *device_; }
    prefs_fw::SettingsApp& app() { return *app_; }
    rt::id pane() const { return pane_.get(); }
    rt::Id top() const { return app_->topController(); }

    // Taps the row with that label on the top list controller.
    void tapRow(const std::string& label);
    // The newest alert on screen, if any.
    std::optional<ui::AlertInfo> newestAlert() const;
    // Taps a button of the newest alert titled title, typing text first when given.
    void answer(const std::string& title, long button, const std::optional<std::string>& text = std::nullopt);
    // Throws PaneError with the alert's title and message when the newest alert is one of titles.
    void failOnAlert(const std::vector<std::string>& titles) const;
    // Throws PaneError with the file services' own line when they refused
    // something since the pane was opened (a lock held too long, a link that
    // leads out of the device): the pane itself reports no such detail.
    void failOnRefusal() const;

    // Opens the preset manager; answers it.
    rt::Id openManager();
    // Taps the preset row of that name in the manager and chooses an option
    // (1 Load, 2 Use Preset for Apps..., 3 Delete). Throws when there is no such preset.
    void choosePreset(rt::id manager, const std::string& name, long option);
    // Opens the per-app override list: through the manager for a preset, or
    // directly (no preset chosen) when preset is empty.
    rt::Id openOverrides(const std::string& preset);
    // The override list's row of an app: section and row; throws when the app is not listed.
    std::pair<long, long> appRow(rt::id overrides, const std::string& app);

    // The pages of the pane that `tintara pane --page` draws and the drawn
    // audit measures.
    static const std::vector<std::string>& pages();
    // Opens one of pages(): "root" (as opened), "presets" (the preset
    // manager), "overrides" (the per-app list, for preset or else the
    // manager's first one) or "picker" (the picker of colour: "primary",
    // "secondary" or "text"); then lets the device settle. Throws PaneError
    // for another page.
    void openPage(const std::string& page, const std::string& colour = "primary", const std::string& preset = "");
    // Lays the screen out with the top page drawn whole: a list longer than
    // height points makes the screen taller (up to 4000 points) instead of
    // being cut off. Answers the screen's height.
    double layoutWholePage(double height);

    // Reads a file of the device as a property-list dictionary (nothing when missing or unreadable).
    std::optional<ns::Dict> read(const std::string& devicePath) const;

private:
    std::unique_ptr<platform::Device> device_;
    std::unique_ptr<prefs_fw::SettingsApp> app_;
    rt::Id pane_;
};

// "#rrggbb" of a colour (its RGB components), for reports.
std::string hexOf(rt::id colour);

}  // namespace tools
