// The steps that are something the platform itself does: a table receiving a
// cell or a header from its data source, an alert being shown, the Settings
// pane changing the settings, the person tapping an alert's button. Each
// kind's parse beside its run.
#include <algorithm>

#include "platform/uikit/modal/alert.h"
#include "platform/uikit/modal/modal.h"
#include "platform/uikit/tables/tables.h"
#include "tools/engine/runner.h"
#include "tools/engine/step_reader.h"

namespace scene {

using nlohmann::json;

// --- insertCell, insertHeader ----------------------------------------------------

InsertCellStep InsertCellStep::parse(StepReader& r, json& st, const Pos& at) {
    r.onlyKeys(st, at, {"platform", "table", "cell"});
    InsertCellStep s;
    s.at = at;
    s.table = r.definedName(st, at, "table");
    s.cell = r.definedName(st, at, "cell");
    return s;
}

void InsertCellStep::run(Runner& r) const {
    r.guarded(at, "insertCell", [&] { ui::insertCell(r.object(table), r.object(cell)); });
    r.checkDepth(r.object(cell), at);
}

InsertHeaderStep InsertHeaderStep::parse(StepReader& r, json& st, const Pos& at) {
    r.onlyKeys(st, at, {"platform", "table", "view"});
    InsertHeaderStep s;
    s.at = at;
    s.table = r.definedName(st, at, "table");
    s.view = r.definedName(st, at, "view");
    return s;
}

void InsertHeaderStep::run(Runner& r) const {
    r.guarded(at, "insertHeader", [&] { ui::insertHeaderFooter(r.object(table), r.object(view)); });
    r.checkDepth(r.object(view), at);
}

// --- alert -----------------------------------------------------------------------

AlertStep AlertStep::parse(StepReader& r, json& st, const Pos& at) {
    r.onlyKeys(st, at, {"platform", "as", "title", "subtitle", "message", "buttons", "fields"});
    AlertStep s;
    s.at = at;
    s.as = r.define(st, at, "as");
    for (auto [key, text] : {std::pair{"title", &s.title}, {"subtitle", &s.subtitle}, {"message", &s.message}}) {
        if (!st.contains(key) || st.at(key).is_null()) continue;
        if (!st.at(key).is_string()) r.fail(at / key, std::string("\"") + key + "\" must be a string");
        *text = st.at(key).get<std::string>();
    }
    std::vector<std::string> fields;
    for (auto [key, list] : {std::pair{"buttons", &s.buttons}, {"fields", &fields}}) {
        if (!st.contains(key)) continue;
        const json& v = st.at(key);
        if (!v.is_array()) r.fail(at / key, std::string("\"") + key + "\" must be an array of strings");
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_string()) r.fail(at / key / i, std::string("\"") + key + "\" must be an array of strings");
            list->push_back(v[i].get<std::string>());
        }
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i] != "login" && fields[i] != "password")
            r.fail(at / "fields" / i, "an alert's fields are \"login\" and \"password\"");
        s.loginField = s.loginField || fields[i] == "login";
        s.passwordField = s.passwordField || fields[i] == "password";
    }
    return s;
}

// The content view of an alert, made as the platform makes one when it shows an alert.
void AlertStep::run(Runner& r) const {
    ui::AlertContent content;
    content.title = title;
    content.subtitle = subtitle;
    content.message = message;
    content.buttons = buttons;
    content.loginField = loginField;
    content.passwordField = passwordField;
    rt::Id alert;
    r.guarded(at, "alert", [&] { alert = ui::makeAlertContentView(content); });
    r.define(as, alert);
}

// --- settings --------------------------------------------------------------------

