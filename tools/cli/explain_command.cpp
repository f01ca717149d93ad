// tintara explain: what the tweak does in a process, and why.
#include <nlohmann/json.hpp>

#include <iostream>

#include "tools/cli/commands.h"
#include "tools/device/colour_json.h"
#include "tools/device/device.h"
#include "tools/engine/why_unchanged.h"
#include "tweak/core/state.h"
#include "tweak/startup/registry.h"

namespace tools {
namespace {

// Launches the app's process, then reads what the tweak left in its state. The JSON object is
// built for both output forms, and the text form takes its palette and group figures from it.
int runExplain(const std::string& root, const std::string& app, bool json) {
    // Keep device alive to the end of the function, since p refers to a process it launched.
    auto device = openDevice(deviceRoot(root));
    platform::Process& p = device->launch(matchApp(device->root(), app));
    // The state and reason lookups below take no process argument, so p is made current before
    // them.
    platform::Process::Scope scope(p);
    tintara::State* st = tintara::stateOrNull();
    if (!st) {
        std::cerr << "tintara: the tweak library is not installed on the device at " << root << "\n";
        return 1;
    }

    // Counts the registered rows of each group. A group without rows is looked up later through
    // operator[], which gives 0.
    std::map<tintara::Group, int> rows;
    for (const tintara::HookRow& r : tintara::hookRegistry()) ++rows[r.group];

    nlohmann::json out;
    // Both arms are spelled as json because the conditional operator needs one common type.
    out["bundleIdentifier"] = p.bundleIdentifier() ? nlohmann::json(*p.bundleIdentifier()) : nlohmann::json(nullptr);
    out["enabled"] = st->enabled;
    out["isSpringBoard"] = st->isSpringBoard;
    if (st->palette.empty()) {
        out["palette"] = nullptr;
    } else {
        out["palette"] = {{"primary", colourJson(st->palette.primary)},
                          {"secondary", colourJson(st->palette.secondary)},
                          {"text", colourJson(st->palette.text)}};
    }
    out["statusBarStyle"] = st->statusBarStyle;
    out["colorMessages"] = st->colorMessages;
    // The command text repeats the root as typed: "/tmp/d" gives "tintara settings --root /tmp/d".
    const std::vector<scene::Reason> reasons =
        scene::processReasons(root.empty() ? "tintara settings" : "tintara settings --root " + root);
    out["reasons"] = nlohmann::json::array();
    for (const scene::Reason& r : reasons) out["reasons"].push_back({{"reason", r.code}, {"text", r.text}});
    out["groups"] = nlohmann::json::array();
    for (const tintara::GroupInfo& g : tintara::hookGroups()) {
        // The group's enum value is the index; at() throws if the state has no entry for it.
        const tintara::GroupReport& r = st->groups.at(static_cast<std::size_t>(g.group));
        out["groups"].push_back(
            {{"name", g.name}, {"installed", r.installed}, {"rows", rows[g.group]}, {"active", r.active}});
    }
    if (json) {
        std::cout << out.dump(2) << "\n";
        return 0;
    }

    std::cout << "process        " << p.bundleIdentifier().value_or("(no bundle identifier)") << "\n"
              << "enabled        " << (st->enabled ? "yes" : "no") << "\n"
              << "isSpringBoard  " << (st->isSpringBoard ? "yes" : "no") << "\n";
    // This is the same test that stored null above, so the loop below indexes the palette only
    // when it is an object.
    if (st->palette.empty()) {
        std::cout << "palette        none (the process is not recoloured)\n";
    } else {
        for (const char* key : {"primary", "secondary", "text"}) {
            const auto& v = out["palette"][key];
            // The null test has to come first, because a const json null cannot be indexed by key.
            if (v.is_null() || v["hex"].is_null()) {
                // printf and cout share standard output here. The lines keep their order only
                // while the streams stay synchronised with stdio, which is the default.
                std::printf("%-14s none\n", key);
                continue;
            }
            std::printf("%-14s %s  alpha %.3g\n", key, v["hex"].get<std::string>().c_str(), v["alpha"].get<double>());
        }
    }
    std::cout << "statusBarStyle " << st->statusBarStyle << "\n"
              << "colour messages " << (st->colorMessages ? "yes" : "no") << "\n\n"
              << "group          guard   rows installed / rows\n";
    // A group with 12 registered rows of which 10 are active ends in "10 / 12".
    for (const auto& g : out["groups"])
        std::printf("%-14s %-7s %d / %d\n", g["name"].get<std::string>().c_str(),
                    g["installed"].get<bool>() ? "held" : "-", g["active"].get<int>(), g["rows"].get<int>());
    if (!reasons.empty()) std::cout << "\nnotes\n";
    for (const scene::Reason& r : reasons) std::cout << "  " << r.text << "\n";
    return 0;
}

}  // namespace

void addExplainCommand(CLI::App& app, int& status) {
    auto* cmd = app.add_subcommand("explain", "Start a process on a simulated device and report what the tweak installs");
    auto root = std::make_shared<std::string>();
    auto bundle = std::make_shared<std::string>();
    auto json = std::make_shared<bool>(false);
    addRootOption(cmd, *root);
    cmd->add_option("--app", *bundle, "App of the process (bundle identifier or name), or 'none'")->required();
    cmd->add_flag("--json", *json, "Print one JSON object");
    // Copies the shared pointers, which keeps the values alive until the parse. Exceptions from
    // runExplain pass through to the caller of the parse.
    cmd->callback([=, &status] { status = runExplain(*root, *bundle, *json); });
}

}  // namespace tools
