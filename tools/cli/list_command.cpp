// tintara list: the built-in scenes, the installed apps and the settings keys.
#include <nlohmann/json.hpp>

#include <iostream>

#include "platform/foundation/files.h"
#include "platform/host/device_setup.h"
#include "platform/host/process.h"
#include "tools/cli/commands.h"
#include "tools/device/device.h"
#include "tools/device/pane_actions.h"
#include "tools/device/setting_keys.h"
#include "tools/engine/scene.h"
#include "tweak/settings/settings_store.h"

namespace tools {
namespace {

using Json = nlohmann::ordered_json;

Json listScenes() {
    // Made an array explicitly: a default Json is null, and an empty list would then print as null
    // instead of [].
    Json out = Json::array();
    for (const auto& [name, text] : scene::builtinScenes()) {
        scene::Scene sc = scene::builtinScene(name);
        out.push_back({{"name", name},
                       {"title", sc.name},
                       {"app", sc.app ? Json(*sc.app) : Json(nullptr)}});
    }
    return out;
}

// One row for each setting key; a key with no default gets a JSON null, which the table shows as a
// dash.
Json listSettings() {
    Json out = Json::array();
    for (const SettingKey& k : settingKeys())
        out.push_back({{"key", k.name},
                       {"type", typeName(k.type)},
                       {"default", k.defaultValue ? Json(k.defaultValue) : Json(nullptr)},
                       {"meaning", k.meaning}});
    return out;
}

// Prints rows in aligned columns, measuring every cell first and printing after. Each row must
// have a key for every column, even if its value is null, because looking up a missing key in a
// const Json is undefined.
void printTable(const Json& rows, const std::vector<std::string>& columns) {
    std::vector<std::size_t> width(columns.size());
    // Used for both measuring and printing, so no cell is wider than its column and the padding
    // cannot go below two spaces. An object with a preset key shows the preset's name, or "yes"
    // when that is null; other values print as JSON.
    auto text = [](const Json& v) -> std::string {
        if (v.is_null()) return "-";
        if (v.is_string()) return v.get<std::string>();
        if (v.is_object() && v.contains("preset")) return v["preset"].is_null() ? "yes" : v["preset"].get<std::string>();
        return v.dump();
    };
    for (std::size_t c = 0; c < columns.size(); ++c) {
        width[c] = columns[c].size();
        for (const auto& r : rows) width[c] = std::max(width[c], text(r[columns[c]]).size());
    }
    // With a heading of 4 characters and a longest cell of 7, the heading gets 7 - 4 + 2 = 5
    // spaces. The last column ends the line unpadded.
    for (std::size_t c = 0; c < columns.size(); ++c)
        std::cout << columns[c] << (c + 1 < columns.size() ? std::string(width[c] - columns[c].size() + 2, ' ') : "\n");
    for (const auto& r : rows)
        for (std::size_t c = 0; c < columns.size(); ++c) {
            std::string t = text(r[columns[c]]);
            std::cout << t << (c + 1 < columns.size() ? std::string(width[c] - t.size() + 2, ' ') : "\n");
        }
}

}  // namespace

void addListCommand(CLI::App& app, int& status) {
    auto* cmd = app.add_subcommand("list", "List the built-in scenes, the installed apps or the settings keys");
    auto what = std::make_shared<std::string>();
    auto root = std::make_shared<std::string>();
    auto json = std::make_shared<bool>(false);
    cmd->add_option("WHAT", *what, "scenes, apps or settings")
        ->required()
        ->check(CLI::IsMember({"scenes", "apps", "settings"}));
    addRootOption(cmd, *root);
    cmd->add_flag("--json", *json, "Print one JSON array");
    cmd->callback([=, &status] {
        Json rows;
        std::vector<std::string> columns;
        if (*what == "scenes") {
            rows = listScenes();
            // The table's own order: the JSON rows put title before app.
            columns = {"name", "app", "title"};
        } else if (*what == "apps") {
            // The one choice that uses --root; scenes and settings are listed without a device.
            rows = listApps(deviceRoot(*root), scene::builtinSceneNamesByApp());
            columns = {"bundleIdentifier", "name", "scene", "override"};
        } else {
            // Can only be "settings" here, as the IsMember check rejects other words during the
            // parse.
            rows = listSettings();
            columns = {"key", "type", "default", "meaning"};
        }
        if (*json)
            std::cout << rows.dump(2) << "\n";
        else
            printTable(rows, columns);
        // Reached only when the listing was printed; an exception leaves the callback earlier and
        // main picks the exit status.
        status = kExitOk;
    });
}

}  // namespace tools
