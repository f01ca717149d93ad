/*
 * Holds the table of known settings and converts between typed text and stored values. keyType
 * finds a key in the table or accepts it by the per-app prefix, and parseSettingValue uses that
 * type to choose how the text is read. Bad input comes back as an error text beside an empty
 * value, not as an exception. describeValue goes the other way and looks at the type the value
 * really has, without regard to the key.
 */
#include "tools/device/setting_keys.h"

#include <charconv>
#include <cstring>

#include "layout/device_layout.h"
#include "platform/foundation/strings.h"
#include "tools/device/colour_input.h"
#include "tools/device/shown_text.h"
#include "tweak/settings/settings_store.h"

namespace tools {

namespace {

// A null default marks a pattern rather than a real key: the last row appears in listings and
// messages, but keyType passes over it. A new key needs a default here to be recognised.
const SettingKey kKeys[] = {
    {"enabled", KeyType::Boolean, "true", "master switch of all recolouring"},
    {"primary", KeyType::Colour, "#10b6ec", "primary colour: bar and view backgrounds"},
    {"secondary", KeyType::Colour, "#ce5417", "secondary colour: tints and accents"},
    {"text", KeyType::Colour, "#121910", "text colour"},
    {"colorKeyboard", KeyType::Boolean, "true", "recolour the keyboard"},
    {"colorSMS", KeyType::Boolean, "true", "recolour Messages balloons (read when an app starts)"},
    {"colorWallpaper", KeyType::Boolean, "false", "kept for the pane; nothing reads it"},
    {"iconColorStyle", KeyType::Integer, "0", "0: off; other values: each app's hues come from its icon"},
    {"statusBarStyle", KeyType::Integer, "2", "status bar style and foreground"},
    {"DisabledApp-com.apple.springboard", KeyType::Boolean, "true",
     "SpringBoard is left out of the per-app recolouring"},
    {"colorSplashScreens", KeyType::Boolean, "false", "show launch images as a field of the app's primary colour"},
    {"DisabledApp-<bundle identifier>", KeyType::Boolean, nullptr, "leave that app out of the recolouring"},
};

}  // namespace

std::span<const SettingKey> settingKeys() { return kKeys; }

const char* typeName(KeyType type) {
    switch (type) {
        case KeyType::Boolean: return "Boolean";
        case KeyType::Integer: return "integer";
        case KeyType::Colour: return "colour value";
    }
    return "?";
}

std::optional<KeyType> keyType(const std::string& key) {
    for (const SettingKey& k : kKeys)
        if (k.defaultValue && key == k.name) return k.type;
    // The part after the prefix is an app identifier, held to the rule of the
    // names of our files (UTF-8 text among others: keys end up in JSON).
    const std::string_view prefix = tintara::kDisabledAppPrefix;
    // DisabledApp-com.example.app is accepted as a Boolean although no row names it. The prefix is
    // tested first, so substr stays within the key.
    if (key.starts_with(prefix) && layout::isSafeFileName(std::string_view(key).substr(prefix.size())))
        return KeyType::Boolean;
    return std::nullopt;
}

std::string unknownKeyMessage(const std::string& key) {
    std::string known;
    for (const SettingKey& k : kKeys) known += (known.empty() ? "" : ", ") + std::string(k.name);
    // A key with the prefix and something after it failed because of its identifier, so the reason
    // for that is given. The bare prefix gets the list of known settings instead.
    if (key.starts_with(tintara::kDisabledAppPrefix) && key.size() > std::strlen(tintara::kDisabledAppPrefix))
        return "cannot use " + ns::wellFormedUtf8(key) + ": the app identifier " +
               layout::unsafeNameReason(key.substr(std::strlen(tintara::kDisabledAppPrefix))).value_or("is not valid");
    return "unknown setting " + ns::wellFormedUtf8(key) + "; known: " + known;
}

TypedValue parseSettingValue(const std::string& key, const std::string& text) {
    auto type = keyType(key);
    if (!type) return {std::nullopt, unknownKeyMessage(key)};
    switch (*type) {
        case KeyType::Boolean:
            // The spellings are matched exactly, so "True" or "Yes" is an error.
            if (text == "true" || text == "yes" || text == "YES" || text == "1") return {ns::Value(true), {}};
            if (text == "false" || text == "no" || text == "NO" || text == "0") return {ns::Value(false), {}};
            return {std::nullopt, "expected a Boolean (true, false, yes, no, 1 or 0), got \"" + shownText(text) + "\""};
        case KeyType::Integer: {
            int v = 0;
            // The whole text must be one number. "-3" passes, "12px" stops at the p and fails the
            // end test, and an empty text, a leading space, a plus sign or a number too large for
            // int is refused as well.
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (ec != std::errc() || end != text.data() + text.size())
                return {std::nullopt, "expected an integer, got \"" + shownText(text) + "\""};
            return {ns::Value(v), {}};
        }
        case KeyType::Colour: {
            ColourInput c = readColourInput(text);
            // The colour reader's own error is passed on, as it knows what was wrong with the
            // text.
            if (!c.value) return {std::nullopt, c.error};
            return {ns::Value(*c.value), {}};
        }
    }
    return {std::nullopt, "unknown setting"};
}

std::string describeValue(const ns::Value& v) {
    if (v.isBool()) return std::get<bool>(v.v) ? "true" : "false";
    if (v.isInteger()) return std::to_string(std::get<std::int64_t>(v.v));
    // std::to_string writes six decimals, so 0.5 is shown as 0.500000.
    if (v.isReal()) return std::to_string(std::get<double>(v.v));
    if (v.string()) return *v.string();
    return "(a value of another type)";
}

}  // namespace tools
