/*
 * Moves a theme between the device's property lists and one JSON document. For export, readTheme
 * gathers the stored files into a Theme and themeJson turns that into JSON. For import,
 * readThemeFile checks the text and parseTheme the structure; targetsOf then works out what each
 * file will hold, which plannedChanges reports and importTheme writes. readTheme and parseTheme
 * both build their dictionaries with dictOf, so the same value checks hold in either direction.
 * The file services keep the reason of their last refusal in shared state, so it is cleared before
 * a check that reads it.
 */
#include "tools/palette/theme_file.h"

#include <algorithm>
#include <limits>
#include <set>

#include "layout/device_layout.h"
#include "platform/foundation/files.h"
#include "tools/device/setting_keys.h"
#include "tools/device/settings_file.h"
#include "tools/device/shown_text.h"
#include "tools/palette/device_files.h"
#include "tweak/settings/settings_store.h"

namespace palette {
namespace {

using Json = nlohmann::ordered_json;

// Theme files are small; anything larger is not one.
constexpr std::size_t kMaxThemeBytes = 4u << 20;
// Keys that go under "colours" in the JSON; other keys go under "settings". A stored dictionary
// holds both kinds side by side, so this list alone decides how splitDict divides it and what
// dictOf accepts in each part.
constexpr const char* kColourKeys[] = {"primary", "secondary", "text"};

bool isColourKey(const std::string& key) {
    return std::find(std::begin(kColourKeys), std::end(kColourKeys), key) != std::end(kColourKeys);
}

// Bundle identifiers as the app list gives them: letters, digits, "-", "_"
// and ".", not starting with "."; also a safe file name.
// A leading "-" would read as an option on a command line.
bool isAppIdentifier(const std::string& app) {
    if (!layout::isSafeFileName(app) || app.front() == '-' || app.front() == '.') return false;
    return std::all_of(app.begin(), app.end(), [](char c) {
        // ASCII ranges are compared directly, so the answer does not depend on the locale, and a
        // byte of a multi-byte UTF-8 character fails.
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
               c == '-';
    });
}

// Why value cannot be stored under key, or nothing when it can.
std::optional<std::string> valueError(const std::string& key, const ns::Value& value) {
    // The three colour keys are settled before the settings table is asked, so they need no entry
    // there.
    if (isColourKey(key)) {
        if (!value.string()) return "expected a colour value string";
        return tools::colourValueError(*value.string());
    }
    const std::optional<tools::KeyType> type = tools::keyType(key);
    if (!type) return "unknown setting";
    switch (*type) {
        case tools::KeyType::Boolean:
            // A number is no substitute: 1 in a theme file arrives here as an integer and is
            // refused for a Boolean key.
            if (!value.isBool()) return std::string("expected true or false");
            break;
        case tools::KeyType::Integer: {
            // Values are held in 64 bits, but a setting must fit an int: 2147483647 passes and
            // 2147483648 is refused, where int has 32 bits.
            const auto* i = std::get_if<std::int64_t>(&value.v);
            if (!i || *i < std::numeric_limits<int>::min() || *i > std::numeric_limits<int>::max())
                return std::string("expected an integer");
            break;
        }
        case tools::KeyType::Colour:
            if (!value.string()) return "expected a colour value string";
            // The checker's answer is passed on as it is; nothing means the colour is accepted.
            return tools::colourValueError(*value.string());
    }
    return std::nullopt;
}

// v must be a boolean, an integer or a string: the last line dereferences the string pointer
// without a test. splitDict keeps to this by converting a value only after valueError has accepted
// it.
Json jsonOf(const ns::Value& v) {
    if (v.isBool()) return std::get<bool>(v.v);
    if (v.isInteger()) return std::get<std::int64_t>(v.v);
    return *v.string();
}

// The colours and the other settings of a stored dictionary, each key that a
// theme can carry; others are said in notices. skip names keys handled apart.
void splitDict(const ns::Dict& d, const std::string& where, const std::set<std::string>& skip, Json& colours,
               Json& settings, std::vector<std::string>& notices) {
    // Both outputs start again as empty objects, so a caller can reuse the same two variables for
    // one dictionary after another, as themeJson does, and an empty dictionary gives {} rather
    // than null.
    colours = Json::object();
    settings = Json::object();
    for (const auto& [key, value] : d) {
        // A skipped key leaves no notice; the caller carries it over itself.
        if (skip.count(key)) continue;
        if (auto why = valueError(key, value)) {
            notices.push_back(where + ": " + key + " left out (" + *why + ")");
            continue;
        }
        // The dictionary's keys are unique and sorted: appended as they come,
        // without the ordered object's search for an existing key, which
        // would make the whole split quadratic in the number of keys.
        Json& into = isColourKey(key) ? colours : settings;
        into.get_ref<Json::object_t&>().emplace_back(key, jsonOf(value));
    }
}

[[noreturn]] void fail(const std::string& where, const std::string& why) { throw ThemeError(where + ": " + why); }

// The dictionary of a theme entry's "colours" and "settings" objects.
ns::Dict dictOf(const nlohmann::json& entry, const std::string& where) {
    // A missing part adds nothing, so an entry with neither object gives an empty dictionary.
    // Unlike splitDict, which leaves a bad value out with a notice, this throws at the first one.
    ns::Dict d;
    for (const char* part : {"colours", "settings"}) {
        const auto it = entry.find(part);
        if (it == entry.end()) continue;
        if (!it->is_object()) fail(where + "." + part, "expected an object");
        for (const auto& [key, value] : it->items()) {
            const std::string at = where + "." + part + "." + tools::shownText(key);
            // A colour key is taken only from "colours" and another key only from "settings". The
            // two parts therefore cannot both set one key, and the order in which they are read
            // does not matter.
            if (std::string(part) == "colours" && !isColourKey(key)) fail(at, "not a colour (primary, secondary, text)");
            if (std::string(part) == "settings" && isColourKey(key)) fail(at, "colours belong in \"colours\"");
            ns::Value v;
            // An unsigned number above INT64_MAX is held at INT64_MAX, which valueError then
            // refuses as too large for an int. Converted directly, 18446744073709551615 would
            // become -1 and pass as an integer setting.
            if (value.is_boolean())
                v = value.get<bool>();
            else if (value.is_number_integer())
                v = value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)
                        ? ns::Value(std::int64_t{INT64_MAX})
                        : ns::Value(value.get<std::int64_t>());
            else if (value.is_string())
                v = value.get<std::string>();
            else
                fail(at, "expected true, false, an integer or a string");
            if (auto why = valueError(key, v)) fail(at, *why);
            d[key] = std::move(v);
        }
    }
    return d;
}

// The readers look fields up by name and would pass over one they do not know. Refusing it here
// turns a misspelling such as "colour" into an error instead of an import that quietly lacks its
// colours.
void checkKeys(const nlohmann::json& object, const std::string& where, std::initializer_list<const char*> allowed) {
    // A named reference, not a structured binding: clang before 16 cannot
    // capture those in a lambda, and the fuzz programs are built with clang.
    for (const auto& item : object.items()) {
        const std::string& key = item.key();
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* k) { return key == k; }))
            fail(where, "unknown field \"" + tools::shownText(key) + "\"");
    }
}

