/*
 * Checks whether a name can serve as a file name, and converts between names, file names and paths
 * by joining text alone.
 */
#include "layout/device_layout.h"

#include "platform/foundation/strings.h"

namespace layout {

std::optional<std::string> unsafeNameReason(std::string_view name) {
    if (name.empty()) return "is empty";
    // Counted in bytes, not characters: 255 less the 6 of ".plist" leaves 249.
    if (name.size() > kMaxNameBytes) return "is longer than " + std::to_string(kMaxNameBytes) + " bytes";
    if (!ns::isWellFormedUtf8(name)) return std::string("is not valid UTF-8");
    if (name.find('\0') != std::string_view::npos) return std::string("holds a NUL character");
    if (name.find('/') != std::string_view::npos) return std::string("holds a \"/\"");
    // front() needs the empty name to have been refused above.
    if (name.front() == '.') return std::string("starts with \".\"");
    return std::nullopt;
}

bool isSafeFileName(std::string_view name) { return !unsafeNameReason(name); }

std::string presetFileName(std::string_view name) { return std::string(name) + std::string(kFileExtension); }

std::string nameOfFile(std::string_view entry) {
    // Removes one extension at most: "a.plist.plist" gives "a.plist", and an entry without it
    // comes back whole.
    if (entry.ends_with(kFileExtension)) entry.remove_suffix(kFileExtension.size());
    return std::string(entry);
}

std::string presetFilePath(std::string_view name) {
    return std::string(kPresetsFolder) + "/" + presetFileName(name);
}

std::string overrideFilePath(std::string_view app) {
    return std::string(kOverridesFolder) + "/" + std::string(app) + std::string(kFileExtension);
}

}  // namespace layout
