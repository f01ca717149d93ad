// The typed form of a scene: each step and each report entry is read once
// from the file into one of the structs below, with the position it was read
// from, and the runner carries them out without reading the file again.
//
// A step kind is one struct: its key (and, for a platform action, its action
// name), its fields, its parse and its run, both defined in steps.cpp. Adding
// it to the Step variant is all the rest: the kind's dispatch and the messages
// that list the known kinds and actions are made from the variant.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/device/settings_file.h"

namespace scene {

// Where a step, an entry or a value of one was read: a JSON pointer into the
// scene's text ("/steps/3/args/0"), turned into file:line:column only when a
// message needs it (Scene::where).
using Pos = nlohmann::json::json_pointer;

// The arguments of a send, as written. Their meaning depends on the types of
// the method the receiver answers with, so they are read when the send is
// made (arguments.cpp); argument i was read at at / "args" / i.
using ArgList = std::vector<nlohmann::json>;

class StepReader;  // reads the fields of a step (scene.cpp)
class Runner;      // carries a parsed scene out in a process (runner.h)

// {"new": NAME, "class": CLASS, "init": SELECTOR, "args": [...], "in": VIEW}
struct NewStep {
    static constexpr const char* kKey = "new";
    Pos at;
    std::string name, className, init = "init";
    ArgList args;
    std::optional<std::string> in;
    static NewStep parse(StepReader& r, nlohmann::json& st, const Pos& at);
    void run(Runner& r) const;
};

// {"send": SELECTOR, "to": NAME | "class": CLASS, "args": [...], "as": NAME}
struct SendStep {
    static constexpr const char* kKey = "send";
    Pos at;
    std::string selector;
    std::optional<std::string> to, className;  // exactly one
    ArgList args;
    std::optional<std::string> as;
    static SendStep parse(StepReader& r, nlohmann::json& st, const Pos& at);
    void run(Runner& r) const;
};

// {"layout": NAME}
struct LayoutStep {
    static constexpr const char* kKey = "layout";
    Pos at;
    std::string view;
    static LayoutStep parse(StepReader& r, nlohmann::json& st, const Pos& at);
    void run(Runner& r) const;
};

// {"platform": "insertCell", "table": NAME, "cell": NAME}
struct InsertCellStep {
    static constexpr const char* kKey = "platform";
    static constexpr const char* kAction = "insertCell";
    Pos at;
    std::string table, cell;
    static InsertCellStep parse(StepReader& r, nlohmann::json& st, const Pos& at);
    void run(Runner& r) const;
};

// {"platform": "insertHeader", "table": NAME, "view": NAME}
struct InsertHeaderStep {
    static constexpr const char* kKey = "platform";
    static constexpr const char* kAction = "insertHeader";
    Pos at;
    std::string table, view;
    static InsertHeaderStep parse(StepReader& r, nlohmann::json& st, const Pos& at);
    void run(Runner& r) const;
};

// {"platform": "alert", "as": NAME, "title", "subtitle", "message", "buttons", "fields"}
struct AlertStep {
    static constexpr const char* kKey = "platform";
    static constexpr const char* kAction = "alert";
    Pos at;
    std::string as;
    std::optional<std::string> title, subtitle, message;
    std::vector<std::string> buttons;
    bool loginField = false, passwordField = false;
    static AlertStep parse(StepReader& r, nlohmann::json& st, const Pos& at);
    void run(Runner& r) const;
};

// {"platform": "settings", "set": {...}, "unset": [...]}
struct SettingsStep {
    static constexpr const char* kKey = "platform";
    static constexpr const char* kAction = "settings";
    Pos at;
    tools::SettingsChange change;  // typed as `tintara settings set` types the same text
    static SettingsStep parse(StepReader& r, nlohmann::json& st, const Pos& at);
    void run(Runner& r) const;
};

// {"platform": "tapAlert", "button": TITLE, "optional": BOOL}
struct TapAlertStep {
    static constexpr const char* kKey = "platform";
    static constexpr const char* kAction = "tapAlert";
    Pos at;
    std::string button;
    bool optional = false;
    static TapAlertStep parse(StepReader& r, nlohmann::json& st, const Pos& at);
    void run(Runner& r) const;
};

// {"subclass": NAME, "of": CLASS}
struct SubclassStep {
    static constexpr const char* kKey = "subclass";
    Pos at;
    std::string name, of;
    static SubclassStep parse(StepReader& r, nlohmann::json& st, const Pos& at);
    void run(Runner& r) const;
};

// {"ivar": IVAR, "of": NAME, "as": NAME}
struct IvarStep {
    static constexpr const char* kKey = "ivar";
    Pos at;
    std::string ivar, of, as;
    static IvarStep parse(StepReader& r, nlohmann::json& st, const Pos& at);
    void run(Runner& r) const;
};

// In the order the messages list them: the keys in this order, then the
// platform actions in this order.
using Step = std::variant<NewStep, SendStep, LayoutStep, InsertCellStep, InsertHeaderStep, AlertStep, SettingsStep,
                          TapAlertStep, SubclassStep, IvarStep>;

// --- report entries --------------------------------------------------------------
// Each is read after all steps; label() is its default name, value() what it
// reports. An entry that watches the run from its start has begin().

// {"object": NAME, "get": SELECTOR, "args": [...], "allAttributes": BOOL}
struct GetEntry {
    Pos at;
    std::string object, selector;
    ArgList args;
    bool allAttributes = false;  // an attributed string's runs with every attribute
    std::string label() const { return object + "." + selector; }
    nlohmann::json value(Runner& r) const;
};

// {"object": NAME, "ivar": IVAR} and {"object": NAME, "ivar": IVAR, "get": SELECTOR, "args": [...]},
// each with "allAttributes" as GetEntry
struct IvarEntry {
    Pos at;
    std::string object, ivar;
    std::optional<std::string> selector;
    ArgList args;
    bool allAttributes = false;
    std::string label() const { return object + "." + ivar + (selector ? "." + *selector : ""); }
    nlohmann::json value(Runner& r) const;
};

// {"platform": "alerts"}
struct AlertsEntry {
    Pos at;
    std::string label() const { return "alerts"; }
    nlohmann::json value(Runner& r) const;
};

// {"platform": "starts", "app": BUNDLE_ID}
struct StartsEntry {
    Pos at;
    std::string app;
    std::string label() const { return "starts of " + app; }
    void begin(Runner& r) const;
    nlohmann::json value(Runner& r) const;
};

// {"sendsTo": NAME}: the selectors of the messages the object received during
// the steps, in order; {"sendsTo": [NAME, ...]}: those the objects received,
// in order, each as "NAME selector".
struct SendsToEntry {
    Pos at;
    std::vector<std::string> objects;
    bool list = false;  // given as an array
    std::string label() const {
        std::string names;
        for (const std::string& o : objects) names += (names.empty() ? "" : ", ") + o;
        return "sends to " + names;
    }
    void begin(Runner& r) const;
    nlohmann::json value(Runner& r) const;
};

struct ReportEntry {
    std::optional<std::string> name;  // the label given in the file
    std::variant<GetEntry, IvarEntry, AlertsEntry, StartsEntry, SendsToEntry> what;
};

}  // namespace scene