// Each file an import writes with the dictionary it ends with.
struct Target {
    std::string path;
    // The whole dictionary to be written, not a difference; for the settings file and the preset
    // index it already contains the current entries.
    ns::Dict after;
    std::optional<ns::Dict> before;  // nothing: no file yet, or one that is replaced whole
    std::optional<std::string> bytes;  // the file as it was, to put back; nothing: no file yet
};

// The theme's value wins where both have the key, and keys the theme does not mention stay. With
// {a: 1, b: 2} on the device and {b: 3} in the theme, the result is {a: 1, b: 3}.
ns::Dict mergedSettings(const ns::Dict& current, const ns::Dict& theme) {
    ns::Dict d = current;
    for (const auto& [key, value] : theme) d[key] = value;
    return d;
}

// Existing presets keep their place in "All" and new ones follow in the theme's order, without
// repeats: ["a.plist"] with the presets a and b becomes ["a.plist", "b.plist"]. "Preset" changes
// only when the theme names a current one.
ns::Dict mergedIndex(const ns::Dict& current, const Theme& theme) {
    ns::Dict d = current;
    ns::Array all;
    if (const ns::Value* v = ns::objectForKey(current, "All"); v && v->array()) all = *v->array();
    for (const ThemePreset& p : theme.presets) {
        const ns::Value entry(p.name + ".plist");
        if (std::find(all.begin(), all.end(), entry) == all.end()) all.push_back(entry);
    }
    // A theme that brings only a current preset does not create an empty list in an index that had
    // none.
    if (!theme.presets.empty() || ns::objectForKey(current, "All")) d["All"] = all;
    if (theme.currentPreset) d["Preset"] = *theme.currentPreset;
    return d;
}

