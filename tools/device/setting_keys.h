// The keys of the main settings file as the tool reads and writes them: value
// type, default and meaning, and the typing of a value given as text (as the
// pane's switches and lists store them).
#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/foundation/value.h"

namespace tools {

enum class KeyType { Boolean, Integer, Colour };

struct SettingKey {
    const char* name;
    KeyType type;
    const char* defaultValue;  // as text; null for the per-app keys
    const char* meaning;
};

// The known keys in the order of the settings file's defaults, then the
// per-app key pattern ("DisabledApp-<bundle identifier>").
std::span<const SettingKey> settingKeys();
const char* typeName(KeyType type);

// The type of a key; nothing for an unknown key.
std::optional<KeyType> keyType(const std::string& key);
// "unknown setting K; known: enabled, primary, ..." for messages.
std::string unknownKeyMessage(const std::string& key);

// The value text stands for as key's type stores it, or why it is none
// (unknown key, malformed value).
struct TypedValue {
    std::optional<ns::Value> value;
    std::string error;
};
TypedValue parseSettingValue(const std::string& key, const std::string& text);

// A stored value as text: true/false, integers, strings.
std::string describeValue(const ns::Value& v);

}  // namespace tools
