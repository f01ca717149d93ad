/*
 * Builds the paths of preset and override files and lists the names found on the device. The two
 * listings undo the suffix that the path builders add, so a listed name can be passed back to
 * them. Only overrideApps filters with isSafeFileName; callers of presetIndexNames must do so
 * themselves.
 */
#include "tools/palette/device_files.h"

#include "platform/foundation/files.h"

namespace palette {

bool isSafeFileName(std::string_view name) {
    constexpr std::size_t kMaxName = 255 - 6;
    if (name.empty() || name.size() > kMaxName || name.front() == '.') return false;
    return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::string presetFilePath(const std::string& name) { return std::string(kPresetsFolder) + "/" + name + ".plist"; }

std::string overrideFilePath(const std::string& app) { return std::string(kOverridesFolder) + "/" + app + ".plist"; }

std::optional<std::vector<std::string>> presetIndexNames() {
    std::vector<std::string> names;
    // A missing index, or one without "All", means no presets and gives an empty list; nothing is
    // returned only for an unreadable index or an "All" that is not a list.
    if (!ns::fileExistsAtPath(kPresetIndexPath)) return names;
    const std::optional<ns::Dict> index = ns::dictionaryWithContentsOfFile(kPresetIndexPath);
    if (!index) return std::nullopt;
    const ns::Value* all = ns::objectForKey(*index, "All");
    if (!all) return names;
    if (!all->array()) return std::nullopt;
    for (const ns::Value& entry : *all->array()) {
        if (!entry.string()) continue;
        std::string name = *entry.string();
        if (name.size() >= 6 && name.compare(name.size() - 6, 6, ".plist") == 0) name.resize(name.size() - 6);
        names.push_back(std::move(name));
    }
    return names;
}

std::vector<std::string> overrideApps() {
    std::vector<std::string> apps;
    for (const std::string& entry : ns::contentsOfDirectoryAtPath(kOverridesFolder)) {
        // The length test also drops an entry that is just ".plist".
        if (entry.size() <= 6 || entry.compare(entry.size() - 6, 6, ".plist") != 0) continue;
        std::string app = entry.substr(0, entry.size() - 6);
        if (isSafeFileName(app)) apps.push_back(std::move(app));
    }
    return apps;
}

}  // namespace palette