// Reads what an import would change and checks that every file can be
// written: each target is missing or a regular file inside the device, the
// files merged into can be read. Throws before anything is written; the dry
// run and the import make the same checks.
std::vector<Target> targetsOf(const Theme& theme) {
    // The file at path as it is: nothing when missing; throws for anything
    // that cannot be replaced by a file.
    auto existing = [](const std::string& path) -> std::optional<std::string> {
        ns::ReadError why = ns::ReadError::None;
        std::optional<std::string> bytes = ns::contentsAtPath(path, ns::kMaxFileBytes, &why);
        // Only a missing file comes back as nothing. Any other failed read throws below, so
        // callers can take nothing to mean that the file will be created.
        if (bytes || why == ns::ReadError::Missing) return bytes;
        // A link that leads out is named by the file services themselves.
        if (why == ns::ReadError::Outside && !ns::lastFileRefusal().empty())
            throw ThemeError(ns::lastFileRefusal() + "; nothing imported");
        throw ThemeError(path + " " + ns::describeReadError(why) + "; nothing imported");
    };
    auto replaced = [&](const std::string& path, const ns::Dict& after) {
        std::optional<std::string> bytes = existing(path);
        // A file that does not parse is no obstacle here, because its old content is not needed
        // for the new one. Then before stays empty while bytes is set, which actionOf reports as a
        // change, and a failed import puts the raw bytes back.
        std::optional<ns::Dict> before = bytes ? ns::parsePlist(*bytes) : std::nullopt;
        return Target{path, after, before, bytes};
    };
    auto merged = [&](const std::string& path) -> std::pair<std::optional<ns::Dict>, std::optional<std::string>> {
        std::optional<std::string> bytes = existing(path);
        if (!bytes) return {};
        std::optional<ns::Dict> d = ns::parsePlist(*bytes);
        // Merging needs the old entries. Going on with an empty dictionary would drop whatever the
        // file held, so this refuses where replaced would go on.
        if (!d) throw ThemeError(path + " cannot be read; nothing imported (remove it to start afresh)");
        return {d, bytes};
    };
    // importTheme writes in this order. The preset files come before the index, so the index does
    // not list an imported preset whose file is still to be written.
    std::vector<Target> out;
    if (!theme.settings.empty()) {
        auto [before, bytes] = merged(layout::kSettingsPath);
        out.push_back({layout::kSettingsPath, mergedSettings(before.value_or(ns::Dict{}), theme.settings), before, bytes});
    }
    for (const ThemePreset& p : theme.presets) out.push_back(replaced(layout::presetFilePath(p.name), p.file));
    if (!theme.presets.empty() || theme.currentPreset) {
        auto [before, bytes] = merged(layout::kPresetIndexPath);
        if (before) {
            // mergedIndex treats an "All" that is not a list as empty and would overwrite it, so
            // that case is refused before it gets there.
            const ns::Value* all = ns::objectForKey(*before, "All");
            if (all && !all->array())
                throw ThemeError(std::string(layout::kPresetIndexPath) + " has no list of presets; nothing imported");
        }
        out.push_back({layout::kPresetIndexPath, mergedIndex(before.value_or(ns::Dict{}), theme), before, bytes});
    }
    for (const ThemeOverride& o : theme.overrides) out.push_back(replaced(layout::overrideFilePath(o.app), o.file));
    // The folders the files go into must be folders inside the device.
    for (const char* folder : {layout::kSystemPreferencesFolder, layout::kPreferencesFolder, layout::kOverridesFolder,
                               layout::kTintaraFolder, layout::kPresetsFolder}) {
        // Cleared for each folder, so that a refusal left by an earlier call is not taken for this
        // one's. A folder that is merely absent leaves no refusal and passes, since importTheme
        // creates it; one that exists must be a directory.
        ns::clearFileRefusal();
        if (ns::fileExistsAtPath(folder) ? !ns::isDirectoryAtPath(folder) : !ns::lastFileRefusal().empty())
            throw ThemeError(ns::lastFileRefusal().empty() ? std::string(folder) + " is not a folder; nothing imported"
                                                           : ns::lastFileRefusal() + "; nothing imported");
    }
    return out;
}