// The values are typed as `tintara settings set` types the same text: true
// and false, integers and strings are read as that text.
SettingsStep SettingsStep::parse(StepReader& r, json& st, const Pos& at) {
    r.onlyKeys(st, at, {"platform", "set", "unset"});
    SettingsStep s;
    s.at = at;
    tools::SettingsChange& change = s.change;
    if (!st.contains("set") && !st.contains("unset")) r.fail(at, "a settings step needs \"set\" or \"unset\"");
    if (st.contains("set")) {
        const json& set = st.at("set");
        if (!set.is_object()) r.fail(at / "set", "\"set\" must be an object of keys and values");
        for (const auto& [key, v] : set.items()) {
            std::string text;
            if (v.is_boolean())
                text = v.get<bool>() ? "true" : "false";
            else if (v.is_number_integer())
                text = v.dump();
            else if (v.is_string())
                text = v.get<std::string>();
            else
                r.fail(at / "set" / key, "the value of \"" + key + "\" must be true, false, an integer or a string");
            std::string error;
            auto value = tools::typedSetting(key, text, error);
            if (!value) r.fail(at / "set" / key, "cannot set \"" + key + "\": " + error);
            change.set.emplace_back(key, *value);
        }
    }
    if (st.contains("unset")) {
        const json& unset = st.at("unset");
        if (!unset.is_array()) r.fail(at / "unset", "\"unset\" must be an array of keys");
        for (std::size_t i = 0; i < unset.size(); ++i) {
            if (!unset[i].is_string() || unset[i].get_ref<const std::string&>().empty())
                r.fail(at / "unset" / i, "\"unset\" must be an array of keys");
            const std::string& key = unset[i].get_ref<const std::string&>();
            if (st.contains("set") && st.at("set").is_object() && st.at("set").contains(key))
                r.fail(at / "unset" / i, "\"" + key + "\" is both set and unset");
            change.unset.push_back(key);
        }
    }
    r.changesSettings = true;
    return s;
}

// Writes the device's settings and announces the change, then lets every
// running process handle the notification on its run loop.
void SettingsStep::run(Runner& r) const {
    platform::Process& self = r.process();
    platform::Device& device = self.device();
    if (auto error = tools::changeSettings(change)) r.fail(at, *error);
    // A restart of SpringBoard asked for from inside SpringBoard would end
    // the scene's own process while the device runs.
    if (device.springBoardRestartPending() && self.bundleIdentifier() == "com.apple.springboard")
        r.fail(at, "SpringBoard is about to restart, ending the scene's own process; a scene cannot go on after it");
    r.guarded(at, "settings", [&] { device.runUntilIdle(); });
}

// --- tapAlert --------------------------------------------------------------------

TapAlertStep TapAlertStep::parse(StepReader& r, json& st, const Pos& at) {
    r.onlyKeys(st, at, {"platform", "button", "optional"});
    TapAlertStep s;
    s.at = at;
    s.button = r.string(st, at, "button");
    if (st.contains("optional")) {
        if (!st.at("optional").is_boolean()) r.fail(at / "optional", "\"optional\" must be true or false");
        s.optional = st.at("optional").get<bool>();
    }
    return s;
}

// Taps the button titled `button` on the front-most alert of the scene's process.
void TapAlertStep::run(Runner& r) const {
    std::vector<rt::Id> shown = ui::visibleAlerts();
    if (shown.empty()) {
        if (optional) return;
        r.fail(at, "no alert is shown in the scene's process to tap \"" + button + "\"");
    }
    rt::id front = shown.back();
    ui::AlertInfo info = ui::alertInfo(front);
    auto it = std::find(info.buttons.begin(), info.buttons.end(), button);
    if (it == info.buttons.end()) {
        std::string buttons;
        for (const std::string& b : info.buttons) buttons += (buttons.empty() ? "\"" : ", \"") + b + "\"";
        r.fail(at, "the front-most alert (\"" + info.title.value_or("") + "\") has no button \"" + button +
                       "\"; its buttons: " + (buttons.empty() ? "none" : buttons));
    }
    r.guarded(at, "tapAlert", [&] { ui::tapAlertButton(front, it - info.buttons.begin()); });
}

}  // namespace scene
