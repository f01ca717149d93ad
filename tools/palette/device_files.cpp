/*
 * Lists preset names and overridden apps from the current process's files, keeping an absent index
 * apart from an unreadable one.
 */
#include "tools/palette/device_files.h"

#include "platform/foundation/files.h"

namespace palette {

std::optional<std::vector<std::string>> presetIndexNames() {
    std::vector<std::string> names;
    // A missing index, or one without "All", is an empty list; nullopt is kept for a file that
    // does not parse or an "All" that is not an array.
    if (!ns::fileExistsAtPath(layout::kPresetIndexPath)) return names;
    const std::optional<ns::Dict> index = ns::dictionaryWithContentsOfFile(layout::kPresetIndexPath);
    if (!index) return std::nullopt;
    const ns::Value* all = ns::objectForKey(*index, "All");
    if (!all) return names;
    if (!all->array()) return std::nullopt;
    for (const ns::Value& entry : *all->array()) {
        if (!entry.string()) continue;
        names.push_back(layout::nameOfFile(*entry.string()));
    }
    return names;
}

std::vector<std::string> overrideApps() {
    std::vector<std::string> apps;
    for (const std::string& entry : ns::contentsOfDirectoryAtPath(layout::kOverridesFolder)) {
        // The size test drops a file named just by the extension, which would give an empty app
        // name.
        if (entry.size() <= layout::kFileExtension.size() || !entry.ends_with(layout::kFileExtension)) continue;
        std::string app = layout::nameOfFile(entry);
        if (layout::isSafeFileName(app)) apps.push_back(std::move(app));
    }
    return apps;
}

}  // namespace palette