std::string actionOf(const Target& t) {
    // Judged from what was read before the write, so the answer is the same before and after it. A
    // file that exists but did not parse has no before and counts as "change".
    return !t.bytes ? "create" : t.before && *t.before == t.after ? "unchanged" : "change";
}

}  // namespace

// A settings file that exists but cannot be read stops the export, while an unreadable preset
// index, preset or override is left out with a notice. Missing settings give an empty dictionary.
Theme readTheme(std::vector<std::string>& notices) {
    Theme t;
    if (ns::fileExistsAtPath(layout::kSettingsPath)) {
        std::optional<ns::Dict> d = ns::dictionaryWithContentsOfFile(layout::kSettingsPath);
        if (!d) throw ThemeError(std::string(layout::kSettingsPath) + " cannot be read");
        Json colours, settings;
        splitDict(*d, "settings", {}, colours, settings, notices);
        t.settings = dictOf(Json{{"colours", colours}, {"settings", settings}}, "settings");
    }
    const std::optional<std::vector<std::string>> names = presetIndexNames();
    if (!names) notices.push_back(std::string(layout::kPresetIndexPath) + " cannot be read; presets left out");
    std::set<std::string> seen;
    for (const std::string& name : names.value_or(std::vector<std::string>{})) {
        const std::string where = "preset " + name;
        // The name is tested before it is used to build a path. For a name listed twice the first
        // entry is kept and the second gives a notice.
        if (!layout::isSafeFileName(name) || !seen.insert(name).second) {
            notices.push_back(where + " left out (unsafe or repeated name)");
            continue;
        }
        std::optional<ns::Dict> d = ns::dictionaryWithContentsOfFile(layout::presetFilePath(name));
        if (!d) {
            notices.push_back(where + " left out (its file cannot be read)");
            continue;
        }
        Json colours, settings;
        splitDict(*d, where, {}, colours, settings, notices);
        t.presets.push_back({name, dictOf(Json{{"colours", colours}, {"settings", settings}}, where)});
    }
    if (names) {
        // The index is read a second time because presetIndexNames returns just the names, not the
        // "Preset" entry that holds the current one.
        const std::optional<ns::Dict> index = ns::dictionaryWithContentsOfFile(layout::kPresetIndexPath);
        if (const ns::Value* v = index ? ns::objectForKey(*index, "Preset") : nullptr; v && v->string())
            t.currentPreset = *v->string();
    }
    for (const std::string& app : overrideApps()) {
        const std::string where = "override " + app;
        if (!isAppIdentifier(app)) {
            notices.push_back(where + " left out (not an app identifier)");
            continue;
        }
        std::optional<ns::Dict> d = ns::dictionaryWithContentsOfFile(layout::overrideFilePath(app));
        if (!d) {
            notices.push_back(where + " left out (its file cannot be read)");
            continue;
        }
        Json colours, settings;
        // "Preset" in an override names a preset and is not a setting, so it is kept out of the
        // checks of splitDict and dictOf and added afterwards, if it is a string.
        splitDict(*d, where, {"Preset"}, colours, settings, notices);
        ns::Dict file = dictOf(Json{{"colours", colours}, {"settings", settings}}, where);
        if (const ns::Value* p = ns::objectForKey(*d, "Preset"); p && p->string()) file["Preset"] = *p->string();
        t.overrides.push_back({app, std::move(file)});
    }
    return t;
}

