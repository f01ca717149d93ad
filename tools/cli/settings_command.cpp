// tintara settings: read and write the main settings file as the Settings
// pane's switches do, then announce the change on the device.
#include <iostream>

#include "platform/foundation/files.h"
#include "tools/cli/commands.h"
#include "tools/device/device.h"
#include "tools/device/install_layout.h"
#include "tools/device/setting_keys.h"
#include "tools/device/settings_file.h"
#include "tweak/settings/settings_store.h"

namespace tools {
namespace {

// The values the Tintara pane offers for key in its lists, with their titles
// ("0 Dark, 1 Light, ..."), read from the pane's specifier list (the one the
// tool installs on devices); nothing when the pane offers no list for it, or
// the value is one of them. A value outside them is still stored (the tweak
// reads any integer), with a notice.
std::optional<std::string> offeredValues(const std::string& key, const ns::Value& value) {
    // The list comes from the tool's own resources folder, not from the device. If it cannot be
    // read, the function ends in nullopt as for a key with no list, so the only thing lost is the
    // notice, never the change itself.
    const std::optional<ns::Dict> list =
        ns::readPlistHost(installLayout().prefsResources / "TintaraPreferences.plist");
    const ns::Value* items = list ? ns::objectForKey(*list, "items") : nullptr;
    if (!items || !items->array()) return std::nullopt;
    for (const ns::Value& item : *items->array()) {
        const ns::Dict* d = item.dict();
        if (!d) continue;
        const ns::Value* k = ns::objectForKey(*d, "key");
        const ns::Value* values = ns::objectForKey(*d, "validValues");
        const ns::Value* titles = ns::objectForKey(*d, "validTitles");
        // An entry counts only when its key matches and its validValues is an array. Others are
        // passed over, so the first entry meeting both conditions decides the answer for the key.
        if (!k || !k->string() || *k->string() != key || !values || !values->array()) continue;
        std::string offered;
        bool found = false;
        for (std::size_t i = 0; i < values->array()->size(); ++i) {
            const ns::Value& v = (*values->array())[i];
            // Values are compared by the text describeValue gives them, the same text the notice
            // prints, and not by their type.
            if (describeValue(v) == describeValue(value)) found = true;
            offered += (i ? ", " : "") + describeValue(v);
            // Titles pair with values by index, and a short or missing validTitles is allowed.
            // Values 0, 1, 2 with the titles Dark and Light give "0 Dark, 1 Light, 2".
            if (titles && titles->array() && i < titles->array()->size() && (*titles->array())[i].string())
                offered += " " + *(*titles->array())[i].string();
        }
        if (found) return std::nullopt;
        return offered;
    }
    return std::nullopt;
}

// args holds the verb, then the key, then the value for set. Only get may come without a key. The
// result is the exit status: kExitUsage for a key or value that is refused, 1 when the change
// itself fails, otherwise 0.
int runSettings(const std::string& root, const std::vector<std::string>& args) {
    auto device = openDevice(deviceRoot(root));
    // A process of the Settings app performs the change, as the pane does.
    platform::Process& p = device->launch(std::string("com.apple.Preferences"), /*inject=*/false);
    // The settings functions below are given neither device nor process, so they depend on this
    // scope. It has to be open before the first read and stay open until changeSettings returns.
    platform::Process::Scope scope(p);
    const std::optional<ns::Dict> stored = readStoredSettings();
    const std::string& verb = args.at(0);

    if (verb == "get") {
        if (!stored) std::cerr << "tintara: the settings file cannot be read; showing the defaults\n";
        ns::Dict withDefaults = tintara::loadSettings();
        for (const auto& [key, value] : withDefaults) {
            if (args.size() > 1 && key != args[1]) continue;
            // A default is recognised by the key's absence from the file, not by its value. A
            // stored value that equals the default prints without the mark, and when the file
            // cannot be read every line carries it.
            bool isDefault = !stored || !ns::objectForKey(*stored, key);
            std::cout << key << " = " << describeValue(value) << (isDefault ? "  (default)" : "") << "\n";
        }
        // The loop prints nothing for a key that loadSettings does not return. Such a key is
        // either unknown, which is a usage error, or known but without a value, which is reported
        // on standard output with status 0.
        if (args.size() > 1 && !withDefaults.count(args[1])) {
            if (!keyType(args[1])) {
                std::cerr << "tintara: " << unknownKeyMessage(args[1]) << "\n";
                return kExitUsage;
            }
            std::cout << args[1] << " is not set\n";
        }
        return 0;
    }

    const std::string& key = args.at(1);
    SettingsChange change;
    if (verb == "set") {
        TypedValue typed = parseSettingValue(key, args.at(2));
        if (!typed.value) {
            std::cerr << "tintara: cannot set " << key << ": " << typed.error << "\n";
            return kExitUsage;
        }
        // Shows the user when the stored form reads differently from what was typed. It goes to
        // standard error, which keeps the result line on standard output alone.
        if (describeValue(*typed.value) != args.at(2))
            std::cerr << "tintara: notice: " << args.at(2) << " stored as " << describeValue(*typed.value) << "\n";
        if (std::optional<std::string> offered = offeredValues(key, *typed.value))
            std::cerr << "tintara: notice: the pane offers " << key << " only as " << *offered << "; "
                      << describeValue(*typed.value) << " is stored as typed (the tweak reads any integer)\n";
        change.set.emplace_back(key, *typed.value);
    } else {
        // With unset there is no value to parse, so the key's name is checked by itself here and
        // an unknown key is refused before changeSettings runs.
        if (!keyType(key)) {
            std::cerr << "tintara: " << unknownKeyMessage(key) << "\n";
            return kExitUsage;
        }
        change.unset.push_back(key);
    }
    // The change holds exactly one entry by now, in set or in unset. The success line below relies
    // on that when it takes set.front().
    if (auto error = changeSettings(change)) {
        std::cerr << "tintara: " << *error << "\n";
        return 1;
    }
    std::cout << (verb == "set" ? "set " + key + " = " + describeValue(change.set.front().second) : "unset " + key) << "; posted "
              << tintara::kSettingsChangedNotification << "\n";
    return 0;
}

}  // namespace

void addSettingsCommand(CLI::App& app, int& status) {
    auto* cmd = app.add_subcommand("settings", "Read and write the main settings file of a simulated device");
    // The callbacks run during parsing, after this function has returned, so the option strings
    // are held by shared pointers that the lambdas copy. status is captured by reference and must
    // outlive the parse.
    auto root = std::make_shared<std::string>();
    addRootOption(cmd, *root);
    auto* get = cmd->add_subcommand("get", "Print the settings, or one key, with defaults marked");
    auto getKey = std::make_shared<std::string>();
    get->add_option("KEY", *getKey);
    auto* set = cmd->add_subcommand("set", "Store a value: Booleans, integers or colour values as the key takes");
    auto setKey = std::make_shared<std::string>(), setValue = std::make_shared<std::string>();
    set->add_option("KEY", *setKey)->required();
    set->add_option("VALUE", *setValue)->required();
    auto* unset = cmd->add_subcommand("unset", "Remove a key (its default applies again)");
    auto unsetKey = std::make_shared<std::string>();
    unset->add_option("KEY", *unsetKey)->required();
    cmd->require_subcommand(1);
    get->callback([=, &status] {
        std::vector<std::string> args{"get"};
        // An empty KEY counts as none, so get then prints all settings.
        if (!getKey->empty()) args.push_back(*getKey);
        status = runSettings(*root, args);
    });
    set->callback([=, &status] { status = runSettings(*root, {"set", *setKey, *setValue}); });
    unset->callback([=, &status] { status = runSettings(*root, {"unset", *unsetKey}); });
}

}  // namespace tools
