// The bundle's files: safe names, reads that never mistake an unreadable file
// for an empty one, atomic writes, and the preset store.
#include <algorithm>
#include <cstdio>
#include <random>

#include "colour/colour_string.h"
#include "platform/foundation/files.h"
#include "prefs/bundle.h"

namespace tintara_prefs {

std::optional<ns::Dict> readDict(const std::string& path) { return ns::dictionaryWithContentsOfFile(path); }


void createDirectoryIfNeeded(const std::string& path) {
    if (!ns::fileExistsAtPath(path)) ns::createDirectoryAtPath(path, false);
}

bool writeDict(const ns::Dict& dict, const std::string& path) { return ns::writeToFile(dict, path); }

// An absent key and a value of another type both give nullopt, so callers need no type check of
// their own.
ns::Str stringValue(const ns::Dict& dict, const std::string& key) {
    const ns::Value* v = ns::objectForKey(dict, key);
    return v && v->string() ? ns::Str(*v->string()) : std::nullopt;
}

rt::Id rowColour(const ns::Dict& dict, const std::string& key) {
    return colour::colorFromHex(stringValue(dict, key).value_or(""));
}

void createPresetFolders() {
    createDirectoryIfNeeded(layout::kTintaraFolder);
    createDirectoryIfNeeded(layout::kPresetsFolder);
}

namespace {

// "Untitled_" and a random number from 0 to 99 printed with six decimals.
std::string untitledName() {
    thread_local std::mt19937 random{std::random_device{}()};  // processes may run on threads of their own
    char text[32];
    std::snprintf(text, sizeof text, "Untitled_%f", static_cast<double>(random() % 100));
    return text;
}

std::string lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes of UTF-8 text can be.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

}  // namespace

SaveResult savePreset(const ns::Str& name, const ns::Dict& captured) {
    const std::string chosen = !name || name->empty() ? untitledName() : *name;
    if (!layout::isSafeFileName(chosen)) return {SaveOutcome::RefusedName, chosen};
    const std::string file = layout::presetFileName(chosen);
    const std::string path = layout::presetFilePath(chosen);
    createPresetFolders();
    // The index's lock is held from before the preset file is written until
    // the index lists it, so that a reset, a delete or another save never sees
    // one without the other.
    std::optional<ns::FileLock> lock = ns::lockFile(layout::kPresetIndexPath);
    if (!lock) return {SaveOutcome::WriteFailed, chosen};
    // An index that cannot be read (or whose list is not a list) would lose
    // every preset it names if it were rewritten: save nothing instead.
    std::optional<ns::Dict> index = readDict(layout::kPresetIndexPath);
    if (!index) {
        if (ns::fileExistsAtPath(layout::kPresetIndexPath)) return {SaveOutcome::IndexUnreadable, chosen};
        index.emplace();
    }
    const ns::Value* all = ns::objectForKey(*index, "All");
    if (all && !all->array()) return {SaveOutcome::IndexUnreadable, chosen};
    const std::optional<ns::Dict> before = readDict(path);
    if (!writeDict(captured, path)) return {SaveOutcome::WriteFailed, chosen};
    const ns::UpdateResult result = ns::updateFile(
        layout::kPresetIndexPath,
        [&](ns::Dict& current) {
            ns::Value* list = current.count("All") ? &current["All"] : nullptr;
            if (list && !list->array()) return false;
            ns::Array entries = list ? *list->array() : ns::Array{};
            entries.push_back(file);
            current["All"] = entries;
            current["Preset"] = chosen;
            return true;
        },
        *lock);
    if (result == ns::UpdateResult::Written) return {SaveOutcome::Saved, chosen};
    // Not listed: the preset file goes back to what it was.
    if (before)
        writeDict(*before, path);
    else
        ns::removeItemAtPath(path);
    return {result == ns::UpdateResult::Declined || result == ns::UpdateResult::Unreadable
                ? SaveOutcome::IndexUnreadable
                : SaveOutcome::WriteFailed,
            chosen};
}

ns::Array presetsPaths() {
    createPresetFolders();
    std::optional<ns::Dict> index = readDict(layout::kPresetIndexPath);
    const ns::Value* all = index ? ns::objectForKey(*index, "All") : nullptr;
    return all && all->array() ? *all->array() : ns::Array{};
}

std::vector<std::string> presetNames() {
    std::vector<std::string> names;
    for (const ns::Value& entry : presetsPaths()) {
        if (!entry.string()) continue;
        names.push_back(layout::nameOfFile(*entry.string()));
    }
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
    return names;
}

ns::Dict setNewValsFromDict(const ns::Dict& source, ns::Dict target) {
    // A colour the source lacks, or holds as something other than a string, leaves the target's
    // value in place.
    for (const char* key : {"primary", "secondary", "text"})
        if (ns::Str value = stringValue(source, key)) target[key] = *value;
    return target;
}

ns::Dict capturedSettings() {
    ns::Dict settings = readDict(layout::kSettingsPath).value_or(ns::Dict{});
    const std::pair<const char*, ns::Value> defaults[] = {
        {"enabled", true},         {"primary", "#10b6ec"},      {"secondary", "#ce5417"},
        {"text", "#121910"},       {"colorKeyboard", true},     {"colorSMS", true},
        {"colorWallpaper", false}, {"iconColorStyle", 0},       {"statusBarStyle", 2},
        {"DisabledApp-com.apple.springboard", true},
    };
    for (const auto& [key, value] : defaults)
        if (!ns::objectForKey(settings, key)) settings[key] = value;
    return settings;
}

}  // namespace tintara_prefs
