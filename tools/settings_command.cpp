// tintara settings: read and write the main settings file as the Settings
// pane's switches do, then announce the change on the device.
#include <charconv>
#include <iostream>

#include "platform/foundation/files.h"
#include "tools/commands.h"
#include "tools/device.h"
#include "tweak/settings/settings_store.h"

namespace tools {
namespace {

// The kind of value a key takes when set. Unknown makes set refuse the key; get and unset do not
// ask for the type.
enum class KeyType { Boolean, Integer, Colour, Unknown };

KeyType typeOf(const std::string& key) {
    static const std::map<std::string, KeyType> known = {
        {"enabled", KeyType::Boolean},        {"primary", KeyType::Colour},
        {"secondary", KeyType::Colour},       {"text", KeyType::Colour},
        {"colorKeyboard", KeyType::Boolean},  {"colorSMS", KeyType::Boolean},
        {"colorWallpaper", KeyType::Boolean}, {"iconColorStyle", KeyType::Integer},
        {"statusBarStyle", KeyType::Integer}, {"colorSplashScreens", KeyType::Boolean},
    };
    if (auto it = known.find(key); it != known.end()) return it->second;
    // The prefix alone names no app, so at least one character must follow it for the key to count
    // as a Boolean.
    if (key.rfind(tintara::kDisabledAppPrefix, 0) == 0 && key.size() > std::string(tintara::kDisabledAppPrefix).size())
        return KeyType::Boolean;
    return KeyType::Unknown;
}

// Turns the typed text into the value to store. On failure it returns nothing and fills error; on
// success error is left untouched. The Boolean spellings are matched exactly, so "True" is
// refused.
std::optional<ns::Value> parseValue(KeyType type, const std::string& text, std::string& error) {
    switch (type) {
        case KeyType::Boolean:
            if (text == "true" || text == "yes" || text == "YES" || text == "1") return ns::Value(true);
            if (text == "false" || text == "no" || text == "NO" || text == "0") return ns::Value(false);
            error = "expected a Boolean (true, false, yes, no, 1 or 0), got \"" + text + "\"";
            return std::nullopt;
        case KeyType::Integer: {
            int v = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            // Both checks are needed: from_chars stops at the first character it cannot use, so
            // "2x" gives 2 without an error and is caught only because end is not at the end of
            // the text. Empty text and a number too large for int are caught by ec.
            if (ec != std::errc() || end != text.data() + text.size()) {
                error = "expected an integer, got \"" + text + "\"";
                return std::nullopt;
            }
            return ns::Value(v);
        }
        case KeyType::Colour:
            // colourValueError gives the reason for a refusal, or nothing when the text will do.
            // An accepted colour is stored as typed, without being rewritten.
            if (auto why = colourValueError(text)) {
                error = *why;
                return std::nullopt;
            }
            return ns::Value(text);
        case KeyType::Unknown: break;
    }
    error = "unknown setting (no known value type)";
    return std::nullopt;
}

// Text for a person, not for reading back: a real number comes out with six decimals, so 0.5 is
// shown as 0.500000.
std::string describe(const ns::Value& v) {
    if (v.isBool()) return std::get<bool>(v.v) ? "true" : "false";
    if (v.isInteger()) return std::to_string(std::get<std::int64_t>(v.v));
    if (v.isReal()) return std::to_string(std::get<double>(v.v));
    if (v.string()) return *v.string();
    return "(a value of another type)";
}

// The stored settings; nothing when a file exists but cannot be read, so that
// a write never replaces a file it could not read.
std::optional<ns::Dict> readStored(bool& unreadable) {
    unreadable = false;
    // A missing file counts as empty settings, not as a failure; only a file that exists and gives
    // no dictionary sets unreadable.
    if (!ns::fileExistsAtPath(tintara::kSettingsPath)) return ns::Dict{};
    auto d = ns::dictionaryWithContentsOfFile(tintara::kSettingsPath);
    unreadable = !d;
    return d;
}

// args holds the verb, then the key, then the value for set; the command registration below
// guarantees the ones each verb needs. Returns the exit code: 0 when done, 1 when the file cannot
// be read or written, 2 when the value is refused.
int runSettings(const std::string& root, const std::vector<std::string>& args) {
    auto device = openDevice(root);
    // A process of the Settings app performs the change, as the pane does.
    platform::Process& p = device->launch(std::string("com.apple.Preferences"), /*inject=*/false);
    // Makes p the current process, whose device the file calls below work on. It must stay in
    // place until the last of them.
    platform::Process::Scope scope(p);
    bool unreadable = false;
    std::optional<ns::Dict> stored = readStored(unreadable);
    const std::string& verb = args.at(0);

    if (verb == "get") {
        if (unreadable) std::cerr << "tintara: the settings file cannot be read; showing the defaults\n";
        ns::Dict withDefaults = tintara::loadSettings();
        for (const auto& [key, value] : withDefaults) {
            if (args.size() > 1 && key != args[1]) continue;
            // A key is a default when the file does not store it, even if a stored value would be
            // equal. With an unreadable file stored is empty, so every key printed is marked as a
            // default.
            bool isDefault = !stored || !ns::objectForKey(*stored, key);
            std::cout << key << " = " << describe(value) << (isDefault ? "  (default)" : "") << "\n";
        }
        // Asking for a key that has neither a stored value nor a default is not an error; the exit
        // code stays 0.
        if (args.size() > 1 && !withDefaults.count(args[1])) std::cout << args[1] << " is not set\n";
        return 0;
    }

    const std::string& key = args.at(1);
    std::optional<ns::Value> value;
    // The value is parsed before anything is written, so a refused one leaves the file alone. For
    // unset, value stays empty, which the update below takes as the order to erase.
    if (verb == "set") {
        std::string error;
        value = parseValue(typeOf(key), args.at(2), error);
        if (!value) {
            std::cerr << "tintara: cannot set " << key << ": " << error << "\n";
            return 2;
        }
    }
    // The folder may not exist yet on a new device, and the settings file needs it.
    ns::createDirectoryAtPath("/var/mobile/Library/Preferences", true);
    // Read, change and write under the file's lock, so that a concurrent
    // change of another key is not lost.
    const ns::UpdateResult result = ns::updateFile(tintara::kSettingsPath, [&](ns::Dict& current) {
        if (value)
            current[key] = *value;
        else
            current.erase(key);
        // Reports a change even when unset finds no such key or set stores an equal value.
        return true;
    });
    if (result == ns::UpdateResult::Unreadable) {
        std::cerr << "tintara: the settings file at " << tintara::kSettingsPath
                  << " cannot be read; not changing it (remove it to start afresh)\n";
        return 1;
    }
    // Covers the remaining failures; past this point the file holds the change.
    if (result != ns::UpdateResult::Written) {
        std::cerr << "tintara: cannot write " << tintara::kSettingsPath << "\n";
        return 1;
    }
    // Posted after the write, so that a listener which reads the file again on the notification
    // finds the new value.
    device->post(tintara::kSettingsChangedNotification);
    std::cout << (verb == "set" ? "set " + key + " = " + args.at(2) : "unset " + key) << "; posted "
              << tintara::kSettingsChangedNotification << "\n";
    return 0;
}

const CommandRegistration kSettings([](CLI::App& app) {
    auto* cmd = app.add_subcommand("settings", "Read and write the main settings file of a simulated device");
    // Shared pointers, because the callbacks read these values after this function has returned.
    auto root = std::make_shared<std::string>("device");
    cmd->add_option("--root", *root, "Device root folder (default: ./device)");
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
    get->callback([=] {
        std::vector<std::string> args{"get"};
        // An omitted KEY leaves the string empty, and get then prints all the settings.
        if (!getKey->empty()) args.push_back(*getKey);
        setExitCode(runSettings(*root, args));
    });
    set->callback([=] { setExitCode(runSettings(*root, {"set", *setKey, *setValue})); });
    unset->callback([=] { setExitCode(runSettings(*root, {"unset", *unsetKey})); });
});

}  // namespace
}  // namespace tools
