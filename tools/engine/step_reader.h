// Reading a scene's JSON into its typed steps and report entries: the checks
// every kind shares (required keys, kinds of values, unknown keys, names made
// before use and made once), each failing with the value's position.
#pragma once

#include <initializer_list>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/engine/scene.h"

namespace scene {

class StepReader {
public:
    explicit StepReader(const Scene& s) : s_(s) {}

    [[noreturn]] void fail(const Pos& at, const std::string& what) const;

    const nlohmann::json& need(const nlohmann::json& obj, const Pos& at, const char* key) const;
    // A non-empty string under key.
    std::string string(const nlohmann::json& obj, const Pos& at, const char* key) const;
    std::optional<std::string> optionalString(const nlohmann::json& obj, const Pos& at, const char* key) const {
        return obj.contains(key) ? std::optional(string(obj, at, key)) : std::nullopt;
    }
    void onlyKeys(const nlohmann::json& obj, const Pos& at, std::initializer_list<const char*> keys) const;
    // The "args" array, or none; its values are moved out of obj (a deep
    // value is never copied, which would recurse once per level).
    ArgList args(nlohmann::json& obj, const Pos& at) const;
    // A name that an earlier step made.
    std::string definedName(const nlohmann::json& obj, const Pos& at, const char* key) const;
    // A name this step makes.
    std::string define(const nlohmann::json& obj, const Pos& at, const char* key);
    bool defined(const std::string& name) const { return names_.count(name) != 0; }

    const Scene& scene() const { return s_; }
    bool changesSettings = false;  // a settings step was read

private:
    const Scene& s_;
    std::set<std::string> names_;
};

// The typed step at `at` (throws SceneError naming its position).
Step readStep(StepReader& r, nlohmann::json& st, const Pos& at);
// The typed report entry at `at`.
ReportEntry readReportEntry(StepReader& r, nlohmann::json& entry, const Pos& at);

}  // namespace scene