nlohmann::ordered_json themeJson(const Theme& theme) {
    // Notices are dropped here: dictionaries from readTheme or parseTheme have already passed
    // valueError, so splitDict finds nothing in them to leave out.
    std::vector<std::string> ignored;
    Json out;
    out["format"] = kThemeFormat;
    out["version"] = kThemeVersion;
    Json colours, settings;
    splitDict(theme.settings, "settings", {}, colours, settings, ignored);
    out["settings"] = settings;
    out["colours"] = colours;
    out["presets"] = Json::array();
    for (const ThemePreset& p : theme.presets) {
        splitDict(p.file, "preset", {}, colours, settings, ignored);
        out["presets"].push_back({{"name", p.name}, {"colours", colours}, {"settings", settings}});
    }
    // null stands for no current preset. parseTheme reads it like a missing field, so the
    // distinction survives an export and a later import.
    out["currentPreset"] = theme.currentPreset ? Json(*theme.currentPreset) : Json(nullptr);
    out["overrides"] = Json::array();
    for (const ThemeOverride& o : theme.overrides) {
        splitDict(o.file, "override", {"Preset"}, colours, settings, ignored);
        const ns::Value* preset = ns::objectForKey(o.file, "Preset");
        out["overrides"].push_back({{"app", o.app},
                                    {"preset", preset && preset->string() ? Json(*preset->string()) : Json(nullptr)},
                                    {"colours", colours},
                                    {"settings", settings}});
    }
    return out;
}

Theme parseTheme(const nlohmann::json& doc) {
    if (!doc.is_object()) fail("theme", "expected a JSON object");
    checkKeys(doc, "theme", {"format", "version", "settings", "colours", "presets", "currentPreset", "overrides"});
    if (!doc.contains("format") || doc["format"] != kThemeFormat)
        fail("format", std::string("expected \"") + kThemeFormat + "\"");
    // The type is tested before the value because the JSON library compares numbers across types:
    // a version written as 1.0 would equal the integer 1.
    if (!doc.contains("version") || !doc["version"].is_number_integer())
        fail("version", "expected an integer");
    if (doc["version"] != kThemeVersion)
        fail("version", "version " + doc["version"].dump() + " is not known (this tool reads version " +
                            std::to_string(kThemeVersion) + ")");
    Theme t;
    // The top level carries "colours" and "settings" just as a preset or override entry does, so
    // the same reader serves. It ignores the other fields, which checkKeys has already limited to
    // known names.
    t.settings = dictOf(doc, "theme");

    if (doc.contains("presets")) {
        if (!doc["presets"].is_array()) fail("presets", "expected a list");
        std::set<std::string> names;
        for (std::size_t i = 0; i < doc["presets"].size(); ++i) {
            const auto& e = doc["presets"][i];
            const std::string where = "presets[" + std::to_string(i) + "]";
            if (!e.is_object()) fail(where, "expected an object");
            checkKeys(e, where, {"name", "colours", "settings"});
            if (!e.contains("name") || !e["name"].is_string()) fail(where + ".name", "expected a string");
            const std::string name = e["name"].get<std::string>();
            if (!layout::isSafeFileName(name)) fail(where + ".name", "\"" + tools::shownText(name) + "\" cannot be a preset's file name");
            // Two presets of one name would lead to the same file path, and the later write would
            // replace the earlier.
            if (!names.insert(name).second) fail(where + ".name", "\"" + tools::shownText(name) + "\" appears twice");
            t.presets.push_back({name, dictOf(e, where)});
        }
    }
    // null and a missing field both leave currentPreset empty, and the import then keeps the
    // device's own choice.
    if (doc.contains("currentPreset") && !doc["currentPreset"].is_null()) {
        if (!doc["currentPreset"].is_string()) fail("currentPreset", "expected a string or null");
        t.currentPreset = doc["currentPreset"].get<std::string>();
    }
    if (doc.contains("overrides")) {
        if (!doc["overrides"].is_array()) fail("overrides", "expected a list");
        std::set<std::string> apps;
        for (std::size_t i = 0; i < doc["overrides"].size(); ++i) {
            const auto& e = doc["overrides"][i];
            const std::string where = "overrides[" + std::to_string(i) + "]";
            if (!e.is_object()) fail(where, "expected an object");
            checkKeys(e, where, {"app", "preset", "colours", "settings"});
            if (!e.contains("app") || !e["app"].is_string()) fail(where + ".app", "expected a string");
            const std::string app = e["app"].get<std::string>();
            if (!isAppIdentifier(app)) fail(where + ".app", "\"" + tools::shownText(app) + "\" is not an app identifier");
            if (!apps.insert(app).second) fail(where + ".app", "\"" + tools::shownText(app) + "\" appears twice");
            // Read before "preset" is added, because dictOf looks only into the two objects and
            // would not pick up that field.
            ns::Dict file = dictOf(e, where);
            if (e.contains("preset") && !e["preset"].is_null()) {
                if (!e["preset"].is_string()) fail(where + ".preset", "expected a string or null");
                file["Preset"] = e["preset"].get<std::string>();
            }
            t.overrides.push_back({app, std::move(file)});
        }
    }
    return t;
}

