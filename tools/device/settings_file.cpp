/*
 * Gives setting text the type its key calls for and applies changes to the stored settings.
 * typedSetting looks up the key, checks the text and yields either a value or a reason in error.
 * changeSettings stores the values it is handed without checking them against their keys, so text
 * has to go through typedSetting first. It posts the notification only once the file has been
 * written.
 */
#include "tools/device/settings_file.h"

#include <charconv>
#include <map>

#include "layout/device_layout.h"
#include "platform/foundation/files.h"
#include "platform/host/process.h"
#include "tools/device/colour_input.h"
#include "tools/device/shown_text.h"
#include "tweak/settings/settings_store.h"

namespace tools {

namespace {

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
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The bare prefix, with no identifier after it, stays Unknown.
    if (key.rfind(tintara::kDisabledAppPrefix, 0) == 0 && key.size() > std::string(tintara::kDisabledAppPrefix).size())
        return KeyType::Boolean;
    return KeyType::Unknown;
}

}  // namespace

std::optional<std::string> colourValueError(const std::string& text) {
    if (isColourValue(text)) return std::nullopt;
    const std::string expected = "expected a colour value \"#rrggbb\" or \"#rrggbb:alpha\" with alpha from 0 to 1, got ";
    // Overlong text is reported by its size in bytes instead of being quoted.
    if (text.size() > kMaxColourChars) return expected + std::to_string(text.size()) + " characters";
    return expected + "\"" + shownText(text) + "\"";
}

// error is assigned only on failure; on success it keeps whatever the caller had in it.
std::optional<ns::Value> typedSetting(const std::string& key, const std::string& text, std::string& error) {
    switch (typeOf(key)) {
        case KeyType::Boolean:
            if (text == "true" || text == "yes" || text == "YES" || text == "1") return ns::Value(true);
            if (text == "false" || text == "no" || text == "NO" || text == "0") return ns::Value(false);
            error = "expected a Boolean (true, false, yes, no, 1 or 0), got \"" + text + "\"";
            return std::nullopt;
        case KeyType::Integer: {
            int v = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            // from_chars stops at the first character that cannot belong to the number: "12px"
            // gives 12 with end at the "p", and the second test refuses it. Empty text, a leading
            // "+" or space, and numbers outside the range of int set ec.
            if (ec != std::errc() || end != text.data() + text.size()) {
                error = "expected an integer, got \"" + text + "\"";
                return std::nullopt;
            }
            return ns::Value(v);
        }
        case KeyType::Colour:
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

std::optional<ns::Dict> readStoredSettings() {
    if (!ns::fileExistsAtPath(layout::kSettingsPath)) return ns::Dict{};
    return ns::dictionaryWithContentsOfFile(layout::kSettingsPath);
}

std::optional<std::string> changeSettings(const SettingsChange& change) {
    ns::createDirectoryAtPath(layout::kSystemPreferencesFolder, true);
    // Drops a refusal left from earlier work, so that the one read below belongs to this update.
    ns::clearFileRefusal();
    // Read, change and write under the file's lock, so that a concurrent
    // change of another key is not lost.
    const ns::UpdateResult result = ns::updateFile(layout::kSettingsPath, [&](ns::Dict& current) {
        for (const auto& [key, value] : change.set) current[key] = value;
        // Erasing comes after setting, so a key named in both lists ends up absent.
        for (const std::string& key : change.unset) current.erase(key);
        return true;
    });
    if (result == ns::UpdateResult::Unreadable)
        return std::string("the settings file at ") + layout::kSettingsPath +
               " cannot be read; not changing it (remove it to start afresh)";
    if (result != ns::UpdateResult::Written)
        return ns::lastFileRefusal().empty() ? std::string("cannot write ") + layout::kSettingsPath
                                             : ns::lastFileRefusal();
    platform::Process::current().device().post(tintara::kSettingsChangedNotification);
    return std::nullopt;
}

}  // namespace tools