Theme readThemeFile(const std::filesystem::path& file) {
    ns::ReadError why = ns::ReadError::None;
    std::optional<std::string> bytes = ns::readFileHost(file, kMaxThemeBytes, &why);
    if (!bytes) throw ThemeError(file.string() + " " + ns::describeReadError(why, kMaxThemeBytes));
    nlohmann::json doc;
    // A key given twice in one object would silently lose one of its values.
    std::vector<std::set<std::string>> keys;
    std::optional<std::string> repeated;
    // Keeps one set of keys per open object, the innermost last, so "colours" may occur at the top
    // level and again in each preset, but not twice in the same object. The first repeated key is
    // remembered for the message.
    auto watch = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using E = nlohmann::json::parse_event_t;
        if (event == E::object_start) keys.emplace_back();
        else if (event == E::object_end && !keys.empty()) keys.pop_back();
        else if (event == E::key && !keys.empty() && !keys.back().insert(parsed.get<std::string>()).second && !repeated)
            repeated = parsed.get<std::string>();
        // true keeps the parsed element; false would make the parser discard it.
        return true;
    };
    try {
        doc = nlohmann::json::parse(*bytes, watch);
    } catch (const nlohmann::json::parse_error& e) {
        // Where it broke, as an editor counts: line and column of the byte.
        // e.byte counts from 1 and may lie one past the end (input that stops short).
        const std::size_t before = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, bytes->size());
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < before; ++i) {
            if ((*bytes)[i] == '\n') {
                ++line;
                column = 1;
            } else if ((static_cast<unsigned char>((*bytes)[i]) & 0xc0) != 0x80) {
                ++column;  // UTF-8 continuation bytes belong to the character before
            }
        }
        // The parser's own words after its "[json.exception...] parse error at ...: " prefix.
        std::string reason = e.what();
        // The bracketed prefix spells it parse_error with an underscore, so this search finds the
        // words after it, and the colon that follows them ends the position.
        if (const std::size_t p = reason.find("parse error"); p != std::string::npos) {
            const std::size_t colon = reason.find(": ", p);
            reason = colon == std::string::npos ? std::string("malformed") : reason.substr(colon + 2);
        }
        throw ThemeError(file.string() + " is not JSON: line " + std::to_string(line) + ", column " +
                         std::to_string(column) + ": " + reason);
    }
    // Tested after the parse, since the callback only records the key; text that is not valid JSON
    // is therefore reported as such first.
    if (repeated)
        throw ThemeError(file.string() + ": the key \"" + tools::shownText(*repeated) + "\" appears twice in one object");
    return parseTheme(doc);
}

// Takes no lock and writes nothing, so the answer describes the files as they are now; importTheme
// works its targets out afresh.
std::vector<ThemeChange> plannedChanges(const Theme& theme) {
    std::vector<ThemeChange> out;
    for (const Target& t : targetsOf(theme)) out.push_back({t.path, actionOf(t)});
    return out;
}

// All or nothing: everything is checked before the first write; the preset
// index's lock (the lock every writer of several of these files takes, a
// reset too) and the settings file's lock are held throughout; when a write
// fails, every file written before it is put back as it was.
std::vector<ThemeChange> importTheme(const Theme& theme) {
    // This result serves only as a check, so that a theme that cannot be imported leaves no new
    // folders behind; it is replaced once the locks are held.
    std::vector<Target> targets = targetsOf(theme);  // throws before any write
    auto refused = [](const std::string& fallback) {
        const std::string why = ns::lastFileRefusal();
        return ThemeError((why.empty() ? fallback : why) + "; nothing imported");
    };
    // refused prefers the last refusal to its own text, so an old one would give the wrong reason.
    ns::clearFileRefusal();
    if (!ns::createDirectoryAtPath(layout::kTintaraFolder, true))
        throw refused(std::string("cannot create ") + layout::kTintaraFolder);
    std::optional<ns::FileLock> writers = ns::lockFile(layout::kPresetIndexPath);
    if (!writers) throw refused(std::string("cannot lock ") + layout::kPresetIndexPath);
    std::optional<ns::FileLock> settings;
    if (!theme.settings.empty()) {
        if (!ns::createDirectoryAtPath(layout::kSystemPreferencesFolder, true))
            throw refused(std::string("cannot create ") + layout::kSystemPreferencesFolder);
        std::optional<ns::FileLock> lock = ns::lockFile(layout::kSettingsPath);
        if (!lock) throw refused(std::string("cannot lock ") + layout::kSettingsPath);
        // Moved to the outer variable so that the lock outlives this block and is still held
        // during the writes and any putting back.
        settings.emplace(std::move(*lock));
    }
    // Read again under the locks: what a writer changed meanwhile is kept.
    targets = targetsOf(theme);
    if (!theme.presets.empty() || theme.currentPreset)
        if (!ns::createDirectoryAtPath(layout::kPresetsFolder, true))
            throw refused(std::string("cannot create ") + layout::kPresetsFolder);
    if (!theme.overrides.empty() && !ns::createDirectoryAtPath(layout::kOverridesFolder, true))
        throw refused(std::string("cannot create ") + layout::kOverridesFolder);

    std::vector<ThemeChange> done;
    // Points into targets, which must not be reassigned or resized from here on.
    std::vector<const Target*> written;
    for (const Target& t : targets) {
        bool ok;
        // The dictionary is replaced whole, since t.after was merged from a read made under this
        // same lock. settings holds a lock here because targetsOf adds this path under the same
        // condition that took it: the theme has settings.
        if (t.path == layout::kSettingsPath)
            ok = ns::updateFile(t.path, [&](ns::Dict& d) { return d = t.after, true; }, *settings) ==
                 ns::UpdateResult::Written;
        else if (t.path == layout::kPresetIndexPath)
            ok = ns::updateFile(t.path, [&](ns::Dict& d) { return d = t.after, true; }, *writers) ==
                 ns::UpdateResult::Written;
        else
            ok = ns::writeToFile(t.after, t.path);
        if (!ok) {
            // Copied before anything is put back, because those file calls can change the last
            // refusal and hide the reason of the first failure.
            const std::string why = ns::lastFileRefusal();
            // Put back, latest first, what was written.
            std::vector<std::string> notRestored;
            for (auto it = written.rbegin(); it != written.rend(); ++it) {
                const Target& w = **it;
                // The two files whose locks are held are put back under them.
                const ns::FileLock* held = w.path == layout::kSettingsPath      ? &*settings
                                           : w.path == layout::kPresetIndexPath ? &*writers
                                                                                : nullptr;
                bool back;
                // No bytes means that the import created the file, so putting it back means
                // removing it.
                if (!w.bytes)
                    back = ns::removeItemAtPath(w.path);
                else if (held && w.before)
                    back = ns::updateFile(w.path, [&](ns::Dict& d) { return d = *w.before, true; }, *held) ==
                           ns::UpdateResult::Written;
                else
                    back = ns::writeContentsAtPath(w.path, *w.bytes);
                if (!back) notRestored.push_back(w.path);
            }
            std::string message = (why.empty() ? "cannot write " + t.path : why) + "; nothing imported";
            if (!notRestored.empty()) {
                message = (why.empty() ? "cannot write " + t.path : why) + "; could not put back";
                for (const std::string& p : notRestored) message += " " + p;
            }
            throw ThemeError(message);
        }
        // Added only after a successful write, so the target that failed is not among those put
        // back. Files whose action is "unchanged" are written and listed as well.
        written.push_back(&t);
        done.push_back({t.path, actionOf(t)});
    }
    // Posted once, after the last write, so listeners that reload find the complete theme; a
    // failed import throws before reaching this.
    platform::Process::current().device().post(tintara::kSettingsChangedNotification);
    return done;
}

}  // namespace palette
